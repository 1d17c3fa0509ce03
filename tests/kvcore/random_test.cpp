// The registry of restartable random generators and the library's LCG step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "kvcore/KVRandom.h"

namespace {

// Tests the registry that lists random generators so they can be reset, and the single step of the
// library's congruential generator. This class has no registering code of its own: constructing,
// copying and destroying it changes the list through its base class. The registry is shared by the
// whole program, so most checks look only at the test's own entries.
class Generator : public IRandomInitializer {
 public:
  void Reset(int seed) override { state = seed; }
  int state = 0;
};

// The registry's entries among the given generators, in registry order.
std::vector<IRandomInitializer*> listed(std::vector<IRandomInitializer*> const& ours) {
  std::vector<IRandomInitializer*> out;
  // Compares addresses only and keeps repeated entries, so a generator registered twice is
  // returned twice.
  for (IRandomInitializer* p : RandomResetController::instance()->Initializers())
    if (std::find(ours.begin(), ours.end(), p) != ours.end()) out.push_back(p);
  return out;
}

TEST(RandomRegistry, ListsLiveGeneratorsInOrderOfConstruction) {
  auto a = std::make_unique<Generator>();
  auto b = std::make_unique<Generator>();
  auto c = std::make_unique<Generator>();
  const std::vector<IRandomInitializer*> ours = {a.get(), b.get(), c.get()};
  EXPECT_EQ(listed(ours), ours);
  b.reset();
  EXPECT_EQ(listed(ours), (std::vector<IRandomInitializer*>{a.get(), c.get()}));
  a.reset();
  c.reset();
  EXPECT_TRUE(listed(ours).empty());
}

TEST(RandomRegistry, CopiesAreListedOnTheirOwn) {
  Generator a;
  std::vector<IRandomInitializer*> ours = {&a};
  {
    Generator copy(a);
    ours.push_back(&copy);
    EXPECT_EQ(listed(ours).size(), 2u);
    // Assignment creates no object, so it must add no entry; the copy was listed when it was
    // constructed.
    copy = a;
    EXPECT_EQ(listed(ours).size(), 2u);
  }
  EXPECT_EQ(listed(ours), (std::vector<IRandomInitializer*>{&a}));
}

TEST(RandomRegistry, UnregisteringAStrangerChangesNothing) {
  Generator a, b;
  RandomResetController* registry = RandomResetController::instance();
  EXPECT_EQ(registry, RandomResetController::instance()) << "one registry";
  // A copy of the list, so the comparison below sees a change.
  const auto before = registry->Initializers();
  int notAGenerator = 0;
  registry->UnregisterInitializer(reinterpret_cast<IRandomInitializer*>(&notAGenerator));
  EXPECT_EQ(registry->Initializers(), before);
}

TEST(RandomRegistry, RegisteringTwiceIsUndoneOneEntryAtATime) {
  Generator a;
  RandomResetController* registry = RandomResetController::instance();
  // The constructor has already registered it once.
  registry->RegisterInitializer(&a);
  EXPECT_EQ(listed({&a}).size(), 2u);
  registry->UnregisterInitializer(&a);
  EXPECT_EQ(listed({&a}).size(), 1u) << "only the first equal entry goes";
}

TEST(RandomStep, LinearCongruentialModuloTwoToThe32) {
  struct Case {
    std::int32_t seed;
    std::uint32_t next;
  } const cases[] = {
      {0, 12345u},
      {1, 1103527590u},
      {12345, 3554416254u},
      {-1, 3191464396u},  // wraps: 2^32 - 1103515245 + 12345
  };
  // Each step is seed times 1103515245 plus 12345, keeping the low 32 bits. The cast lets results
  // above 2147483647, such as 3554416254, be compared as unsigned.
  for (const Case& c : cases) EXPECT_EQ(static_cast<std::uint32_t>(KVRandomStep(c.seed)), c.next) << c.seed;
}

}  // namespace
