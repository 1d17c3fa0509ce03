// The native document's layout data: the flags of each kind of record, the chunk slots, the
// pattern settings record, and the settings records' byte order (which fields turn, which bytes
// stay, and that converting twice gives the record back).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "documents/riff/NativeLayout.h"
#include "documents/byteorder/SettingsSwappers.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Passing 0 shows the bits a kind has by itself, and passing 0xFFFF shows which conditions it lets
// through. An image layer goes from 0x0110 to 0x3F11, so it accepts 0x3E01, while a document
// accepts bit 0 alone. The liquid-ink case passes the obey-selection condition too, and its result
// carries no bit for it.
TEST(RecordFlags, EachKindCarriesItsOwnBitsAndOnlyThose) {
  struct Case {
    RecordKind kind;
    std::uint16_t conditions;
    std::uint16_t expected;
  };
  const std::uint16_t all = 0xFFFF;
  for (Case c : {
           Case{RecordKind::kDocument, 0, 0x0002},
           Case{RecordKind::kDocument, kRecordRawRows, 0x0003},
           Case{RecordKind::kDocument, all, 0x0003},
           Case{RecordKind::kImageLayer, 0, 0x0110},
           Case{RecordKind::kImageLayer, all, 0x3F11},
           Case{RecordKind::kWatercolour, 0, 0x0118},
           Case{RecordKind::kWatercolour, all, 0x2719},  // no obey-selection or mode-2 bits
           Case{RecordKind::kLiquidInk, kRecordSelected | kRecordObeySelection, 0x0330},
           Case{RecordKind::kGroup, all, 0x0310},
           Case{RecordKind::kShape, kRecordSelected, 0x4310},
           Case{RecordKind::kShape, kRecordRawRows, 0x4110},
           Case{RecordKind::kText, 0, 0x0190},
           Case{RecordKind::kText, kRecordSelected, 0x0390},
           Case{RecordKind::kPlugin, all, 0x8310},
           Case{RecordKind::kLayerMask, 0, 0x0150},
           Case{RecordKind::kLayerMask, all, 0x0151},
       })
    EXPECT_EQ(record_flags(c.kind, c.conditions), c.expected) << int(c.kind) << " " << c.conditions;
}

// The count is 5 plus the channels plus one for depth. With three channels they take slots 3 to 5,
// slot 6 stays empty and depth lands in slot 7, so a change in the channel count moves the depth
// slot too.
TEST(ChunkSlots, MaskChannelsThenAnEmptySlotThenDepth) {
  EXPECT_EQ(chunk_slot_count(0, false), 5);
  EXPECT_EQ(chunk_slot_count(0, true), 6);
  EXPECT_EQ(chunk_slot_count(3, true), 9);
  EXPECT_EQ(mask_channel_slot(0), 3);
  EXPECT_EQ(mask_channel_slot(2), 5);
  EXPECT_EQ(depth_slot(0), 4);
  EXPECT_EQ(depth_slot(3), 7);
  // An uncompressed document of five slots starts its first chunk after the table.
  EXPECT_EQ(raw_first_chunk(kRiffDocumentBase, 5), 360);
  EXPECT_EQ(raw_first_chunk(kRiffLayerBase, 6), 112);
}

// The offset 0x0102 has two different bytes and -2 is negative, so both a wrong byte order and a
// lost sign would show. The five values fill bytes 0 to 9, and bytes 10 and 11 must be zero.
TEST(WrapRecord, FiveValuesLeastSignificantByteFirstThenZero) {
  WrapSettings s;
  s.enabled = true;
  s.type = 3;
  s.offset = 0x0102;
  s.extra[0] = -2;
  s.extra[1] = 7;
  std::uint8_t r[wrap_record::kSize];
  // The filler proves that the closing zeros are written by pack_wrap and are not left over from
  // the buffer.
  std::memset(r, 0xAA, sizeof r);
  pack_wrap(s, r);
  EXPECT_EQ(Bytes(r, r + 12), (Bytes{1, 0, 3, 0, 2, 1, 0xFE, 0xFF, 7, 0, 0, 0}));
  WrapSettings back = unpack_wrap(r, sizeof r);
  EXPECT_TRUE(back.enabled);
  EXPECT_EQ(back.type, 3);
  EXPECT_EQ(back.offset, 0x0102);
  EXPECT_EQ(back.extra[0], -2);
  EXPECT_EQ(back.extra[1], 7);
  // Absent: the defaults.
  WrapSettings none = unpack_wrap(nullptr, 0);
  EXPECT_FALSE(none.enabled);
  EXPECT_EQ(none.type, 1);
}

// Bytes that differ from their neighbours, so that any reversal shows.
Bytes Pattern(std::size_t size) {
  Bytes b(size);
  // Because 7 is odd, the values repeat only after 256 bytes. The first four are 1, 8, 15 and 22,
  // so a reversed field of 2, 4 or 8 bytes differs from the original in each byte.
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return b;
}

// A field covers the bytes from `at` up to, but not including, `at + width`.
struct Field {
  std::size_t at;
  std::size_t width;
};

// Every listed field comes out reversed, every other byte as it was, and a second call restores it.
void ExpectLayout(void (*swap)(std::uint8_t*, std::size_t), std::size_t size,
                  std::vector<Field> const& fields) {
  Bytes before = Pattern(size);
  Bytes after = before;
  swap(after.data(), size);
  // Collects the offsets covered by the listed fields, so that the second loop can demand that the
  // remaining bytes are unchanged. A field missing from the list fails there.
  std::set<std::size_t> turned;
  for (Field f : fields) {
    for (std::size_t i = 0; i < f.width; ++i) {
      EXPECT_EQ(after[f.at + i], before[f.at + f.width - 1 - i]) << "field at " << f.at;
      turned.insert(f.at + i);
    }
  }
  for (std::size_t i = 0; i < size; ++i)
    if (!turned.count(i)) {
      EXPECT_EQ(after[i], before[i]) << "byte " << i << " should stay";
    }
  swap(after.data(), size);
  EXPECT_EQ(after, before);
}

// Three words come first, then 20 lights of 32 bytes from offset 6, which end at 646. Five longs
// and four words follow. Bytes 672 to 675 and 678 to 701 are not listed and must stay.
TEST(SettingsSwappers, ImpastoLightingTurnsItsWordsAndTwentyLights) {
  std::vector<Field> fields = {{0, 2}, {2, 2}, {4, 2}};
  for (std::size_t light = 0; light < 20; ++light) {
    // A light is two words and seven longs, 4 + 28 = 32 bytes. The last one, number 19, starts at
    // 614.
    std::size_t const at = 6 + 32 * light;
    fields.push_back({at, 2});
    fields.push_back({at + 2, 2});
    for (std::size_t w = 4; w < 32; w += 4) fields.push_back({at + w, 4});
  }
  for (std::size_t at : {646, 650, 654, 658, 662}) fields.push_back({at, 4});
  for (std::size_t at : {666, 668, 670, 676}) fields.push_back({at, 2});
  ExpectLayout([](std::uint8_t* r, std::size_t n) { swap_packed_emap_impasto(r, n); }, 702, fields);
}

TEST(SettingsSwappers, OneLightAlone) {
  std::vector<Field> fields = {{0, 2}, {2, 2}};
  for (std::size_t w = 4; w < 32; w += 4) fields.push_back({w, 4});
  ExpectLayout([](std::uint8_t* r, std::size_t) { swap_illuminant(r); }, 32, fields);
}

// The fields join without a gap from 0 to 68, so no byte of this record stays in place.
TEST(SettingsSwappers, GoldenGrid) {
  ExpectLayout([](std::uint8_t* r, std::size_t n) { swap_golden_grid_param(r, n); }, 68,
               {{0, 4},
                {4, 4},
                {8, 8},
                {16, 8},
                {24, 4},
                {28, 4},
                {32, 4},
                {36, 4},
                {40, 4},
                {44, 4},
                {48, 8},
                {56, 8},
                {64, 2},
                {66, 2}});
}

// Bytes 12 to 55 are left as they are. The reader's test of the composition guides finds the
// size-sync value and the doubles there, least significant byte first.
TEST(SettingsSwappers, LayoutGridKeepsItsMiddleBytes) {
  ExpectLayout([](std::uint8_t* r, std::size_t n) { swap_layout_grid_param(r, n); }, 74,
               {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {56, 4}, {60, 4}, {64, 4}, {68, 4}, {72, 2}});
}

// The first 11772 bytes stay, and so do the four bytes after each of the first three longs and the
// last four of the record.
TEST(SettingsSwappers, AutoPaintingTurnsOnlyItsTail) {
  ExpectLayout([](std::uint8_t* r, std::size_t n) { swap_autopainting_settings_param(r, n); }, 11812,
               {{11772, 4}, {11780, 4}, {11788, 4}, {11796, 4}, {11800, 4}, {11804, 4}});
}

TEST(SettingsSwappers, AShortRecordKeepsWhatLiesBeyondIt) {
  // A golden grid cut at 30 bytes: the long at 28 does not fit and is left alone.
  Bytes before = Pattern(68);
  Bytes after = before;
  // The buffer really holds 68 bytes while the call is told 30, so a write past the stated length
  // is caught by the comparison and does not leave the allocation. The long at 24 ends at 28 and
  // is still turned.
  swap_golden_grid_param(after.data(), 30);
  EXPECT_EQ(after[24], before[27]);
  for (std::size_t i = 28; i < 68; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

}  // namespace
