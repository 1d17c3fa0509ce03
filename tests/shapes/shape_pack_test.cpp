// Lists of shapes as bytes: what a shape with and without a note writes, a list read back whole
// (attributes, points, notes, sub-shapes), and lists that are damaged, nested too deep or cannot
// be made for want of memory, which append nothing beyond the shapes already read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ScopedRestore.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/PictureState.h"
#include "shape_fixture.h"
#include "shapes/ShapeExternal.h"
#include "shapes/ShapePack.h"

namespace {

using namespace shapetest;
using Bytes = std::vector<std::uint8_t>;

// The hook that fills this list is a lambda without captures, so it can't reach the fixture; a
// static list stands in. It outlives a test, which is why SetUp clears it.
std::vector<short>& alerts() {
  static std::vector<short> shown;
  return shown;
}

// The first byte is the length, 4, and the characters follow. The array also holds a terminator,
// so comparisons take 5 bytes, not sizeof.
unsigned char const kNote[] = "\x04note";

// A list of shapes, disposed with it.
struct ShapeList {
  ShapeList() { initqueue(&q); }
  ~ShapeList() {
    // The first shape is unlinked before it is disposed of, and the head is read afresh on each
    // turn, so no link of a disposed shape is followed.
    while (!emptyqueue(&q)) {
      queue* s = q.next;
      remqueue(s);
      dispose_cruiser(static_cast<shape*>(s));
    }
  }
  long count() const { return countqueue(&q); }
  // Walks i links from the first shape without a range check. The queue is a ring: an index equal
  // to the count would land on the head, which is no shape, so i must stay below count().
  shape* at(int i) const {
    queue* s = q.next;
    while (i-- > 0) s = s->next;
    return static_cast<shape*>(s);
  }
  queue q;
};

// Reads two bytes, high byte first, as a value from 0 to 65535: 0x00 0x6C gives 108. The caller
// must keep at + 1 inside the bytes.
long Word(Bytes const& b, std::size_t at) { return long(b[at]) << 8 | b[at + 1]; }

class ShapeLists : public ::testing::Test {
 protected:
  void SetUp() override {
    alerts().clear();
    // A filled rectangle with a note and a hole, and a stroked triangle without either.
    shape* a = rectangle(0, 0, px(100), px(50));
    a->flags |= kCruiserFilled;
    a->fill_color = 0x123456;
    a->stroke_width = px(2.5);
    a->name.FromCPtr("Box");
    a->AddNote(kNote);
    hole = rectangle(px(10), px(10), px(20), px(20));
    insqueue(a->subshapes.prev, hole);
    shape* b = polygon({{0, 0}, {px(30), 0}, {px(15), px(20)}}, true);
    b->flags |= kCruiserStroked;
    b->cap_join = 0x21;
    // Inserting after q.prev appends, so a becomes at(0) and b at(1). The offsets and kept counts
    // in the tests rest on this order.
    insqueue(list.q.prev, a);
    insqueue(list.q.prev, b);
  }

  // Packs two shapes, starting at the first and following its links. The check is an EXPECT
  // because a fatal gtest assertion can't be used in a function that returns a value.
  Bytes Packed() {
    Bytes out;
    EXPECT_TRUE(pack_shapes(list.at(0), 2, out));
    return out;
  }

  ScopedHook<PictureHooks> host{picture_hooks(),
                                PictureHooks{.stop_alert = [](short id) { alerts().push_back(id); }}};
  ShapeList list;
  // Borrowed: the hole is linked into the first shape's sub-shapes, not into the list itself, so
  // count() stays 2.
  shape* hole = nullptr;
};

TEST_F(ShapeLists, ANoteOfFourCharactersWritesFiveAndSixBytesAndNoNoteWritesZero) {
  Bytes const bytes = Packed();
  EXPECT_EQ(Word(bytes, 0), 2) << "the count";
  // 2 bytes of count, a 108-byte header and five 40-byte point records (four corners and the
  // closing copy) put the note at 310.
  std::size_t const a_note = 2 + 108 + 5 * 40;
  EXPECT_EQ(Word(bytes, a_note), 5) << "the length byte + 1";
  EXPECT_EQ(std::memcmp(bytes.data() + a_note + 2, kNote, 5), 0);
  EXPECT_EQ(bytes[a_note + 7], 0) << "one pad byte";
  // The note takes its length word, five bytes and the pad byte, 8 in total, so the hole's list
  // starts at 318.
  std::size_t const hole_list = a_note + 2 + 6;
  EXPECT_EQ(Word(bytes, hole_list), 1) << "the hole's list";
  std::size_t const hole_note = hole_list + 2 + 108 + 5 * 40;
  EXPECT_EQ(Word(bytes, hole_note), 0) << "no note";
  EXPECT_EQ(Word(bytes, hole_note + 2), 0) << "no sub-shapes of the hole";
  // The hole ends with two zero words, for its note and its sub-shapes: 628 + 4 = 632. The 108
  // found there counts its own length word, since the points begin exactly 108 bytes further on.
  std::size_t const b_at = hole_note + 4;
  EXPECT_EQ(Word(bytes, b_at), 108) << "the second shape's header";
  // The point words are big-endian: the triangle's second anchor is (30, 0).
  EXPECT_EQ(Word(bytes, b_at + 108 + 40 + 4), 30);
  EXPECT_EQ(long(bytes.size()), s_pack_estimate(list.at(0), 2)) << "the estimate is exact";
}

TEST_F(ShapeLists, AListReadsBackAsItWasWritten) {
  Bytes const bytes = Packed();
  ShapeList back;
  // Static so that the callback can count without a capture. It is initialised once per process,
  // hence the separate reset for a repeated run.
  static int seen;
  seen = 0;
  ASSERT_TRUE(unpack_shapes(bytes, &back.q, [](shape*) { ++seen; }));
  // Three shapes are read, but the hole arrives inside its parent and gets no call of its own.
  EXPECT_EQ(seen, 2) << "each top-level shape";
  ASSERT_EQ(back.count(), 2);
  for (int i = 0; i < 2; ++i) {
    shape const* was = list.at(i);
    shape const* now = back.at(i);
    EXPECT_EQ(now->flags, was->flags);
    EXPECT_EQ(now->fill_color, was->fill_color);
    EXPECT_EQ(now->stroke_width, was->stroke_width);
    EXPECT_EQ(now->cap_join, was->cap_join);
    EXPECT_EQ(now->name.ToUTF8(), was->name.ToUTF8());
    ASSERT_EQ(now->point_count, was->point_count);
    // Both sizes must agree before the memcmp, which takes its length from the written shape and
    // would otherwise read past a shorter copy.
    ASSERT_EQ(now->points.size(), was->points.size());
    EXPECT_EQ(std::memcmp(now->points.data(), was->points.data(), was->points.size() * sizeof(control_point)),
              0);
  }
  ASSERT_NE(back.at(0)->note, nullptr);
  EXPECT_EQ(std::memcmp(back.at(0)->note, kNote, 5), 0);
  ASSERT_EQ(countqueue(&back.at(0)->subshapes), 1);
  auto const* copied_hole = static_cast<shape const*>(back.at(0)->subshapes.next);
  EXPECT_EQ(copied_hole->points[2].anchor[0], px(20));
  EXPECT_FALSE(back.at(1)->has_subshapes());
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ShapeLists, DamagedListsAppendNothingBeyondTheShapesRead) {
  Bytes const good = Packed();
  // The same layout as in the first test: the note at 310, the second shape at 632. A change to
  // the format moves these offsets and those in the table.
  std::size_t const a_note = 2 + 108 + 5 * 40;
  std::size_t const b_at = a_note + 8 + 2 + 108 + 5 * 40 + 4;
  struct Case {
    char const* what;
    std::size_t at;  // the byte changed
    std::uint8_t value;
    long kept;  // shapes appended before the fault
  } const cases[] = {
      {"count beyond the bytes", 1, 9, 0},
      {"header length", 3, 107, 0},
      {"record kind", 5, 3, 0},
      {"note longer than 256", a_note, 0x01, 0},  // L = 0x105
      {"note length disagreeing with its length byte", a_note + 1, 6, 0},
      {"sub-shape count disagreeing with its list", 2 + 7, 2, 0},
      {"second shape's header", b_at + 3, 0, 1},
      {"second shape's point count beyond the bytes", b_at + 86, 0x40, 1},
  };
  for (Case const& c : cases) {
    // A fresh copy for each case, so one changed byte is the sole fault. For example, 9 in the low
    // byte of the count claims nine shapes, and that is refused before the first is appended.
    Bytes bad = good;
    bad[c.at] = c.value;
    alerts().clear();
    ShapeList back;
    EXPECT_FALSE(unpack_shapes(bad, &back.q)) << c.what;
    // A fault in the second shape keeps the first, while a fault in the first shape or its hole
    // keeps nothing.
    EXPECT_EQ(back.count(), c.kept) << c.what;
    EXPECT_EQ(alerts(), std::vector<short>{kAlertShapeListDamaged}) << c.what;
  }
  // Every list cut short fails, whatever byte it ends at.
  for (std::size_t size = 0; size < good.size(); ++size) {
    ShapeList back;
    EXPECT_FALSE(unpack_shapes(Bytes(good.begin(), good.begin() + long(size)), &back.q)) << size;
    // The second shape needs the last byte, so at most the first can be complete. Size 0, with no
    // count word at all, must fail too.
    EXPECT_LE(back.count(), 1) << size;
  }
}

TEST_F(ShapeLists, SubShapesNestedBeyondThirtyTwoAreRefused) {
  struct Case {
    int depth;
    bool read;
  } const cases[] = {{32, true}, {33, false}};
  for (Case const& c : cases) {
    std::unique_ptr<shape> top(rectangle(0, 0, px(4), px(4)));
    shape* parent = top.get();
    // Hangs each new shape inside the one before, giving c.depth levels below the top shape.
    for (int i = 0; i < c.depth; ++i) {
      shape* child = rectangle(0, 0, px(2), px(2));
      insqueue(parent->subshapes.prev, child);
      parent = child;
    }
    Bytes bytes;
    // Packing succeeds at depth 33 as well, so the limit belongs to reading. One level too many
    // loses the whole top shape, not just its deepest part.
    ASSERT_TRUE(pack_shapes(top.get(), 1, bytes));
    alerts().clear();
    ShapeList back;
    EXPECT_EQ(unpack_shapes(bytes, &back.q), c.read) << c.depth;
    EXPECT_EQ(back.count(), c.read ? 1 : 0) << c.depth;
    EXPECT_EQ(alerts().empty(), c.read) << c.depth;
  }
}

TEST_F(ShapeLists, AFailingAllocatorLeavesTheShapesReadWhole) {
  Bytes const bytes = Packed();
  // Taken after packing, so the six allocations counted are those of reading. Each back is
  // disposed of inside the loop, with the counting allocator still set; the fixture's own shapes
  // go after the state is restored.
  ScopedRestore<PictureState> restore(picture_state);
  picture_state.shape_memory = counting;
  // The first shape, its points, the hole, its points, the second shape, its points.
  for (fail_at = 1; fail_at <= 6; ++fail_at) {
    allocations = 0;
    alerts().clear();
    ShapeList back;
    EXPECT_FALSE(unpack_shapes(bytes, &back.q)) << fail_at;  // ASan finds a leak
    // Failures 1 to 4 hit the first shape or its hole, and neither is kept without the other.
    // Failures 5 and 6 hit the second shape, when the first is already in the list.
    EXPECT_EQ(back.count(), fail_at <= 4 ? 0 : 1) << fail_at;
    if (back.count() == 1) {
      EXPECT_EQ(countqueue(&back.at(0)->subshapes), 1) << "whole, its hole too";
    }
    EXPECT_EQ(alerts(), std::vector<short>{kAlertShapeListDamaged});
  }
  // The loop leaves fail_at at 7, and restoring picture_state does not cover this variable.
  fail_at = 0;
}

}  // namespace
