// The tablet's ring buffer: strokes pushed before any is read, finding a
// stroke's mouse-down, wrapping, and a buffer that runs full.

#include <gtest/gtest.h>

#include <vector>

#include "platform/tablet/TabletRingBuffer.h"

namespace platform {
namespace {

// Both coordinates get the same x, so a sample's position tells its number, and a search needs
// only one value to name the place.
TSpoolerPoint sample(int x, std::uint32_t time, std::uint16_t flags, std::uint8_t type) {
  TSpoolerPoint p;
  p.fX = p.fY = x;
  p.fTime = time;
  p.fFlags = flags;
  p.fType = type;
  return p;
}

// A mouse-down at (0, 0), three drags, a mouse-up at (4, 4); times T to T + 4.
std::vector<TSpoolerPoint> stroke(std::uint32_t t) {
  // Each sample differs from its neighbours in place and time, so a lost or swapped one shows when
  // the stroke is read back.
  return {sample(0, t, kSampleButtonDown, kSampleMouseDown),
          sample(1, t + 1, kSampleButtonDown, kSampleOther),
          sample(2, t + 2, kSampleButtonDown, kSampleOther),
          sample(3, t + 3, kSampleButtonDown, kSampleOther), sample(4, t + 4, 0, kSampleMouseUp)};
}

class RingBufferTest : public ::testing::Test {
 protected:
  // Sixteen slots hold at most 15 unread samples: when the write pointer has no free slot left
  // before the read pointer, the oldest sample goes. Three strokes of five therefore just fit.
  CRingBuffer ring{16};
  // Slot n counts from 1, as the buffer's slots are laid out.
  TSpoolerPoint* slot(int n) { return ring.GetBuffer() + (n - 1); }

  // Meant for pushes that drop nothing: it expects the read pointer to stay put, which no longer
  // holds once a push overruns unread samples. The tests of a full buffer call ring.Push
  // themselves for that reason.
  void push(const std::vector<TSpoolerPoint>& samples) {
    for (const TSpoolerPoint& p : samples) {
      TSpoolerPoint* before = ring.GetWritePtr();
      TSpoolerPoint* readBefore = ring.GetReadPtr();
      ASSERT_TRUE(ring.Push(&p));
      // GetEndPtr is the last slot itself, not one past it, so a write there is followed by slot
      // 1.
      EXPECT_EQ(ring.GetWritePtr(), before == ring.GetEndPtr() ? slot(1) : before + 1);
      EXPECT_EQ(ring.GetReadPtr(), readBefore);
    }
  }

  // Reads from wherever the read pointer stands, so a successful SetReadPtr has to come first
  // unless the stroke is next anyway. Reading consumes the five samples.
  void expectStroke(std::uint32_t t) {
    const std::vector<TSpoolerPoint> expected = stroke(t);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      TSpoolerPoint* p = ring.GetNextPoint();
      ASSERT_NE(p, nullptr) << t << " sample " << i;
      EXPECT_EQ(p->fX, expected[i].fX);
      EXPECT_EQ(p->fY, expected[i].fY);
      EXPECT_EQ(p->fFlags, expected[i].fFlags);
      EXPECT_EQ(p->fType, expected[i].fType);
      EXPECT_EQ(p->fTime, t + i);
    }
  }
};

TEST_F(RingBufferTest, StrokesAreFoundByTheirMouseDownAndReadInOrder) {
  EXPECT_EQ(ring.GetEndPtr(), slot(16));
  EXPECT_EQ(ring.GetWritePtr(), slot(1));
  EXPECT_EQ(ring.GetReadPtr(), slot(1));
  EXPECT_FALSE(ring.SetReadPtr(0, 0, 0));
  EXPECT_EQ(ring.GetNextPoint(), nullptr);

  push(stroke(1000));
  push(stroke(2000));
  push(stroke(3000));
  EXPECT_EQ(ring.GetWritePtr(), slot(16));

  // Each miss differs from a findable mouse-down in one respect or names a real sample of another
  // type: (1001, 1, 1) is in the buffer, but as a drag. A failed search must leave the read
  // pointer where it was.
  struct Miss {
    long time, x, y;
    const char* why;
  };
  for (const Miss& m : {Miss{1001, 0, 0, "wrong time"}, Miss{1000, 1, 1, "wrong place"},
                        Miss{1001, 1, 1, "not a mouse-down"}, Miss{1004, 4, 4, "a mouse-up"}}) {
    EXPECT_FALSE(ring.SetReadPtr(m.time, m.x, m.y)) << m.why;
    EXPECT_EQ(ring.GetReadPtr(), slot(1)) << m.why;
  }

  const struct {
    std::uint32_t t;
    int slot;
  } strokes[] = {{1000, 1}, {2000, 6}, {3000, 11}};
  for (const auto& s : strokes) {
    ASSERT_TRUE(ring.SetReadPtr(s.t, 0, 0)) << s.t;
    EXPECT_EQ(ring.GetReadPtr(), slot(s.slot)) << s.t;
    expectStroke(s.t);
  }
  // All 15 samples are read, and equal pointers mean empty. The search covers unread samples only,
  // so the first stroke is no longer found although slot 1 still holds it.
  EXPECT_EQ(ring.GetReadPtr(), ring.GetWritePtr());
  EXPECT_FALSE(ring.SetReadPtr(1000, 0, 0));  // still in its slot, but read

  // A fourth stroke wraps: its mouse-down in the last slot, the rest over slots 1 to 4.
  push(stroke(4000));
  EXPECT_EQ(ring.GetWritePtr(), slot(5));
  EXPECT_EQ(ring.GetReadPtr(), slot(16));
  EXPECT_FALSE(ring.SetReadPtr(1000, 0, 0));  // overwritten
  ASSERT_TRUE(ring.SetReadPtr(4000, 0, 0));
  EXPECT_EQ(ring.GetReadPtr(), slot(16));
  expectStroke(4000);
  EXPECT_EQ(ring.GetNextPoint(), nullptr);
}

TEST_F(RingBufferTest, AFullBufferKeepsTheNewestSamples) {
  // 40 samples into 16 slots with nothing read: the newest 15 survive, in order.
  constexpr int kPushed = 40;
  // The mouse-downs are samples 0, 10, 20 and 30. Samples 25 to 39 survive, so 20 is gone and 30
  // can still be found.
  for (int i = 0; i < kPushed; ++i) {
    TSpoolerPoint p = sample(i, 5000 + i, kSampleButtonDown, i % 10 == 0 ? kSampleMouseDown : kSampleOther);
    ASSERT_TRUE(ring.Push(&p));
    EXPECT_FALSE(ring.IsEmpty()) << "after sample " << i;
  }
  EXPECT_FALSE(ring.SetReadPtr(5020, 20, 20));  // dropped
  ASSERT_TRUE(ring.SetReadPtr(5030, 30, 30));   // still unread
  // Finding a mouse-down does not consume it, so the same search succeeds again.
  ASSERT_TRUE(ring.SetReadPtr(5030, 30, 30));
  for (int i = 30; i < kPushed; ++i) {
    TSpoolerPoint* p = ring.GetNextPoint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fX, i);
  }
  EXPECT_EQ(ring.GetNextPoint(), nullptr);
}

TEST_F(RingBufferTest, AFullBufferReadsFromTheOldestKeptSample) {
  // Two more than the 15 that fit, so samples 0 and 1 are dropped and reading starts at 2 without
  // any search.
  for (int i = 0; i < 17; ++i) {
    TSpoolerPoint p = sample(i, i, 0, kSampleOther);
    ring.Push(&p);
  }
  for (int i = 17 - 15; i < 17; ++i) {
    TSpoolerPoint* p = ring.GetNextPoint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->fX, i);
  }
  EXPECT_EQ(ring.GetNextPoint(), nullptr);
}

TEST(RingBuffer, WithoutStorageEverythingFails) {
  // A zero or negative size gives a buffer without slots, whose calls must fail rather than touch
  // memory.
  for (int n : {0, -3}) {
    CRingBuffer ring(n);
    TSpoolerPoint p;
    EXPECT_FALSE(ring.Push(&p)) << n;
    EXPECT_EQ(ring.GetNextPoint(), nullptr) << n;
    EXPECT_FALSE(ring.SetReadPtr(0, 0, 0)) << n;
    EXPECT_EQ(ring.GetBuffer(), nullptr) << n;
    EXPECT_EQ(ring.GetEndPtr(), nullptr) << n;
  }
}

}  // namespace
}  // namespace platform
