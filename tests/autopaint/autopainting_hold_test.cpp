// The changes start-up holds until the engine is first used: queued only while held and before the
// instance is made, then run in the order they were asked, a change that uses the instance itself
// included, at the first use of the instance or when asked to.
#include <gtest/gtest.h>

#include <vector>

#include "ScopedRestore.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"

namespace {

class AutoPaintingHold : public ::testing::Test {
 protected:
  void SetUp() override {
    autopainting_hooks() = AutoPaintingHooks{};
    AutoPainting::instance().ResetForTests();
    autopainting_style_state().autoPaintingRead = true;
    autopainting_style_state().smartStrokesRead = true;
  }
  void TearDown() override {
    AutoPainting::HoldChanges(false);
    AutoPainting::RunHeldChanges();
    autopainting_hooks() = AutoPaintingHooks{};
    AutoPainting::instance().ResetForTests();
  }
  // As at start-up, before anything made the instance.
  static void Unbuilt() { autopainting_style_state().instanceBuilt = false; }
  ScopedRestore<AutoPaintingHooks> hooks_{autopainting_hooks()};
};

TEST_F(AutoPaintingHold, OnlyAHoldBeforeTheInstanceIsMadeQueues) {
  struct Case {
    const char* what;
    bool hold, built, queued;
  };
  const Case cases[] = {{"not held", false, false, false},
                        {"held, the instance made", true, true, false},
                        {"held before the instance is made", true, false, true}};
  for (const Case& c : cases) {
    autopainting_style_state().instanceBuilt = c.built;
    AutoPainting::HoldChanges(c.hold);
    int ran = 0;
    EXPECT_EQ(AutoPainting::Held([&ran] { ++ran; }), c.queued) << c.what;
    EXPECT_EQ(ran, 0) << c.what << ": the caller runs a change not queued";
    EXPECT_EQ(AutoPainting::ChangesWaiting(), c.queued) << c.what;
    AutoPainting::HoldChanges(false);
    EXPECT_EQ(ran, 0) << c.what << ": the end of the hold runs nothing";
    AutoPainting::RunHeldChanges();
    EXPECT_EQ(ran, c.queued ? 1 : 0) << c.what;
    EXPECT_FALSE(AutoPainting::ChangesWaiting()) << c.what;
  }
}

TEST_F(AutoPaintingHold, TheFirstUseRunsWhatWaitsInOrder) {
  Unbuilt();
  AutoPainting::HoldChanges(true);
  std::vector<int> ran;
  ASSERT_TRUE(AutoPainting::Held([&ran] { ran.push_back(1); }));
  ASSERT_TRUE(AutoPainting::Held([&ran] {
    AutoPainting::instance().SetNumberOfRandomStrokes(7);  // the instance, from within a change
    ran.push_back(2);
  }));
  ASSERT_TRUE(AutoPainting::Held([&ran] { ran.push_back(3); }));
  AutoPainting::HoldChanges(false);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(AutoPainting::instance().NumberOfRandomStrokes(), 7) << "the changes ran before the use";
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(AutoPainting::ChangesWaiting());
  AutoPainting::instance();
  EXPECT_EQ(ran.size(), 3u) << "each change runs once";
}

// A document's settings read from its file and its coming to the front, both held: the engine
// then has the document's settings, as when they were not held.
TEST_F(AutoPaintingHold, AHeldDocumentComesToTheFrontWithItsSettings) {
  const int doc = 0;
  AutoPaintingSettingsRecord record = AutoPainting::instance().GetSettings();
  record.numberOfStrokes = 4321;
  Unbuilt();
  AutoPainting::HoldChanges(true);
  ASSERT_TRUE(AutoPainting::Held([&] { AutoPainting::instance().SetDocumentSettings(&doc, record, false); }));
  ASSERT_TRUE(AutoPainting::Held([&] { AutoPainting::instance().DocumentActivated(&doc, true); }));
  AutoPainting::HoldChanges(false);
  EXPECT_EQ(AutoPainting::instance().GetSettings().numberOfStrokes, 4321);
  EXPECT_EQ(AutoPainting::instance().DocumentSettings(&doc, false).numberOfStrokes, 4321);
}

}  // namespace
