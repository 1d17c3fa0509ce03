// Counted objects, counted pointers and the four array templates.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "kvcore/arrays/KVArray.h"
#include "kvcore/arrays/KVClassArray.h"
#include "kvcore/KVCounted.h"
#include "kvcore/arrays/KVPtrArray.h"

namespace {

// A counted object that knows how many of its kind are alive.
class Tracked : public TKVCountedObject {
 public:
  // A new object starts with one reference, held by whoever called new, so the first AddRef on it
  // returns 2.
  explicit Tracked(int id = 0) : id(id) { ++live; }
  ~Tracked() override { --live; }
  // Reads the count without changing it: AddRef takes it from n to n + 1 and Release returns the n
  // it drops back to. The caller must already hold a reference, since with none the Release here
  // would be the last one.
  std::int32_t Refs() {
    AddRef();
    return Release();
  }
  int id;
  static int live;
};
int Tracked::live = 0;

// An object element that owns memory, registered by its buffer (elements
// move bitwise, so their own addresses change). A removed element that is
// never destroyed stays registered; destroying something that was never
// constructed, or twice, counts as a bad destruction.
struct Owned {
  // The value -1 marks an element the array built by itself, so a -1 in an expected list is a slot
  // nobody filled.
  Owned() : Owned(-1) {}
  explicit Owned(int v) : buf(static_cast<int*>(KVmalloc(sizeof(int)))) {
    *buf = v;
    registry().insert(buf);
  }
  // A copy gets a buffer of its own, so each constructed object stands for one registry entry and
  // is destroyed on its own account.
  Owned(Owned const& o) : Owned(*o.buf) {}
  // Writes through the existing buffer and leaves the registry alone, so assigning over an element
  // changes no live count. Assigning an element to itself is harmless.
  Owned& operator=(Owned const& o) {
    *buf = *o.buf;
    return *this;
  }
  // Erasing by key tells whether this buffer is still registered. If it is not, the destruction is
  // only counted and the buffer is not freed, so a faulty array shows up as a failed expectation
  // and not as a double free.
  ~Owned() {
    if (registry().erase(buf) == 0) ++badDestructions;
    else KVfree(buf);
  }
  int value() const { return *buf; }
  static std::set<int*>& registry() {
    static std::set<int*> live;
    return live;
  }
  static int Live() { return static_cast<int>(registry().size()); }
  int* buf;
  static int badDestructions;
};
int Owned::badDestructions = 0;

// --- Counted objects and pointers ------------------------------------------------

TEST(CountedObject, LastReleaseDestroys) {
  auto* t = new Tracked;
  EXPECT_EQ(Tracked::live, 1);
  EXPECT_EQ(t->AddRef(), 2);
  // Going through the interface pointer must reach the same counter: 2 becomes 3 here, and the
  // next line takes it back to 2.
  EXPECT_EQ(CallAddRef(static_cast<IKVUnknown*>(t)), 3);
  EXPECT_EQ(CallRelease(static_cast<IKVUnknown*>(t)), 2);
  EXPECT_EQ(t->Release(), 1);
  // This returns 0 and destroys the object, so t must not be used afterwards; only the static
  // counter is read.
  EXPECT_EQ(t->Release(), 0);
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CountedObject, QueryInterfaceFindsNothingAndLeavesOutAlone) {
  TKVCountedPtr<Tracked> t;
  // The helper writes straight into the slot of t and hands over the first reference, so t is
  // usable while the helper is still in scope.
  TKVCountedCreateHelperNoThrow<Tracked> helper(&t);
  helper = new Tracked;
  // Pointing out at itself gives a non-null value to recognise, so both a cleared and an
  // overwritten result would be noticed.
  void* out = &out;
  EXPECT_EQ(t->QueryInterface(KVGUID{}, &out), kKVErrNoInterface);
  EXPECT_EQ(out, &out);
}

TEST(CountedPtr, AssignmentKeepsCountsBalanced) {
  auto* a = new Tracked(1);
  auto* b = new Tracked(2);
  {
    // Construction from a raw pointer adds a reference: one for the new above and one for p makes
    // 2. The raw references on a and b are kept to the end so the counts can still be read after p
    // and q let go.
    TKVCountedPtr<Tracked> p(a);
    EXPECT_EQ(a->Refs(), 2);
    p = a;  // the object it already holds
    EXPECT_EQ(a->Refs(), 2);
    p = b;
    EXPECT_EQ(a->Refs(), 1);
    EXPECT_EQ(b->Refs(), 2);
    TKVCountedPtr<Tracked> q(p);
    EXPECT_EQ(b->Refs(), 3);
    // q already holds b, so the count stays at 3: the raw reference, p and q.
    q = p;
    EXPECT_EQ(b->Refs(), 3);
    EXPECT_TRUE(q == b);
    p = nullptr;
    EXPECT_EQ(b->Refs(), 2);
    EXPECT_EQ(p.Release(), 0) << "an empty pointer releases nothing";
  }
  // p was emptied inside the block and q let go at its end, which leaves the raw reference.
  EXPECT_EQ(b->Refs(), 1);
  a->Release();
  b->Release();
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CountedPtr, FactoryHandsOverTheFirstReference) {
  auto factory = [](Tracked** slot, int id) {
    TKVCountedCreateHelperNoThrow<Tracked> helper(slot);
    helper = new Tracked(id);
  };
  {
    TKVCountedPtr<Tracked> p;
    factory(&p, 1);
    // A count of 1 shows that the helper passed on the reference from new; had it added another,
    // the object would outlive p.
    EXPECT_EQ(p->Refs(), 1);
    factory(&p, 2);  // the helper releases what the slot held
    EXPECT_EQ(p->id, 2);
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);

  // A plain pointer has no destructor to release it, so the reference the factory hands over must
  // be given back by hand.
  Tracked* raw = nullptr;
  factory(&raw, 3);
  // Takes the address of the pointer so that it can clear it after releasing, which makes the
  // second call below harmless.
  ReleaseIfNotNull(&raw);
  EXPECT_EQ(raw, nullptr);
  ReleaseIfNotNull(&raw);  // nothing left to release
  // The address itself may be null too. The type is spelled out because it cannot be deduced from
  // nullptr.
  ReleaseIfNotNull<Tracked>(nullptr);
  EXPECT_EQ(Tracked::live, 0);
}

// --- Growth, common to all four arrays -------------------------------------------

template <typename A>
struct ArrayKind;
template <>
struct ArrayKind<TKVArray<int>> {
  static int Make(int v) { return v; }
};
template <>
struct ArrayKind<TKVPtrArray<int>> {
  // Makes distinct pointer values from small numbers, 3 giving address 24 for instance. They are
  // only stored and must never be dereferenced.
  static int* Make(int v) { return reinterpret_cast<int*>(std::intptr_t(v) * 8); }
};
template <>
struct ArrayKind<TKVCountedPtrArray<Tracked>> {
  // Null keeps reference counts out of the growth tests, where only the number of slots matters.
  static Tracked* Make(int) { return nullptr; }
};
template <>
struct ArrayKind<TKVClassArray<Owned>> {
  static Owned Make(int v) { return Owned(v); }
};

template <typename A>
class ArrayGrowth : public ::testing::Test {};
using AllArrays =
    ::testing::Types<TKVArray<int>, TKVPtrArray<int>, TKVCountedPtrArray<Tracked>, TKVClassArray<Owned>>;
TYPED_TEST_SUITE(ArrayGrowth, AllArrays);

// Space grows only when the array is full, by a step taken from the count at that moment. With 5
// of 5 slots used the step is 2, giving 7; the seventh element fits, and the eighth takes the
// space to 9.
TYPED_TEST(ArrayGrowth, SmartGrowthAddsAboutAFifth) {
  TypeParam array;
  EXPECT_TRUE(array.IsValid());
  EXPECT_TRUE(array.GetSmartGrow());
  const std::uint32_t expected[] = {1, 2, 3, 4, 5, 7, 7, 9, 9, 11};
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(array.AddElem(ArrayKind<TypeParam>::Make(i)));
    EXPECT_EQ(array.GetElemSpace(), expected[i]) << "after element " << i + 1;
    EXPECT_EQ(array.GetElemCount(), std::uint32_t(i + 1));
  }
}

TYPED_TEST(ArrayGrowth, FixedGrowSizeRoundsSpaceUp) {
  TypeParam array;
  // Setting a size turns smart growth off. From here space goes up in whole steps: 5 elements by
  // fours need 8 slots, and later 9 elements by eights need 16.
  array.SetGrowSize(4);
  EXPECT_FALSE(array.GetSmartGrow());
  ASSERT_TRUE(array.AddElemCount(5));
  EXPECT_EQ(array.GetElemCount(), 5u);
  EXPECT_EQ(array.GetElemSpace(), 8u);
  array.SetGrowSize(8);
  ASSERT_TRUE(array.AddElemCount(4));
  EXPECT_EQ(array.GetElemSpace(), 16u);
  // Zero does not bring smart growth back. 109 elements do not fit in 16 slots, so the call fails
  // and must leave the count at 9.
  array.SetGrowSize(0);
  EXPECT_FALSE(array.AddElemCount(100)) << "nothing to grow by";
  EXPECT_EQ(array.GetElemCount(), 9u);
}

// The steps listed fit count / 5 + 1 until the cap: 100 gives 21, and 163835 gives 32767 + 1 =
// 32768, which is 128 KB of four-byte elements. A million elements stay at that same step.
TEST(ArrayGrowthSize, SmartStepDependsOnCountUpToTheCap) {
  struct Case {
    unsigned long count;
    std::uint32_t grow;
  } const cases[] = {{0, 1},  {1, 1},    {4, 1},          {5, 2},          {9, 2},
                     {10, 3}, {100, 21}, {163835, 32768}, {1000000, 32768}};
  for (const Case& c : cases) {
    TKVArray<std::int32_t> array;
    ASSERT_TRUE(array.SetElemCount(c.count));
    EXPECT_EQ(array.GetGrowSize(), c.grow) << c.count;
  }
  TKVArray<double> wide;
  ASSERT_TRUE(wide.SetElemCount(1000000));
  EXPECT_EQ(wide.GetGrowSize(), 131072u / sizeof(double)) << "the cap is 128 KB worth of elements";
}

// --- Plain arrays ------------------------------------------------------------------

std::vector<int> contents(TKVArray<int> const& a) {
  return std::vector<int>(a.FirstElem(), a.FirstElem() + a.GetElemCount());
}

// Each operation runs on a freshly filled array. Inserting at 5 into two elements makes the count
// 6, with slots 2 to 4 zeroed; removing ten from index 1 of four takes just the three that are
// there.
TEST(PlainArray, InsertAndRemove) {
  struct Case {
    const char* what;
    std::vector<int> start;
    void (*op)(TKVArray<int>&);
    std::vector<int> expected;
  } const cases[] = {
      {"insert at front", {1, 2, 3}, [](TKVArray<int>& a) { a.InsertElem(0, 9); }, {9, 1, 2, 3}},
      {"insert in the middle", {1, 2, 3}, [](TKVArray<int>& a) { a.InsertElem(2, 9); }, {1, 2, 9, 3}},
      {"insert at the end", {1, 2, 3}, [](TKVArray<int>& a) { a.InsertElem(3, 9); }, {1, 2, 3, 9}},
      {"insert past the end fills with zeros",
       {1, 2},
       [](TKVArray<int>& a) { a.InsertElem(5, 9); },
       {1, 2, 0, 0, 0, 9}},
      {"remove from the middle", {1, 2, 3, 4}, [](TKVArray<int>& a) { a.RemoveElem(1, 2); }, {1, 4}},
      {"remove past the end is cut", {1, 2, 3, 4}, [](TKVArray<int>& a) { a.RemoveElem(1, 10); }, {1}},
      {"remove nothing", {1, 2, 3}, [](TKVArray<int>& a) { a.RemoveElem(1, 0); }, {1, 2, 3}},
      {"remove outside the array", {1, 2, 3}, [](TKVArray<int>& a) { a.RemoveElem(7, 1); }, {1, 2, 3}},
      {"set an element", {1, 2, 3}, [](TKVArray<int>& a) { a.SetElem(1, 7); }, {1, 7, 3}},
      {"set outside is refused",
       {1, 2, 3},
       [](TKVArray<int>& a) { EXPECT_FALSE(a.SetElem(3, 7)); },
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKVArray<int> a;
    for (int v : c.start) ASSERT_TRUE(a.AddElem(v));
    c.op(a);
    EXPECT_EQ(contents(a), c.expected);
  }
}

TEST(PlainArray, RemovedSlotsAreZeroedAndSpaceIsKept) {
  TKVArray<int> a;
  for (int v : {1, 2, 3, 4}) a.AddElem(v);
  const std::uint32_t space = a.GetElemSpace();
  a.RemoveElem(1, 10);
  EXPECT_EQ(a.GetElemCount(), 1u);
  EXPECT_EQ(a.GetElemSpace(), space);
  // Reads past the count on purpose, through the raw pointer. That is within the storage only
  // because the space, at least four slots, was kept.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(a.Pointer(0)[i], 0) << i;
}

TEST(PlainArray, AppendingAnElementOfItselfSurvivesTheMove) {
  TKVArray<std::int64_t> a;
  // A step of one leaves no spare slot, so each append below has to enlarge the storage.
  a.SetGrowSize(1);
  a.AddElem(42);
  // The argument comes from the array's own storage, so its value must be taken before that
  // storage is replaced. The insertion at the front tests the same while elements are being
  // shifted.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(a.AddElem(a[0]));  // storage moves on every step
  ASSERT_TRUE(a.InsertElem(0, a[3]));
  for (std::uint32_t i = 0; i < a.GetElemCount(); ++i) EXPECT_EQ(a[i], 42) << i;
}

TEST(PlainArray, CopyAndAssignment) {
  TKVArray<int> a;
  for (int v : {5, 6, 7}) a.AddElem(v);
  TKVArray<int> copy(a);
  EXPECT_EQ(contents(copy), contents(a));
  EXPECT_NE(copy.FirstElem(), a.FirstElem());
  TKVArray<int> other;
  other.SetGrowSize(3);
  other.AddElem(1);
  other = a;
  EXPECT_EQ(contents(other), contents(a));
  EXPECT_TRUE(other.GetSmartGrow()) << "the source's smart growth carries over";
  // Self-assignment must not drop the old contents before they are copied.
  other = other;
  EXPECT_EQ(contents(other), contents(a));
}

TEST(PlainArray, ShrinkingSpaceCutsTheCount) {
  TKVArray<int> a;
  for (int v : {1, 2, 3, 4, 5}) a.AddElem(v);
  // Space is the upper limit of the count, so cutting it to 2 drops the last three elements. Space
  // 0 gives up the storage altogether, and freeing the array after that still succeeds.
  ASSERT_TRUE(a.SetElemSpace(2));
  EXPECT_EQ(contents(a), (std::vector<int>{1, 2}));
  ASSERT_TRUE(a.SetElemSpace(0));
  EXPECT_EQ(a.ArrayData(), nullptr);
  EXPECT_EQ(a.LastElem(), nullptr);
  EXPECT_TRUE(a.ArrayFree());
}

TEST(PlainArray, IteratorWalksBothWays) {
  TKVArray<int> a;
  for (int v : {10, 20, 30}) a.AddElem(v);
  TKVIterator<int> it(a);
  std::vector<int> forward;
  // More is asked after First or Next has moved and before p is read, so p is dereferenced only
  // while the iterator stands on an element. On an empty array the same loop would run no rounds.
  for (int* p = it.First(); it.More(); p = it.Next()) forward.push_back(*p);
  EXPECT_EQ(forward, (std::vector<int>{10, 20, 30}));
  std::vector<int> backward;
  for (int* p = it.Last(); it.MorePrev(); p = it.Prev()) backward.push_back(*p);
  EXPECT_EQ(backward, (std::vector<int>{30, 20, 10}));
  EXPECT_EQ(it.GetIndex(), kKVIteratorBeforeFirst);

  TKVArray<int> empty;
  TKVIterator<int> none(empty);
  EXPECT_EQ(none.First(), nullptr);
  EXPECT_FALSE(none.More());
  EXPECT_EQ(none.Last(), nullptr);
  EXPECT_FALSE(none.MorePrev());
}

// --- Counted pointer arrays ----------------------------------------------------------

struct CountedFixture : ::testing::Test {
  void SetUp() override {
    for (int i = 0; i < 4; ++i) objects.push_back(new Tracked(i));
  }
  // Arrays local to a test body are gone by now, so these are the last references. An object still
  // alive afterwards means that some array kept a reference too many.
  void TearDown() override {
    for (Tracked* t : objects) t->Release();
    EXPECT_EQ(Tracked::live, 0);
  }
  std::vector<std::int32_t> refs() {
    std::vector<std::int32_t> r;
    for (Tracked* t : objects) r.push_back(t->Refs());
    return r;
  }
  std::vector<Tracked*> objects;
};

// Filling the array raises each object from 1 to 2, and the cases are measured from there. Setting
// slot 0 to object 1 takes object 0 down to 1 and object 1 up to 3. Inserting object 2 at index 5
// leaves slot 4 null, shown as -1.
TEST_F(CountedFixture, EveryOperationKeepsOneReferencePerSlot) {
  struct Case {
    const char* what;
    void (*op)(TKVCountedPtrArray<Tracked>&, std::vector<Tracked*> const&);
    std::vector<int> ids;                 // what the array holds after
    std::vector<std::int32_t> refsAfter;  // counts of objects 0..3 (1 = only ours)
  } const cases[] = {
      {"set the same object", [](auto& a, auto& o) { a.SetElem(0, o[0]); }, {0, 1, 2, 3}, {2, 2, 2, 2}},
      {"set another object", [](auto& a, auto& o) { a.SetElem(0, o[1]); }, {1, 1, 2, 3}, {1, 3, 2, 2}},
      {"set null", [](auto& a, auto&) { a.SetElem(3, nullptr); }, {0, 1, 2, -1}, {2, 2, 2, 1}},
      {"shrink the count", [](auto& a, auto&) { a.SetElemCount(1); }, {0}, {2, 1, 1, 1}},
      {"shrink the space", [](auto& a, auto&) { a.SetElemSpace(2); }, {0, 1}, {2, 2, 1, 1}},
      {"remove from the middle", [](auto& a, auto&) { a.RemoveElem(1, 2); }, {0, 3}, {2, 1, 1, 2}},
      {"remove past the end", [](auto& a, auto&) { a.RemoveElem(1, 10); }, {0}, {2, 1, 1, 1}},
      {"insert at the front", [](auto& a, auto& o) { a.InsertElem(0, o[3]); }, {3, 0, 1, 2, 3}, {2, 2, 2, 3}},
      {"insert past the end",
       [](auto& a, auto& o) { a.InsertElem(5, o[2]); },
       {0, 1, 2, 3, -1, 2},
       {2, 2, 3, 2}},
      {"free the array", [](auto& a, auto&) { a.ArrayFree(); }, {}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TKVCountedPtrArray<Tracked> a;
      for (Tracked* t : objects) ASSERT_TRUE(a.AddElem(t));
      c.op(a, objects);
      std::vector<int> ids;
      for (std::uint32_t i = 0; i < a.GetElemCount(); ++i) ids.push_back(a[i] ? a[i]->id : -1);
      EXPECT_EQ(ids, c.ids);
      EXPECT_EQ(refs(), c.refsAfter);
      // Slots between count and space must be null again, since a stale pointer there could be
      // released a second time later.
      for (std::uint32_t i = a.GetElemCount(); i < a.GetElemSpace(); ++i)
        EXPECT_EQ(a[i], nullptr) << "slot " << i << " beyond the count";
    }
    EXPECT_EQ(refs(), (std::vector<std::int32_t>{1, 1, 1, 1})) << "the array let go of everything";
  }
}

TEST_F(CountedFixture, FreeingTwiceReleasesOnce) {
  TKVCountedPtrArray<Tracked> a;
  a.AddElem(objects[0]);
  // Drops the element and its reference but does not ask for the storage to be freed, so ArrayFree
  // must not release the old slot again.
  ASSERT_TRUE(a.SetElemCount(0));
  EXPECT_EQ(objects[0]->Refs(), 1);
  EXPECT_TRUE(a.ArrayFree());
  EXPECT_EQ(objects[0]->Refs(), 1);
}

TEST_F(CountedFixture, ArrayMayHoldTheOnlyReference) {
  TKVCountedPtrArray<Tracked> a;
  auto* solo = new Tracked(9);
  a.AddElem(solo);
  solo->Release();
  // The four objects of the fixture and this one, which now lives on the array's reference alone.
  EXPECT_EQ(Tracked::live, 5);
  a.RemoveElem(0, 1);
  EXPECT_EQ(Tracked::live, 4) << "removing the last holder destroys the object";
}

TEST_F(CountedFixture, BeginAndIteration) {
  TKVCountedPtrArray<Tracked> empty;
  auto end = empty.Begin();
  EXPECT_EQ(end.GetIndex(), kKVIteratorAtEnd);
  EXPECT_EQ(*end, nullptr);

  TKVCountedPtrArray<Tracked> a;
  for (Tracked* t : objects) a.AddElem(t);
  std::vector<int> ids;
  // This loop ends on the index, so it would also pass over null slots without stopping, provided
  // its body could handle them. The loop with First and Next below ends at the first null pointer,
  // and works because each slot here is filled.
  for (auto it = a.Begin(); it.GetIndex() != kKVIteratorAtEnd; ++it) ids.push_back((*it)->id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));

  TKVPtrIterator<Tracked, TKVCountedPtrArray<Tracked>> it(a);
  ids.clear();
  for (Tracked* t = it.First(); t; t = it.Next()) ids.push_back(t->id);
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(it.Last()->id, 3);
  // Last stands on object 3; these two steps reach 2 and 1, the next returns object 0, and one
  // more runs off the front and returns null.
  it.Prev();
  it.Prev();
  EXPECT_EQ(it.Prev()->id, 0);
  EXPECT_EQ(it.Prev(), nullptr);
  EXPECT_FALSE(it.MorePrev());
}

// --- Object arrays -------------------------------------------------------------------

std::vector<int> values(TKVClassArray<Owned>& a) {
  std::vector<int> v;
  for (std::uint32_t i = 0; i < a.GetElemCount(); ++i) v.push_back(a[i].value());
  return v;
}

// Two checks work together: the registry size must equal the element count, which catches elements
// never destroyed, and badDestructions must stay 0, which catches slots destroyed twice or never
// constructed. Growing the count or inserting past the end must fill new slots with constructed
// elements, seen as -1.
TEST(ClassArray, ElementsAreConstructedAndDestroyedExactlyOnce) {
  struct Case {
    const char* what;
    void (*op)(TKVClassArray<Owned>&);
    std::vector<int> expected;
  } const cases[] = {
      {"remove from the middle", [](auto& a) { a.RemoveElem(1, 2); }, {0, 3}},
      {"remove past the end", [](auto& a) { a.RemoveElem(2, 9); }, {0, 1}},
      {"insert in the middle", [](auto& a) { a.InsertElem(1, Owned(7)); }, {0, 7, 1, 2, 3}},
      {"insert past the end", [](auto& a) { a.InsertElem(5, Owned(7)); }, {0, 1, 2, 3, -1, 7}},
      {"insert a copy of its own element", [](auto& a) { a.InsertElem(0, a[3]); }, {3, 0, 1, 2, 3}},
      {"grow the count from the prototype", [](auto& a) { a.SetElemCount(6); }, {0, 1, 2, 3, -1, -1}},
      {"shrink the count", [](auto& a) { a.SetElemCount(1); }, {0}},
      {"shrink the space", [](auto& a) { a.SetElemSpace(3); }, {0, 1, 2}},
      {"add elements", [](auto& a) { a.AddElemCount(2); }, {0, 1, 2, 3, -1, -1}},
      {"set an element", [](auto& a) { a.SetElem(2, Owned(8)); }, {0, 1, 8, 3}},
      {"append a copy of its own element",
       [](auto& a) {
         // Going from 4 to 10 elements takes the space through 5, 7, 9 and 11, so a[1] is
         // repeatedly copied while the storage it lies in is being replaced.
         for (int i = 0; i < 6; ++i) a.AddElem(a[1]);
       },
       {0, 1, 2, 3, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TKVClassArray<Owned> a;
      // The temporary is destroyed at the end of the statement and leaves the registry, so only
      // the array's own copy counts as live.
      for (int v = 0; v < 4; ++v) ASSERT_TRUE(a.AddElem(Owned(v)));
      c.op(a);
      EXPECT_EQ(values(a), c.expected);
      EXPECT_EQ(Owned::Live(), static_cast<int>(a.GetElemCount()));
    }
    EXPECT_EQ(Owned::Live(), 0);
    EXPECT_EQ(Owned::badDestructions, 0);
    // Reset so that one faulty case is not reported again by the cases after it.
    Owned::badDestructions = 0;
  }
}

}  // namespace
