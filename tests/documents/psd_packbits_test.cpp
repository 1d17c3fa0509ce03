// PackBits rows as the Photoshop writer codes them and the reader decodes them, and the store that
// patches the writer's length fields after the data behind them is written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "documents/psd/PsdOffsets.h"
#include "documents/psd/PsdPackBits.h"
#include "kvcore/files/KVByteStreams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Brackets would build a list here, so the parentheses matter: Bytes(n, b) is n copies of b, while
// Bytes{n, b} would be two elements.
Bytes Repeat(std::size_t n, std::uint8_t b) { return Bytes(n, b); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (Bytes const& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The step of 7 keeps neighbours different even where the byte wraps past 255, so a ramp of any
// length holds no run and can be coded only as literals.
Bytes Ramp(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(i * 7 + 1);
  return out;
}

// The buffer starts at the size packbits_bound allows and is cut to the count CompressRLE reports,
// so an encoder that writes past the bound writes outside it. The count starts at -1 so that an
// encoder that never sets it cannot pass for one that wrote nothing.
Bytes Compress(Bytes const& src) {
  Bytes out(packbits_bound(src.size()));
  int written = -1;
  // data() of an empty vector may be null, and CompressRLE refuses a null source, so the empty row
  // passes the address of this byte with length 0.
  std::uint8_t const none = 0;  // an empty source is still a source
  EXPECT_TRUE(CompressRLE(src.empty() ? &none : src.data(), out.data(), long(src.size()), &written));
  out.resize(std::size_t(written));
  return out;
}

struct EncodeCase {
  char const* what;
  Bytes source;
  Bytes expected;
};

// A header of 0 to 127 is followed by header + 1 literal bytes; a negative header n is followed by
// one byte to repeat 1 - n times. So 0xFE is -2 and stands for three copies, and 0x81 is -127 and
// stands for 128, the longest run.
TEST(PsdPackBits, EncodesRunsAndLiteralsAsTheWriterDoes) {
  Bytes const lit128 = Ramp(128);
  Bytes const lit129 = Ramp(129);
  // Two equal bytes are coded as literals, so what remains after a full run decides the next
  // packet: 130 equal bytes leave two, written 01 09 09, while 131 leave three, written FE 09.
  // Literals also stop at 128, which is why the ramp of 129 needs a second header.
  EncodeCase const cases[] = {
      {"empty", {}, {}},
      {"one byte", {0x41}, {0x00, 0x41}},
      {"run of two", {0x41, 0x41}, {0x01, 0x41, 0x41}},
      {"run of three then a literal", {0x41, 0x41, 0x41, 0x42}, {0xFE, 0x41, 0x00, 0x42}},
      {"pair opens a literal", {0x41, 0x41, 0x42}, {0x02, 0x41, 0x41, 0x42}},
      {"two pairs", {0x41, 0x41, 0x42, 0x42}, {0x01, 0x41, 0x41, 0x01, 0x42, 0x42}},
      {"literal then run", {0x01, 0x02, 0x07, 0x07, 0x07}, {0x01, 0x01, 0x02, 0xFE, 0x07}},
      {"run of 127", Repeat(127, 9), {0x82, 9}},
      {"run of 128", Repeat(128, 9), {0x81, 9}},
      {"run of 129", Repeat(129, 9), {0x81, 9, 0x00, 9}},
      {"run of 130", Repeat(130, 9), {0x81, 9, 0x01, 9, 9}},
      {"run of 256", Repeat(256, 9), {0x81, 9, 0x81, 9}},
      {"run of 131", Repeat(131, 9), {0x81, 9, 0xFE, 9}},
      {"128 literals in one packet", lit128, Cat({{0x7F}, lit128})},
      {"129 literals in two packets", lit129,
       Cat({{0x7F}, Bytes(lit129.begin(), lit129.begin() + 128), {0x00, lit129[128]}})},
  };
  for (EncodeCase const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Compress(c.source), c.expected);
    // The decoder learns the row's width from the size of this buffer. It is given the expected
    // bytes and not the encoder's output, so a mistake shared by both directions cannot cancel
    // out.
    Bytes back(c.source.size());
    EXPECT_EQ(UnpackBits(c.expected, back), UnpackResult::kOk);
    EXPECT_EQ(back, c.source);
  }
}

TEST(PsdPackBits, RoundTripsMixedRowsWithinTheBound) {
  std::vector<Bytes> rows;
  // The 300 literals and the run of 400 both exceed the 128 bytes one packet can hold, and the
  // short pieces after them make the encoder change between packet kinds near the end.
  rows.push_back(Cat({Ramp(300), Repeat(400, 3), Ramp(5), Repeat(2, 8), Ramp(1)}));
  Bytes pairs;
  // Two copies of each value, with different neighbours: no run reaches three, so a pair takes a
  // header and two bytes.
  for (int i = 0; i < 200; ++i) pairs.insert(pairs.end(), 2, std::uint8_t(i));
  rows.push_back(pairs);  // the worst case: one and a half times the row
  for (Bytes const& row : rows) {
    Bytes const packed = Compress(row);
    EXPECT_LE(packed.size(), packbits_bound(row.size()));
    Bytes back(row.size());
    ASSERT_EQ(UnpackBits(packed, back), UnpackResult::kOk);
    EXPECT_EQ(back, row);
  }
  // 200 pairs are 400 bytes and pack to 200 packets of three bytes, 600 in all.
  EXPECT_EQ(Compress(pairs).size(), pairs.size() * 3 / 2);
}

TEST(PsdPackBits, RefusesNullArguments) {
  std::uint8_t src[2] = {1, 1}, dst[8] = {};
  int written = 5;
  EXPECT_FALSE(CompressRLE(nullptr, dst, 2, &written));
  EXPECT_FALSE(CompressRLE(src, nullptr, 2, &written));
  EXPECT_FALSE(CompressRLE(src, dst, 2, nullptr));
  // A refused call must leave the caller's count alone, so the 5 set above survives the two calls
  // that were given its address.
  EXPECT_EQ(written, 5);
}

// The width belongs to the case because the same packet can be good or damaged depending on it:
// 0xFD repeats its byte four times, one too many for a row of three.
TEST(PsdPackBits, DamagedRowsAreNamed) {
  struct Case {
    char const* what;
    Bytes packed;
    std::size_t width;
    UnpackResult expected;
  } const cases[] = {
      {"run past the row's end", {0xFD, 7}, 3, UnpackResult::kPastRowEnd},
      {"literal past the row's end", {0x03, 1, 2, 3, 4}, 3, UnpackResult::kPastRowEnd},
      {"literal cut short", {0x03, 1, 2}, 4, UnpackResult::kShortInput},
      {"run byte missing", {0xFE}, 3, UnpackResult::kShortInput},
      {"no packets", {}, 2, UnpackResult::kShortInput},
      {"bytes after the row", {0x00, 5, 0x00, 6}, 1, UnpackResult::kLeftOver},
      {"no-op header is skipped", {0x80, 0x00, 5}, 1, UnpackResult::kOk},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes row(c.width);
    EXPECT_EQ(UnpackBits(c.packed, row), c.expected);
    // The text is asked for kOk as well, so a result without wording fails here.
    EXPECT_NE(std::string(unpack_result_text(c.expected)), "");
  }
}

// Reads four bytes with the highest first, the order in which the store writes its fields; at()
// throws if the field runs past the end.
std::uint32_t At32(Bytes const& b, std::size_t at) {
  return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 |
         std::uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

// The first Add to an entry writes a four-byte placeholder at the stream's position and later ones
// only raise the sum, which Store writes back. The offsets follow from that: 2 + 4 = 6, then 10
// and 14, and a table of three two-byte rows ends at 20, where "xyz" goes.
TEST(PsdOffsets, PlaceholdersArePatchedWithTheAccumulatedValues) {
  TKVMemoryStream out;
  PSD_Offsets_Storage store;
  ASSERT_TRUE(store.Init(2, &out));
  out.write("ab", 2);
  store.AddToMiscEntry(0);  // placeholder at 2
  store.AddToRlsEntry(0);   // placeholder at 6
  EXPECT_EQ(store.misc().offset, 2);
  EXPECT_EQ(store.rls().offset, 6);
  ASSERT_TRUE(store.InitLayer(1, 2, 3));
  EXPECT_TRUE(store.AddToLayerEntry(1, 0, 2));  // channel length at 10
  short const rows = 3;
  EXPECT_TRUE(store.InitChannel(1, 0, &rows, true));  // table at 14
  // A row's value goes into its table and is also added to the channel's length, which is how the
  // 2 added earlier grows to 2 + 10 + 11 + 12 = 35.
  for (int r = 0; r < 3; ++r) EXPECT_TRUE(store.SetLayerCacheValue(1, 0, r, 10 + r));
  out.write("xyz", 3);
  // Values added to an entry that was never placed do not appear anywhere.
  EXPECT_TRUE(store.InitChannel(1, 1, nullptr, true));  // second table at 23, values never set
  store.AddToMiscEntry(100);
  store.AddToRlsEntry(92);
  long const end = out.tell();
  ASSERT_TRUE(store.Store());
  // Store moves back to patch, so it has to return to the end; otherwise the next write would
  // overwrite data.
  EXPECT_EQ(out.tell(), end);
  Bytes const& b = out.bytes();
  ASSERT_EQ(b.size(), std::size_t(end));
  EXPECT_EQ(At32(b, 2), 100u);
  EXPECT_EQ(At32(b, 6), 92u);
  EXPECT_EQ(At32(b, 10), 2u + 10 + 11 + 12);
  Bytes const table(b.begin() + 14, b.begin() + 20);
  EXPECT_EQ(table, (Bytes{0, 10, 0, 11, 0, 12}));
  EXPECT_EQ(Bytes(b.begin() + 23, b.end()), Bytes(6, 0));
}

// Offset 0 is a real position, so it cannot also mean "not placed yet". If it did, the second Add
// would write another placeholder and the stream would be 8 bytes long.
TEST(PsdOffsets, APlaceholderAtTheStreamsStartIsPlacedOnce) {
  TKVMemoryStream out;
  PSD_Offsets_Storage store;
  ASSERT_TRUE(store.Init(1, &out));
  store.AddToMiscEntry(5);  // at 0
  store.AddToMiscEntry(7);
  EXPECT_EQ(store.misc().offset, 0);
  EXPECT_EQ(out.tell(), 4);
  ASSERT_TRUE(store.Store());
  EXPECT_EQ(At32(out.bytes(), 0), 12u);
  EXPECT_EQ(out.bytes().size(), 4u);
}

TEST(PsdOffsets, LayerIndicesOutsideTheCountAreRefused) {
  TKVMemoryStream out;
  PSD_Offsets_Storage store;
  EXPECT_FALSE(store.Store());  // nothing initialised
  ASSERT_TRUE(store.Init(1, &out));
  EXPECT_FALSE(store.InitLayer(1, 4, 2));
  EXPECT_FALSE(store.InitLayer(-1, 4, 2));
  EXPECT_FALSE(store.AddToLayerEntry(1, 0, 4));
  // kSlots is the number of slots and so the first index that is out of range.
  EXPECT_FALSE(store.AddToLayerEntry(0, PSD_Offsets_Storage::kSlots, 4));
  EXPECT_FALSE(store.SetLayerCacheValue(3, 0, 0, 4));
  EXPECT_FALSE(store.InitChannel(2, 0, nullptr, true));
  EXPECT_EQ(out.tell(), 0);  // nothing was written by a refused call
  // Channels and rows beyond what the layer was given.
  ASSERT_TRUE(store.InitLayer(0, 2, 3));
  EXPECT_FALSE(store.InitChannel(0, 2, nullptr, true));
  EXPECT_FALSE(store.InitChannel(0, -1, nullptr, true));
  EXPECT_EQ(out.tell(), 0);
  ASSERT_TRUE(store.InitChannel(0, 1, nullptr, true));
  EXPECT_FALSE(store.SetLayerCacheValue(0, 1, 3, 9));
  EXPECT_FALSE(store.SetLayerCacheValue(0, 1, -1, 9));
  EXPECT_TRUE(store.SetLayerCacheValue(0, 1, 2, 9));
  // Three rows were announced, so the last valid row is 2; the refused rows 3 and -1 left no trace
  // in the values.
  EXPECT_EQ(store.layer(0)->channels[1].values, (std::vector<std::uint16_t>{0, 0, 9}));
  EXPECT_EQ(store.CurLayer(), -1);
  EXPECT_EQ(store.CurChannel(), -1);
}

}  // namespace
