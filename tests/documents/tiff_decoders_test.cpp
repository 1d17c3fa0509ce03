// The TIFF strip decoders: LZW strings, code widths and malformed strips; PackBits and ThunderScan
// rows and their bounds; the bilevel row writer and the CCITT row on given run readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "documents/tiff/TiffDecoders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Codes packed most significant bit first at the widths given.
Bytes PackCodes(std::vector<std::pair<int, int>> const& codes) {
  Bytes out;
  std::uint64_t acc = 0;
  int bits = 0;
  for (auto [code, width] : codes) {
    acc = acc << width | std::uint64_t(code);
    bits += width;
    while (bits >= 8) {
      out.push_back(std::uint8_t(acc >> (bits - 8)));
      bits -= 8;
    }
  }
  if (bits) out.push_back(std::uint8_t(acc << (8 - bits)));
  return out;
}

struct LzwResult {
  bool ok;
  Bytes bytes;
};

LzwResult Decode(Bytes const& strip, long room = 5000) {
  LzwTables tables;
  Bytes out(std::size_t(room), 0);
  long written = 0;
  bool const ok = LZW_uncompress(tables, strip.data(), strip.size(), out.data(), room, &written);
  out.resize(std::size_t(written));
  return {ok, out};
}

TEST(TiffLzw, StringsDecodeAsTheyWereAdded) {
  struct Case {
    char const* what;
    std::vector<std::pair<int, int>> codes;
    Bytes want;
  };
  Case const cases[] = {
      {"a string added, then used", {{256, 9}, {65, 9}, {66, 9}, {258, 9}, {257, 9}}, {65, 66, 65, 66}},
      {"the code being defined", {{256, 9}, {65, 9}, {258, 9}, {257, 9}}, {65, 65, 65}},
      {"Clear in the middle starts over",
       {{256, 9}, {65, 9}, {66, 9}, {256, 9}, {67, 9}, {258, 9}, {257, 9}},
       {65, 66, 67, 67, 67}},
      {"no Clear first: an empty previous string", {{65, 9}, {66, 9}, {258, 9}, {257, 9}}, {65, 66, 65, 66}},
  };
  for (Case const& c : cases) {
    LzwResult const r = Decode(PackCodes(c.codes));
    EXPECT_TRUE(r.ok) << c.what;
    EXPECT_EQ(r.bytes, c.want) << c.what;
  }
}

TEST(TiffLzw, TheCodeWidthGrowsOneCodeEarly) {
  // Clear, then literals until entry 510 has been added (253 literals after the first add 258..510).
  std::vector<std::pair<int, int>> codes{{256, 9}};
  Bytes want;
  for (int i = 0; i < 254; ++i) {
    codes.push_back({i % 200, 9});
    want.push_back(std::uint8_t(i % 200));
  }
  // Entries 258 .. 510 exist now: the next code is 10 bits wide.
  codes.push_back({65, 10});
  want.push_back(65);
  codes.push_back({257, 10});
  LzwResult const r = Decode(PackCodes(codes));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.bytes, want);
  // Read at 9 bits the same code would not be the end.
  codes.back().second = 9;
  LzwResult const narrow = Decode(PackCodes(codes));
  EXPECT_FALSE(narrow.ok && narrow.bytes == want);
}

TEST(TiffLzw, MalformedStripsFail) {
  struct Case {
    char const* what;
    Bytes strip;
    long room;
  };
  Case const cases[] = {
      {"a code past the next free one", PackCodes({{256, 9}, {65, 9}, {300, 9}, {257, 9}}), 5000},
      {"the strip ends before EndOfInformation", PackCodes({{256, 9}, {65, 9}, {66, 9}}), 5000},
      {"an empty strip", {}, 5000},
      {"too little room before a code", PackCodes({{256, 9}, {65, 9}, {257, 9}}), kLzwReserve},
  };
  for (Case const& c : cases) EXPECT_FALSE(Decode(c.strip, c.room).ok) << c.what;
}

TEST(TiffLzw, AFullTableTakesNoMoreStringsUntilClear) {
  // 4,000 literals after Clear: entries 258 .. 4095 fill the table, the later literals add none.
  std::vector<std::pair<int, int>> codes{{256, 9}};
  Bytes want;
  for (int n = 0; n < 4000; ++n) {
    int const nextFree = std::min(257 + n, 4096);  // before literal n; the first adds nothing
    int const width = nextFree >= 2047 ? 12 : nextFree >= 1023 ? 11 : nextFree >= 511 ? 10 : 9;
    codes.push_back({n % 250, n == 0 ? 9 : width});
    want.push_back(std::uint8_t(n % 250));
  }
  // The last entry is literals 3837 and 3838; Clear (twice, as some writers do) starts over.
  codes.insert(codes.end(), {{4095, 12}, {256, 12}, {256, 9}, {65, 9}, {258, 9}, {257, 9}});
  want.insert(want.end(), {87, 88, 65, 65, 65});
  LzwResult const r = Decode(PackCodes(codes), 100000);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.bytes, want);
}

// The bit reader on a strip with no bytes is past its end at once: no phantom zero bits come out of
// it. A reader started again on a new strip forgets the last strip's overrun.
TEST(TiffBits, AnEmptyStripIsOverrunAndANewStripStartsClean) {
  TiffStripReader s;
  Bytes const none;
  start_scan_unpack(s, none.data(), 0, 0);
  EXPECT_TRUE(s.overrun);
  EXPECT_EQ(nextbit(s), 0);
  EXPECT_TRUE(s.overrun);

  Bytes const one{0xA5};
  start_scan_unpack(s, one.data(), one.size(), long(one.size()));
  EXPECT_FALSE(s.overrun) << "the new strip's reader starts without the old overrun";
  int bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 1 | nextbit(s);
  EXPECT_EQ(bits, 0xA5);
  EXPECT_FALSE(s.overrun);
  EXPECT_EQ(nextbit(s), 0);
  EXPECT_TRUE(s.overrun) << "the ninth bit is past the strip";
  start_scan_unpack(s, one.data(), one.size(), long(one.size()));
  EXPECT_FALSE(s.overrun);
}

TEST(TiffPackBits, RowsDecodeWithinTheirStrip) {
  Bytes const strip{2, 1, 2, 3, 0xFE, 9, 0x80, 0, 7};  // literal 1 2 3, run 9 9 9, no-op, literal 7
  TiffStripReader s;
  start_scan_unpack(s, strip.data(), strip.size(), long(strip.size()));
  Bytes row(7, 0);
  ASSERT_TRUE(next_packbits_scan(s, row.data(), row.size()));
  EXPECT_EQ(row, (Bytes{1, 2, 3, 9, 9, 9, 7}));
  EXPECT_EQ(s.inbytesleft, 0);
  // Nothing is left for a second row.
  EXPECT_FALSE(next_packbits_scan(s, row.data(), row.size()));

  struct Case {
    char const* what;
    Bytes strip;
  };
  Case const bad[] = {{"a literal past the strip's end", {5, 1, 2}},
                      {"a run past the row", {0xF0, 1}},
                      {"a run without its byte", {0xFE}}};
  for (Case const& c : bad) {
    start_scan_unpack(s, c.strip.data(), c.strip.size(), long(c.strip.size()));
    Bytes r(4, 0);
    EXPECT_FALSE(next_packbits_scan(s, r.data(), r.size())) << c.what;
  }
}

TEST(TiffThunderScan, CodesGiveNibbles) {
  struct Case {
    char const* what;
    Bytes strip;
    int width;
    Bytes want;
  };
  Case const cases[] = {
      {"a raw value, then three deltas of +1", {0xC2, 0x55}, 4, {0x23, 0x45}},
      {"a skip code writes and counts nothing", {0xC2, 0x61}, 3, {0x22, 0x30}},
      {"a run repeats the last value", {0xC7, 0x03}, 4, {0x77, 0x77}},
      {"two 3-bit deltas", {0xC5, 0x80 | (3 << 3) | 5}, 3, {0x58, 0x50}},
  };
  for (Case const& c : cases) {
    TiffStripReader s;
    start_scan_unpack(s, c.strip.data(), c.strip.size(), long(c.strip.size()));
    Bytes row(c.want.size(), 0);
    EXPECT_TRUE(next_tscan_scan(s, row.data(), row.size(), c.width)) << c.what;
    EXPECT_EQ(row, c.want) << c.what;
  }
  TiffStripReader s;
  Bytes const shortStrip{0xC2};
  start_scan_unpack(s, shortStrip.data(), shortStrip.size(), 1);
  Bytes row(2, 0);
  EXPECT_FALSE(next_tscan_scan(s, row.data(), row.size(), 4)) << "the strip ends before the row";
}

// Runs read from a list instead of the code tables.
std::vector<int> g_runs;
std::size_t g_next = 0;
int ListedRun(TiffStripReader&) { return g_next < g_runs.size() ? g_runs[g_next++] : -1; }

TEST(TiffCcitt, RunsAreCutAtTheRowsEnd) {
  struct Case {
    char const* what;
    std::vector<int> runs;
    int width;
    Bytes want;
    std::size_t runsRead;
  };
  Case const cases[] = {
      {"a white run as long as the row reads no black run", {10, 3}, 10, {0x00, 0x00}, 1},
      {"a white run past the row is cut", {14, 3}, 10, {0x00, 0x00}, 1},
      {"alternating runs", {2, 3, 1, 20}, 10, {0x3B, 0xC0}, 4},
      {"a black run of whole bytes", {0, 16}, 16, {0xFF, 0xFF}, 2},
  };
  CcittRunReaders const readers{ListedRun, ListedRun};
  for (Case const& c : cases) {
    g_runs = c.runs;
    g_next = 0;
    Bytes const strip{0};
    TiffStripReader s;
    start_scan_unpack(s, strip.data(), strip.size(), 1);
    Bytes row(2, 0xAA);
    EXPECT_TRUE(next_CCITT_scan(s, readers, row.data(), row.size(), c.width)) << c.what;
    EXPECT_EQ(row, c.want) << c.what;
    EXPECT_EQ(g_next, c.runsRead) << c.what;
  }
  TiffStripReader s;
  Bytes row(2, 0);
  EXPECT_FALSE(next_CCITT_scan(s, CcittRunReaders{}, row.data(), row.size(), 10)) << "no run tables";
}

TEST(TiffBits, NextbitReadsMostSignificantFirstAndStopsAtTheEnd) {
  Bytes const strip{0xA0};
  TiffStripReader s;
  start_scan_unpack(s, strip.data(), strip.size(), 1);
  std::vector<int> bits;
  for (int i = 0; i < 8; ++i) bits.push_back(nextbit(s));
  EXPECT_EQ(bits, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(s.overrun);
  EXPECT_EQ(nextbit(s), 0);
  EXPECT_TRUE(s.overrun);
}

}  // namespace
