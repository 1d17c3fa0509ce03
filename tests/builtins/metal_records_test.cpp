// The liquid-metal layer's records: the chunk allocator (reuse, growth, bad frees), and the
// floater data packed and read back, also without its trailer and cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "builtins/metal/MetalRecords.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

using LiquidMetal::Metaball;

// Tests how metaball records are stored in memory and how the list and the settings are turned
// into a handle of bytes and back. The fixture starts the global list and resets the global
// settings, while the allocator cases make tables of their own and end them. The packing cases
// fill the list, pack it, empty everything and unpack, so that what they read afterwards can only
// have come from the handle.
class MetalRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    LiquidMetal::settings() = LiquidMetal::Settings{};
    ASSERT_TRUE(LiquidMetal::start_balls(8));
  }
  void TearDown() override {
    LiquidMetal::dispose_balls();
    LiquidMetal::term_rectab(LiquidMetal::balls().table);
    LiquidMetal::balls().table = nullptr;
    LiquidMetal::settings() = LiquidMetal::Settings{};
  }
};

TEST_F(MetalRecords, FreedSlotsComeBackAndFullChunksGrowTheRing) {
  // Four records to a chunk, so the fifth allocation is the first that needs a second chunk.
  LiquidMetal::RecTable* t = LiquidMetal::init_rectab(40, 4);
  ASSERT_NE(t, nullptr);
  std::vector<void*> got;
  for (int i = 0; i < 4; ++i) got.push_back(LiquidMetal::allocrec(t));
  EXPECT_EQ(std::set<void*>(got.begin(), got.end()).size(), 4u);
  EXPECT_EQ(LiquidMetal::chunk_count(t), 1);
  void* const fifth = LiquidMetal::allocrec(t);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(LiquidMetal::chunk_count(t), 2) << "a full chunk makes a new one";
  EXPECT_EQ(LiquidMetal::freerec(t, got[1]), 0);
  // The search comes round to the freed slot before a third chunk is made.
  std::vector<void*> more;
  // Two chunks have 8 slots and 4 are in use after the free, so these four allocations fill them
  // exactly: the freed slot must be among them, and no third chunk is needed.
  for (int i = 0; i < 4; ++i) more.push_back(LiquidMetal::allocrec(t));
  EXPECT_NE(std::find(more.begin(), more.end(), got[1]), more.end());
  EXPECT_EQ(LiquidMetal::chunk_count(t), 2);
  LiquidMetal::term_rectab(t);
}

// freerec answers 0 for success, 1 for a record that belongs to no chunk of the table, and 3 for a
// slot that is already free.
TEST_F(MetalRecords, BadFreesAreAnswered) {
  LiquidMetal::RecTable* a = LiquidMetal::init_rectab(12, 16);
  LiquidMetal::RecTable* b = LiquidMetal::init_rectab(12, 16);
  ASSERT_TRUE(a && b);
  void* r = LiquidMetal::allocrec(a);
  EXPECT_EQ(LiquidMetal::freerec(b, r), 1) << "another table's record";
  EXPECT_EQ(LiquidMetal::freerec(a, r), 0);
  EXPECT_EQ(LiquidMetal::freerec(a, r), 3) << "freed twice";
  LiquidMetal::term_rectab(a);
  LiquidMetal::term_rectab(b);
  uint8_t const bits[] = {0xFF, 0x0B};
  // Bits count from the lowest of each byte. 0x0B sets bits 8, 9 and 11, so the first clear bit is
  // 10, and from 11 on it is 12. When none is clear, the answer is the number of bits, as in the
  // middle case.
  EXPECT_EQ(LiquidMetal::ffclr(bits, 16, 0), 10);
  EXPECT_EQ(LiquidMetal::ffclr(bits, 10, 0), 10);
  EXPECT_EQ(LiquidMetal::ffclr(bits, 16, 11), 12);
}

TEST_F(MetalRecords, PackAndUnpackRoundTrip) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  char** empty = LiquidMetal::pack_metaballs();
  ASSERT_NE(empty, nullptr);
  // 36 bytes of header and 4 of trailer; each metaball adds 28 between them.
  EXPECT_EQ(GetHandleSize(empty), 40) << "an empty list: header and trailer";
  FullDisposeHandle(empty);
  struct Ball {
    float x, y, reserved, radius, smoothness, amount;
    uint8_t negative, selected;
  };
  Ball const made[] = {{3.5f, 4.0f, 0.25f, 10.0f, 0.6f, 1.0f, 0, 1},
                       {-2.0f, 30.0f, 0, 5.0f, 1.5f, 0.83f, 1, 0}};
  for (Ball const& b : made) {
    Metaball* m = LiquidMetal::append_ball();
    ASSERT_NE(m, nullptr);
    m->x = b.x, m->y = b.y, m->reserved = b.reserved, m->radius = b.radius, m->smoothness = b.smoothness;
    m->amount = b.amount, m->negative = b.negative, m->selected = b.selected;
  }
  s.tool = -2, s.metal_type = 3, s.global_refraction = 65536, s.dialog_x = 250, s.dialog_y = 60;
  char** h = LiquidMetal::pack_metaballs();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(GetHandleSize(h), 36 + 28 * 2 + 4);
  auto const* bytes = reinterpret_cast<const uint8_t*>(*h);
  EXPECT_EQ(bytes[7], 2) << "the count, big-endian";
  EXPECT_EQ(bytes[9], 3);
  // The radius is the fourth float of a record, 12 bytes in, and 10.0 is 0x41200000 as a single.
  EXPECT_EQ(bytes[36 + 12], 0x41) << "radius 10.0 as a big-endian single";
  std::vector<uint8_t> const packed(bytes, bytes + GetHandleSize(h));
  // Empties the list and the settings so that nothing left from before can pass for unpacked data.
  LiquidMetal::dispose_balls();
  s = LiquidMetal::Settings{};
  ASSERT_EQ(LiquidMetal::unpack_metaballs(h), 0);
  // The byte order has to be converted on a copy: the caller's handle may not change.
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + GetHandleSize(h)), packed) << "the handle stays as it was";
  EXPECT_EQ(s.tool, -2);
  EXPECT_EQ(s.metal_type, 3);
  EXPECT_EQ(s.dialog_x, 250);
  ASSERT_EQ(LiquidMetal::lcountqueue(LiquidMetal::balls().head), 2);
  Metaball const* m = LiquidMetal::balls().head.next;
  for (Ball const& b : made) {
    EXPECT_EQ(m->x, b.x);
    EXPECT_EQ(m->reserved, b.reserved);
    EXPECT_EQ(m->amount, b.amount);
    EXPECT_EQ(m->negative, b.negative);
    EXPECT_EQ(m->selected, b.selected);
    // The packed record holds six floats and two flags but no derived radii, so unpacking has to
    // work them out again: 10 * 1.6 = 16 and 5 * 2.5 = 12.5.
    EXPECT_FLOAT_EQ(m->outer_radius, b.radius * (1 + b.smoothness));
    m = m->next;
  }
  FullDisposeHandle(h);
}

TEST_F(MetalRecords, DataWithoutTrailerPlacesTheDialogAt100AndShortDataIsRefused) {
  LiquidMetal::Settings& s = LiquidMetal::settings();
  struct Case {
    size_t size;
    uint8_t count;
    int32_t answer;
    long balls;
  };
  // The size needed is 36 + 28 * count, with the trailer optional. The last case claims three
  // metaballs, 120 bytes, but has only 92.
  Case const cases[] = {
      {36 + 28, 1, 0, 1},                    // no trailer
      {36 + 28 + 4, 1, 0, 1},                // whole
      {35, 0, kPluginBadParameter, 0},       // shorter than the header
      {36 + 27, 1, kPluginBadParameter, 0},  // shorter than its one metaball
      {36 + 28 * 2, 3, kPluginBadParameter, 0},
  };
  for (Case const& c : cases) {
    LiquidMetal::dispose_balls();
    s = LiquidMetal::Settings{};
    // Values no case's data contains, so it shows whether a refused handle changed anything.
    s.dialog_x = 7, s.global_size = 42;
    char** h = FullNewHandle(long(c.size));
    std::fill_n(*h, c.size, char(0));
    // The low byte of the big-endian count.
    if (c.size > 7) (*h)[7] = char(c.count);
    if (c.size > 21) (*h)[21] = 5;  // a size of 5 in 16.16 when read
    // The low byte of the trailer's first 16-bit number, the dialog's x.
    if (c.size == 36 + 28 + 4) (*h)[36 + 28 + 1] = 9;
    EXPECT_EQ(LiquidMetal::unpack_metaballs(h), c.answer) << c.size;
    EXPECT_EQ(LiquidMetal::lcountqueue(LiquidMetal::balls().head), c.balls) << c.size;
    if (c.answer == 0) {
      // Without a trailer the position falls back to 100, not to the 7 that was there before.
      EXPECT_EQ(s.dialog_x, c.size == 36 + 28 ? 100 : 9) << c.size;
    } else {
      EXPECT_EQ(s.dialog_x, 7) << "settings unchanged, " << c.size;
      EXPECT_EQ(s.global_size, 42) << c.size;
    }
    FullDisposeHandle(h);
  }
}

}  // namespace
