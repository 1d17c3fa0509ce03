// The RIFF raster stream: planes of every kind written and read back through a
// memory stream at a non-zero base, the record the writer chooses for a row,
// the level remap, chunk tables, resources, the header's byte order, the code
// tree for extreme statistics, and damaged streams refused without reading
// outside their buffers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RiffTestStreams.h"
#include "ScopedFlippers.h"
#include "TestPaths.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "documents/riff/RiffRows.h"
#include "documents/riff/RiffStream.h"
#include "kvcore/files/KVByteStreams.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace {

using namespace rifftest;
using platform::fourCharCode;

constexpr long kBase = 37;  // junk in front of the stream: every offset is relative to its header

// The program's resources (the default dictionary) in host order, and the coder made.
class RiffStream : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(riff_init());
    file_ = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                         platform::kResPermRead);
    ASSERT_GT(file_, 0);
  }
  void TearDown() override {
    if (file_ > 0) platform::ResourceStore::Instance().CloseFile(file_);
  }

  // The stream's bytes, its header at kBase.
  static Bytes Write(const Plane& p, const std::vector<Bytes>& chunks) {
    TKVMemoryStream out;
    for (long i = 0; i < kBase; ++i) out.put(char(0xA5));
    EXPECT_TRUE(WritePlane(out, p, chunks));
    EXPECT_FALSE(out.fail());
    return out.bytes();
  }
  // The header of a written stream, in host order.
  static RIFF_Header HeaderOf(const Bytes& stream) {
    RIFF_Header h;
    std::memcpy(&h, stream.data() + kBase, sizeof h);
    riffByteSwapHeader(&h);
    return h;
  }

  ScopedFlippers flippers_;
  std::int16_t file_ = -1;
};

// A painted plane: smooth strokes with grain, some flat runs and a blank row.
Bytes Painted(short kind, long rows, long width, unsigned seed) {
  std::mt19937 random(seed);
  const long bytes = RowBytes(kind, width);
  Bytes plane(std::size_t(rows * bytes));
  for (long r = 0; r < rows; ++r) {
    for (long x = 0; x < width; ++x) {
      const bool flat = (x / 37) % 3 == 0;
      const auto v = [&](int shift) {
        return static_cast<std::uint8_t>(flat ? 200 : (x * 3 + r * 5 + shift) / 2 + random() % 6);
      };
      if (RiffKindIs32Bit(kind)) {
        const std::uint32_t pixel = (r == 1 ? 0u
                                            : std::uint32_t(v(0)) << 24 | std::uint32_t(v(40)) << 16 |
                                                  std::uint32_t(v(80)) << 8 | v(120));
        std::memcpy(plane.data() + r * bytes + 4 * x, &pixel, 4);
      } else {
        plane[std::size_t(r * bytes + x)] = r == 1 ? 0 : v(0);
      }
    }
  }
  return plane;
}

// What the reader delivers for rows written as `written`.
Bytes Delivered(short kind, const Bytes& written, long width) {
  if (kind != kRiffKindMask8Inverted) return written;
  Bytes out;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const std::uint32_t pixel = 0xFF000000u | 0x010101u * std::uint32_t(255 - written[i]);
    out.insert(out.end(), reinterpret_cast<const std::uint8_t*>(&pixel),
               reinterpret_cast<const std::uint8_t*>(&pixel) + 4);
  }
  (void)width;
  return out;
}

long DeliveredRowBytes(short kind, long width) { return kind == kRiffKindMask ? width : 4 * width; }

TEST_F(RiffStream, PlanesOfEveryKindComeBackAsWritten) {
  const std::vector<Resource> resources = {
      {fourCharCode("PCOL"), 3, "", {0x44, 0x33, 0x22, 0x11}},
      {fourCharCode("ZZZZ"), -7, "Brush", {1, 2, 3, 4, 5}},  // odd data
      {fourCharCode("ZZZZ"), 8, "Canvas", {9, 8, 7}},
  };
  for (short kind : {0, 5, 7, 8, 9}) {
    for (bool raw : {false, true}) {
      for (bool levelTable : {true, false}) {
        for (long width : {1L, 2L, 4000L}) {
          SCOPED_TRACE("kind " + std::to_string(kind) + (raw ? " raw" : " coded") +
                       (levelTable ? " with" : " without") + " level table, width " + std::to_string(width));
          Plane p;
          p.kind = kind;
          p.rows = width == 4000 ? 3 : 5;
          p.width = width;
          p.raw = raw;
          p.levelTable = levelTable;
          p.announced = 5;
          p.chunkKinds.assign(5, kind);
          p.resources = resources;
          std::vector<Bytes> chunks;
          for (unsigned c = 0; c < 5; ++c) chunks.push_back(Painted(kind, p.rows, width, c + 1));
          const Bytes stream = Write(p, chunks);

          TKVMemoryStream in(stream);
          RIFF_IO_Block* b = ri_open(&in, 256, kBase);
          ASSERT_NE(b, nullptr);
          EXPECT_FLOAT_EQ(b->resolution, 72.0f);
          for (short c : {4, 0, 3, 1, 2}) {  // any order
            short result = 0;
            EXPECT_EQ(ReadChunk(b, c, DeliveredRowBytes(kind, width), &result),
                      Delivered(kind, chunks[std::size_t(c)], width))
                << "chunk " << c;
            EXPECT_EQ(result, 0) << "chunk " << c;
          }
          unsigned char name[256];
          long position = 0;
          char** h = ri_GetResource(b, fourCharCode("PCOL"), 3, name, &position);
          ASSERT_NE(h, nullptr);
          EXPECT_EQ(name[0], 0);
          EXPECT_EQ(GetHandleSize(h), 4);
          EXPECT_EQ(std::memcmp(*h, resources[0].data.data(), 4), 0) << "host order again";
          // In the stream: big-endian.
          EXPECT_EQ(platform::loadBE32(stream.data() + position), 0x11223344u);
          FullDisposeHandle(h);
          for (std::size_t r = 1; r < 3; ++r) {
            h = ri_GetResource(b, resources[r].type, resources[r].id, name, nullptr);
            ASSERT_NE(h, nullptr) << r;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), resources[r].name);
            EXPECT_EQ(Bytes(*h, *h + GetHandleSize(h)), resources[r].data);
            FullDisposeHandle(h);
          }
          EXPECT_EQ(ri_GetResource(b, fourCharCode("ZZZZ"), 9, nullptr, nullptr), nullptr);
          EXPECT_EQ(ri_close(b), 0);
        }
      }
    }
  }
}

// A chunk of another kind than the stream's (a mask beside a colour plane)
// has rows of its own length.
TEST_F(RiffStream, ExtendedChunksKeepTheirOwnKind) {
  Plane p;
  p.kind = 7;
  p.rows = 4;
  p.width = 33;
  p.announced = 4;
  p.chunkKinds = {7, 7, 7, 8};
  const std::vector<Bytes> chunks = {Painted(7, 4, 33, 1), Painted(7, 4, 33, 2), Painted(7, 4, 33, 3),
                                     Painted(8, 4, 33, 4)};
  const Bytes stream = Write(p, chunks);
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, kBase);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ReadChunk(b, 3, 33), chunks[3]);
  EXPECT_EQ(ReadChunk(b, 1, 4 * 33), chunks[1]);
  ri_close(b);
}

// Three chunks or fewer leave the table as zeros (the header finds them); a
// stream of version 0x20000 has no readable extended chunks.
TEST_F(RiffStream, ChunkTablesAreReadOnlyWhenWrittenAndVersioned) {
  struct Case {
    short announced;
    std::uint32_t version;
    bool fourthReadable;
  };
  for (const Case& c : {Case{3, 0x22000, false}, Case{5, 0x20000, false}, Case{5, 0x21000, true}}) {
    SCOPED_TRACE(std::to_string(c.announced) + " chunks announced, version " + std::to_string(c.version));
    Plane p;
    p.rows = 2;
    p.width = 6;
    p.announced = c.announced;
    p.version = c.version;
    std::vector<Bytes> chunks(std::size_t(std::max<short>(c.announced, 4)), Painted(8, 2, 6, 9));
    if (c.announced <= 3) chunks.resize(3);
    const Bytes stream = Write(p, chunks);
    const RIFF_Header h = HeaderOf(stream);
    if (c.announced <= 3) {
      const std::uint32_t table = h.extendedTable;  // a copy: the packed field cannot be referred to
      ASSERT_NE(table, 0u);
      EXPECT_TRUE(std::all_of(stream.begin() + kBase + table,
                              stream.begin() + kBase + table + 8 * c.announced,
                              [](std::uint8_t v) { return v == 0; }))
          << "three chunks or fewer leave the table as zeros";
    }
    TKVMemoryStream in(stream);
    RIFF_IO_Block* b = ri_open(&in, 256, kBase);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(ri_chunk(b, 2));
    if (c.announced > 3) {
      EXPECT_EQ(ri_chunk(b, 4), c.fourthReadable);
    }
    ri_close(b);
  }
}

// Sixteen levels read as 256: v x 255 / 15.
TEST_F(RiffStream, FewerLevelsAreStretchedToTheLevelsWanted) {
  Plane p;
  p.rows = 1;
  p.width = 16;
  p.levels = 16;
  Bytes row(16);
  for (int v = 0; v < 16; ++v) row[std::size_t(v)] = static_cast<std::uint8_t>(v);
  const Bytes stream = Write(p, {row});
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, kBase);
  ASSERT_NE(b, nullptr);
  const Bytes read = ReadChunk(b, 0, 16);
  ASSERT_EQ(read.size(), 16u);
  EXPECT_EQ(read[15], 255);
  EXPECT_EQ(read[1], 17);
  EXPECT_EQ(read[0], 0);
  ri_close(b);
}

TEST_F(RiffStream, LevelCountsTheRemapCannotDivideByAreRefused) {
  for (std::uint16_t levels : {0, 1, 257}) {
    Plane p;
    p.rows = 1;
    p.width = 4;
    p.levelTable = false;
    const Bytes good = Write(p, {Bytes{1, 2, 3, 4}});
    Bytes stream = good;
    platform::storeBE16(stream.data() + kBase + 12, levels);
    TKVMemoryStream in(stream);
    EXPECT_EQ(ri_open(&in, 256, kBase), nullptr) << levels;
  }
}

TEST_F(RiffStream, TheFirstOfTwoSameResourcesIsFoundAndAnEmptyNameTakesNoField) {
  Plane p;
  p.rows = 1;
  p.width = 2;
  p.resources = {{fourCharCode("ZZZZ"), 5, "", {1, 2}}, {fourCharCode("ZZZZ"), 5, "", {3, 4}}};
  const Bytes stream = Write(p, {Bytes{0, 0}});
  const RIFF_Header h = HeaderOf(stream);
  const std::uint8_t* first = stream.data() + kBase + h.resources;
  EXPECT_EQ(platform::loadBE32(first), 20u);       // 18 + 2 bytes of data
  EXPECT_EQ(platform::loadBE16(first + 10), 18u);  // the data right after the header
  EXPECT_EQ(platform::loadBE16(first + 16), 0u);   // no name field
  EXPECT_EQ(platform::loadBE32(first + 40), 0u);   // the list's end after two records
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, kBase);
  ASSERT_NE(b, nullptr);
  char** data = ri_GetResource(b, fourCharCode("ZZZZ"), 5, nullptr, nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ((*data)[0], 1);
  FullDisposeHandle(data);
  ri_close(b);
}

// The writer's choice between the three records.
TEST(RiffRecords, TheShortestFittingRecordIsChosenHuffmanOnATie) {
  struct Case {
    std::uint32_t huffman, runLength;
    long limit;
    std::uint8_t chosen;
  };
  const Case cases[] = {
      {10, 10, 20, kRecordHuffman},      {10, 8, 20, kRecordRunLength},  {20, 22, 20, kRecordHuffman},
      {0xFFFF, 8, 20, kRecordRunLength}, {22, 20, 20, kRecordRunLength}, {30, 30, 20, kRecordRaw},
      {0xFFFF, 0xFFFF, 20, kRecordRaw},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseRecord(c.huffman, c.runLength, c.limit), c.chosen) << c.huffman << "/" << c.runLength;
}

TEST(RiffRecords, RunsAreCutIntoPacketsOf256) {
  struct Case {
    long equal;
    Bytes packets;
  };
  const Case cases[] = {
      {256, {1, 255, 9}},
      {257, {1, 255, 9, 1, 0, 9}},
      {4, {1, 3, 9}},
      {3, {0, 2, 9, 9, 9}},  // too short for a run: one literal packet
  };
  for (const Case& c : cases) {
    Bytes row(std::size_t(1 + c.equal), 9);
    row[0] = 42;
    Bytes record(std::size_t(RunLengthRoom(long(row.size()))));
    const std::uint32_t length = RunLengthRecord(row.data(), long(row.size()), record.data());
    Bytes body(record.begin() + 4, record.begin() + long(length));
    if (c.packets.size() & 1) body.pop_back();  // the filler
    EXPECT_EQ(body, c.packets) << c.equal;
    EXPECT_EQ(record[1], 42);
    EXPECT_EQ(length % 2, 0u);
  }
}

// A long row that differs in nothing from its start is a run-length record,
// and a byte the statistics never saw keeps the row out of the Huffman form.
TEST_F(RiffStream, RowsTakeTheRecordTheirContentCalls) {
  Plane p;
  p.rows = 1;
  p.width = 1000;
  const Bytes flat(1000, 77);
  Bytes stream = Write(p, {flat});
  RIFF_Header h = HeaderOf(stream);
  const std::uint8_t* record = stream.data() + kBase + h.chunk[0];
  EXPECT_EQ(record[0], kRecordRunLength);
  EXPECT_EQ(platform::loadBE16(record + 2), 4u + 12u) << "four repeat packets";

  // Statistics of a dark row; a row with a bright byte is then written.
  TKVMemoryStream out;
  RIFF_IO_Block* b = ro_open(&out, 1, 40, 8, 0, false, 0);
  ASSERT_NE(b, nullptr);
  Bytes dark(40);
  for (std::size_t i = 0; i < dark.size(); ++i) dark[i] = static_cast<std::uint8_t>(i % 3);
  std::uint32_t counts[256] = {};
  ro_compute(b, dark.data(), counts);
  const int root = h_build(counts);
  h_bitassign(root);
  huff_dict(root);
  ro_chunk(b, 8, 0);
  Bytes bright = dark;
  bright[20] = 200;
  const long at = out.tell();
  ro_scan(b, bright.data());
  EXPECT_NE(out.bytes()[std::size_t(at)], kRecordHuffman);
  ro_close(b, false);
}

// Rows that repeat the row before (a blank page is one row again and again) are coded as any
// row is: the stream of a plane of repeated flat, smooth and noisy rows, in two chunks, is byte
// for byte the stream this writer has always made of it, and reads back.
TEST_F(RiffStream, RepeatedRowsAreCodedAsEveryRowIs) {
  struct Case {
    short kind;
    std::uint64_t stream;  // FNV-1a of the written stream
  } cases[] = {{5, 693741814493873403ull}, {8, 7013657597046745954ull}};
  for (const Case& c : cases) {
    Plane p;
    p.kind = c.kind;
    p.width = 70;
    const long bytes = RowBytes(c.kind, p.width);
    std::mt19937 random(7);
    std::vector<Bytes> rowKinds(4, Bytes(std::size_t(bytes)));
    for (long i = 0; i < bytes; ++i) {
      rowKinds[0][std::size_t(i)] = 0xFF;                                          // flat
      rowKinds[1][std::size_t(i)] = static_cast<std::uint8_t>(i * 3);              // smooth
      rowKinds[2][std::size_t(i)] = static_cast<std::uint8_t>(random());           // noise: a raw record
      rowKinds[3][std::size_t(i)] = static_cast<std::uint8_t>(i == 9 ? 1 : 0xFF);  // flat but one
    }
    const int order[] = {0, 0, 0, 1, 1, 2, 2, 2, 0, 3, 3, 0, 1, 2, 0, 0};
    Bytes plane;
    for (int k : order)
      plane.insert(plane.end(), rowKinds[std::size_t(k)].begin(), rowKinds[std::size_t(k)].end());
    p.rows = long(std::size(order));
    p.announced = 2;
    p.chunkKinds = {c.kind, c.kind};
    const Bytes stream = Write(p, {plane, plane});
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t byte : stream) hash = (hash ^ byte) * 1099511628211ull;
    EXPECT_EQ(hash, c.stream) << "kind " << c.kind;

    TKVMemoryStream in(stream);
    RIFF_IO_Block* b = ri_open(&in, 256, kBase);
    ASSERT_NE(b, nullptr);
    for (short chunk : {0, 1})
      EXPECT_EQ(ReadChunk(b, chunk, DeliveredRowBytes(c.kind, p.width)), Delivered(c.kind, plane, p.width))
          << chunk;
    EXPECT_EQ(ri_close(b), 0);
  }
}

// A reader that keeps the row before is told which rows repeat it instead of being given them
// again: rows flat, smooth and noisy, repeated and not, in every delivered form and with the
// levels stretched, come out as the plain reader gives them, and a repeated row's damaged record
// gives the plain reader's result.
TEST_F(RiffStream, RowsRepeatingTheOneBeforeAreToldAndAgreeWithThePlainRead) {
  const struct {
    short kind;
    std::uint16_t levels;
  } cases[] = {{8, 256}, {5, 256}, {kRiffKindMask8Inverted, 256}, {5, 200}};
  const int order[] = {0, 0, 0, 1, 1, 2, 2, 2, 0, 3, 3, 0, 1, 2, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", levels " << c.levels);
    Plane p;
    p.kind = c.kind;
    p.levels = c.levels;
    p.width = 70;
    p.rows = long(std::size(order));
    const long bytes = RowBytes(c.kind, p.width);
    std::mt19937 random(3);
    std::vector<Bytes> rowKinds(4, Bytes(std::size_t(bytes)));
    for (long i = 0; i < bytes; ++i) {
      rowKinds[0][std::size_t(i)] = std::uint8_t(c.levels - 1);
      rowKinds[1][std::size_t(i)] = static_cast<std::uint8_t>((i * 3) % c.levels);
      rowKinds[2][std::size_t(i)] = static_cast<std::uint8_t>(random() % c.levels);
      rowKinds[3][std::size_t(i)] = static_cast<std::uint8_t>(i == 9 ? 1 : c.levels - 1);
    }
    Bytes plane;
    for (int k : order)
      plane.insert(plane.end(), rowKinds[std::size_t(k)].begin(), rowKinds[std::size_t(k)].end());
    const Bytes stream = Write(p, {plane});
    const long delivered = DeliveredRowBytes(c.kind, p.width);

    TKVMemoryStream plainIn(stream), keptIn(stream);
    RIFF_IO_Block* plain = ri_open(&plainIn, 256, kBase);
    RIFF_IO_Block* kept = ri_open(&keptIn, 256, kBase);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(kept, nullptr);
    const Bytes expected = ReadChunk(plain, 0, delivered);
    ASSERT_EQ(expected.size(), std::size_t(p.rows * delivered));
    ASSERT_TRUE(ri_chunk(kept, 0));
    Bytes row(static_cast<std::size_t>(delivered)), made;
    for (long r = 0; r < p.rows; ++r) {
      bool repeated = true;
      ASSERT_EQ(ri_scan_repeat(kept, row.data(), repeated), kRiffRowDone) << r;
      EXPECT_EQ(repeated, r > 0 && order[r] == order[r - 1]) << r;
      made.insert(made.end(), row.begin(), row.end());  // a repeated row leaves the one before
    }
    EXPECT_EQ(made, expected);
    bool past = false;
    EXPECT_EQ(ri_scan_repeat(kept, row.data(), past), kRiffNoMoreRows);
    ri_close(plain);
    ri_close(kept);

    // Row 1 repeats row 0; its record given an unknown method.
    Bytes damaged = stream;
    const std::size_t second = std::size_t(kBase + long(HeaderOf(stream).chunk[0])) +
                               platform::loadBE16(stream.data() + kBase + HeaderOf(stream).chunk[0] + 2);
    damaged[second] = 9;
    TKVMemoryStream damagedPlainIn(damaged), damagedKeptIn(damaged);
    plain = ri_open(&damagedPlainIn, 256, kBase);
    kept = ri_open(&damagedKeptIn, 256, kBase);
    ASSERT_TRUE(ri_chunk(plain, 0) && ri_chunk(kept, 0));
    bool repeated = false;
    for (short r : {0, 1}) {
      const short plainResult = ri_scan(plain, row.data());
      EXPECT_EQ(ri_scan_repeat(kept, row.data(), repeated), plainResult) << r;
      EXPECT_EQ(plainResult, r == 0 ? kRiffRowDone : kRiffBadRecord) << r;
    }
    ri_close(plain);
    ri_close(kept);
  }
}

// One-pixel-wide 8-bit planes: their rows are bare 4-byte records, read back.
TEST_F(RiffStream, OneByteRowsAreFourByteRecords) {
  Plane p;
  p.rows = 3;
  p.width = 1;
  const Bytes column{5, 250, 17};
  const Bytes stream = Write(p, {column});
  EXPECT_EQ(platform::loadBE16(stream.data() + kBase + HeaderOf(stream).chunk[0] + 2), 4u);
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, kBase);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ReadChunk(b, 0, 1), column);
  ri_close(b);
}

// A stream without a dictionary decodes with the program's default one, whose
// codes are the bytes themselves.
TEST_F(RiffStream, StreamsWithoutADictionaryUseTheDefaultOne) {
  RIFF_Header h{};
  h.version = 0x20000;
  h.rows = 1;
  h.width = 3;
  h.flags = kRiffNoLevelTable;
  h.kind = 8;
  h.levels = 256;
  h.chunk[0] = 64;
  riffByteSwapHeader(&h);
  Bytes stream(kBase, 0);
  const auto* hb = reinterpret_cast<const std::uint8_t*>(&h);
  stream.insert(stream.end(), hb, hb + 64);
  // Row 10, 13, 20: differences 10, 3, 7; Huffman record of 3 and 7 as 8-bit codes.
  const Bytes record{kRecordHuffman, 10, 0, 6, 3, 7};
  stream.insert(stream.end(), record.begin(), record.end());
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, kBase);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ReadChunk(b, 0, 3), (Bytes{10, 13, 20}));
  ri_close(b);
}

TEST(RiffHeader, FieldsAreBigEndianAtTheirWidthsAndTheResolutionIsFixedPoint) {
  RIFF_Header h{};
  h.version = 0x22000;
  h.rows = 0x0102;
  h.chunk[1] = 0x0A0B0C0D;
  h.dictionaryEntries = -2;
  h.caller36[0] = 0x77;
  setPictureResolution(h, 300.5);
  EXPECT_DOUBLE_EQ(getPictureResolution(h), 300.5);
  RIFF_Header file = h;
  riffByteSwapHeader(&file);
  const auto* p = reinterpret_cast<const std::uint8_t*>(&file);
  EXPECT_EQ(platform::loadBE32(p), 0x22000u);
  EXPECT_EQ(platform::loadBE16(p + 4), 0x0102u);
  EXPECT_EQ(platform::loadBE32(p + 18), 0x0A0B0C0Du);
  EXPECT_EQ(platform::loadBE16(p + 30), 300u);
  EXPECT_EQ(platform::loadBE16(p + 32), 0x8000u);
  EXPECT_EQ(platform::loadBE16(p + 34), 0xFFFEu);
  EXPECT_EQ(p[36], 0x77) << "the caller's bytes stay as they are";
  riffByteSwapHeader(&file);
  EXPECT_EQ(std::memcmp(&file, &h, sizeof h), 0);
}

// Counts that grow like Fibonacci numbers would need codes longer than 31
// bits: the tree is built flatter, every value that occurs keeps a code, and
// every code decodes to its byte.
TEST(RiffCoder, ExtremeStatisticsStillGiveCodesOf31BitsAtMost) {
  ASSERT_TRUE(riff_init());
  std::uint32_t counts[256] = {};
  std::uint32_t a = 1, b = 1;
  for (int v = 0; v < 45; ++v) {
    counts[v] = a;
    const std::uint32_t next = a + b;
    a = b;
    b = next;
  }
  counts[200] = 1;
  const int root = h_build(counts);
  h_bitassign(root);
  const int entries = huff_dict(root);
  const h_node* tree = riff_code_tree();
  // As a reader takes the dictionary: byte offsets become entry numbers.
  ASSERT_TRUE(read_dictionary(nullptr, riff_dictionary(), entries));
  HuffmanLookup lookup;
  BuildHuffmanLookup(riff_dictionary(), entries, lookup);
  for (int v = 0; v < 256; ++v) {
    const bool occurs = v < 45 || v == 200;
    const int length = tree[v].flags & kHuffLengthMask;
    if (!occurs) {
      EXPECT_TRUE(tree[v].flags & kHuffNeverSeen) << v;
      continue;
    }
    ASSERT_GT(length, 0) << v;
    ASSERT_LE(length, 31) << v;
    // The code, as a record body, decodes to the byte.
    std::uint8_t body[4] = {};
    const std::uint32_t code = tree[v].code << (32 - length);
    for (int i = 0; i < 4; ++i) body[i] = static_cast<std::uint8_t>(code >> (24 - 8 * i));
    for (const HuffmanLookup* with :
         {static_cast<const HuffmanLookup*>(nullptr), static_cast<const HuffmanLookup*>(&lookup)}) {
      std::uint8_t row[2] = {0, 0};
      ASSERT_TRUE(DecodeHuffman(body, 4, riff_dictionary(), entries, row, 2, with)) << v;
      EXPECT_EQ(row[1], v);
    }
  }
}

// The lookup decoder (pairs of short codes per slot, unchecked while whole words remain) against
// the bit-by-bit walk of the dictionary: for code trees from very short to longer than the lookup,
// rows long and short, every record cut short, and dictionaries of random entries, both give the
// same result and, when they succeed, the same row.
TEST(RiffCoder, TheLookupDecodesAsTheDictionaryWalkDoes) {
  ASSERT_TRUE(riff_init());
  struct Statistics {
    const char* what;
    std::uint32_t (*count)(int value);
  };
  const Statistics statistics[] = {
      {"mostly zeros", [](int v) { return v == 0  ? 100000u
                                          : v < 8 ? 1000u
                                                  : 1u; }},
      {"falling off", [](int v) { return 1u + 60000u / std::uint32_t(1 + v * v); }},
      {"flat", [](int) { return 7u; }},
      {"codes past the lookup", [](int v) { return v < 24 ? 1u << (23 - v) : 1u; }},
  };
  std::mt19937 random(83);
  for (const Statistics& stats : statistics) {
    std::uint32_t counts[256];
    for (int v = 0; v < 256; ++v) counts[v] = stats.count(v);
    const int root = h_build(counts);
    h_bitassign(root);
    const int entries = huff_dict(root);
    ASSERT_TRUE(read_dictionary(nullptr, riff_dictionary(), entries));
    HuffmanLookup lookup;
    BuildHuffmanLookup(riff_dictionary(), entries, lookup);
    std::discrete_distribution<int> byte(std::begin(counts), std::end(counts));
    for (long bytes : {1L, 2L, 9L, 10L, 11L, 64L, 4001L}) {
      Bytes row(static_cast<std::size_t>(bytes), 0);
      for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(byte(random));
      Bytes record(65536);
      const std::uint32_t length = HuffmanRecord(row.data(), bytes, riff_code_tree(), record.data(), 65536);
      ASSERT_LT(length, 0xFFFFu) << stats.what;
      // A limit of exactly the record's length gives the same record; one byte less does not fit.
      Bytes tight(record.size(), 0xEE);
      ASSERT_EQ(HuffmanRecord(row.data(), bytes, riff_code_tree(), tight.data(), long(length)), length);
      EXPECT_TRUE(std::equal(record.begin(), record.begin() + length, tight.begin()))
          << stats.what << ", " << bytes;
      EXPECT_GT(HuffmanRecord(row.data(), bytes, riff_code_tree(), tight.data(), long(length) - 1),
                length - 1);
      // Cuts of the body from none of it on (every one for the short rows), and all of it.
      for (long body = 0; body <= long(length) - kRecordHeader; body += bytes > 64 ? 97 : 1) {
        Bytes walked(std::size_t(bytes), 0xEE), looked(std::size_t(bytes), 0xEE);
        const std::uint8_t* at = record.data() + kRecordHeader;
        const bool w = DecodeHuffman(at, body, riff_dictionary(), entries, walked.data(), bytes, nullptr);
        const bool l = DecodeHuffman(at, body, riff_dictionary(), entries, looked.data(), bytes, &lookup);
        ASSERT_EQ(w, l) << stats.what << ", " << bytes << " bytes, body " << body;
        if (w) {
          ASSERT_EQ(walked, looked) << stats.what << ", " << bytes << " bytes, body " << body;
        }
      }
      Bytes whole(std::size_t(bytes), 0xEE);
      ASSERT_TRUE(DecodeHuffman(record.data() + kRecordHeader, long(length) - kRecordHeader,
                                riff_dictionary(), entries, whole.data(), bytes, &lookup))
          << stats.what;
      EXPECT_TRUE(std::equal(row.begin() + 1, row.end(), whole.begin() + 1)) << stats.what << ", " << bytes;
    }
  }
  // Dictionaries of random entries (loops, leaves and entries past the end) on random bits.
  for (int trial = 0; trial < 200; ++trial) {
    const int entries = 1 + int(random() % 40);
    dictent d[40];
    for (int k = 0; k < entries; ++k) {
      const auto value = [&] {
        return random() % 3 == 0 ? static_cast<std::uint16_t>(0x8000 | (random() & 0xFF))
                                 : static_cast<std::uint16_t>(random() % std::uint32_t(entries + 2));
      };
      d[k] = {value(), value()};
    }
    HuffmanLookup lookup;
    BuildHuffmanLookup(d, entries, lookup);
    Bytes body(1 + random() % 64);
    for (std::uint8_t& b : body) b = static_cast<std::uint8_t>(random());
    const long bytes = 1 + long(random() % 80);
    Bytes walked(std::size_t(bytes), 0xEE), looked(std::size_t(bytes), 0xEE);
    const bool w = DecodeHuffman(body.data(), long(body.size()), d, entries, walked.data(), bytes, nullptr);
    const bool l = DecodeHuffman(body.data(), long(body.size()), d, entries, looked.data(), bytes, &lookup);
    ASSERT_EQ(w, l) << "trial " << trial;
    if (w) {
      ASSERT_EQ(walked, looked) << "trial " << trial;
    }
  }
}

// The cached lookup is that of the dictionary it is asked with, whichever it held before: another
// dictionary of the same length, one entry changed, fewer entries, and the first one again.
TEST(RiffCoder, TheCachedLookupFollowsTheDictionary) {
  std::mt19937 random(7);
  const auto randomDictionary = [&](std::vector<dictent>& d) {
    for (dictent& e : d) {
      const auto value = [&] {
        return random() % 3 == 0 ? static_cast<std::uint16_t>(0x8000 | (random() & 0xFF))
                                 : static_cast<std::uint16_t>(random() % std::uint32_t(d.size() + 1));
      };
      e = {value(), value()};
    }
  };
  std::vector<dictent> first(30), second(30);
  randomDictionary(first);
  randomDictionary(second);
  std::vector<dictent> oneChanged = first;
  oneChanged[29].one ^= 1;
  struct Ask {
    const char* what;
    const std::vector<dictent>* dictionary;
    int entries;
  };
  const Ask asks[] = {{"first", &first, 30},
                      {"the same again", &first, 30},
                      {"another", &second, 30},
                      {"the first again", &first, 30},
                      {"one entry changed", &oneChanged, 30},
                      {"fewer entries", &oneChanged, 12},
                      {"none", &first, 0},
                      {"the first at last", &first, 30}};
  auto cache = std::make_unique<CachedHuffmanLookup>();
  for (const Ask& ask : asks) {
    auto expected = std::make_unique<HuffmanLookup>();
    BuildHuffmanLookup(ask.dictionary->data(), ask.entries, *expected);
    const HuffmanLookup& got = CachedLookup(*cache, ask.dictionary->data(), ask.entries);
    EXPECT_EQ(&got, &cache->lookup) << ask.what;
    EXPECT_EQ(std::memcmp(got.slot, expected->slot, sizeof got.slot), 0) << ask.what;
  }
}

// The reader's undoing of the row differences (sixteen bytes at a time where it can) against the
// writer's making of them: three rows of each length come back as they were.
TEST(RiffRecords, DifferencesUndoneGiveTheRowsBack) {
  std::mt19937 random(16);
  for (long bytes : {1L, 2L, 15L, 16L, 17L, 31L, 32L, 33L, 4001L}) {
    Bytes writerAbove(static_cast<std::size_t>(bytes)), readerAbove(static_cast<std::size_t>(bytes));
    for (int r = 0; r < 3; ++r) {
      Bytes original(static_cast<std::size_t>(bytes));
      for (std::uint8_t& b : original) b = static_cast<std::uint8_t>(random() % 7 == 0 ? random() : 200 + r);
      Bytes row = original;
      DifferenceRow(row.data(), writerAbove.data(), bytes, r == 0);
      UndoDifferences(row.data(), readerAbove.data(), bytes, r == 0);
      ASSERT_EQ(row, original) << bytes << " bytes, row " << r;
    }
  }
}

TEST(RiffCoder, OlderLeavesAndByteOffsetsBecomeEntryNumbers) {
  dictent d[3] = {{4, 8}, {0xFFFF, 0x0041}, {0x8042, 0x8043}};
  ASSERT_TRUE(read_dictionary(nullptr, d, 3));
  EXPECT_EQ(d[0].zero, 0x8041) << "an entry of the older leaf form stands for its leaf";
  EXPECT_EQ(d[0].one, 2);
  EXPECT_EQ(d[2].zero, 0x8042);
  dictent big[1];
  EXPECT_FALSE(read_dictionary(nullptr, big, 512));
}

// Damaged streams: each gives a failing result or nothing, and never a read
// outside the stream's buffers (the sanitizer run watches).
TEST_F(RiffStream, DamagedStreamsAreRefusedWithoutReadingPastTheirData) {
  Plane p;
  p.rows = 2;
  p.width = 64;
  p.resources = {{fourCharCode("ZZZZ"), 1, "", Bytes(10, 1)}};
  Bytes dark(128);
  for (std::size_t i = 0; i < dark.size(); ++i) dark[i] = static_cast<std::uint8_t>((i * 7) % 5);
  const Bytes good = Write(p, {dark});
  const RIFF_Header h = HeaderOf(good);
  const long dictionary = kBase + 64 + 256;
  const long rows = kBase + long(h.chunk[0]);
  ASSERT_EQ(good[std::size_t(rows)], kRecordHuffman);

  struct Damage {
    const char* what;
    void (*apply)(Bytes&, long dictionary, long rows, long resources);
    short result;  // of the first row; 99: ri_open refuses
  };
  const Damage damages[] = {
      {"a dictionary entry leading past the entries",
       [](Bytes& s, long d, long, long) {
         platform::storeBE16(s.data() + d, 4 * 300);
         platform::storeBE16(s.data() + d + 2, 4 * 300);
       },
       kRiffBadRecord},
      {"a dictionary that loops without a leaf",
       [](Bytes& s, long d, long, long) {
         platform::storeBE16(s.data() + d, 0);
         platform::storeBE16(s.data() + d + 2, 0);
       },
       kRiffBadRecord},
      {"a Huffman row that runs out of bits",
       [](Bytes& s, long, long r, long) { platform::storeBE16(s.data() + r + 2, 6); }, kRiffBadRecord},
      {"a run-length packet past the row",
       [](Bytes& s, long, long r, long) {
         const Bytes record{kRecordRunLength, 0, 0, 8, 1, 255, 3, 0};
         std::copy(record.begin(), record.end(), s.begin() + r);
       },
       kRiffBadRecord},
      {"an unknown packet",
       [](Bytes& s, long, long r, long) {
         const Bytes record{kRecordRunLength, 0, 0, 8, 7, 1, 3, 0};
         std::copy(record.begin(), record.end(), s.begin() + r);
       },
       kRiffBadRecord},
      {"an unknown method", [](Bytes& s, long, long r, long) { s[std::size_t(r)] = 9; }, kRiffBadRecord},
      {"a record longer than the limit",
       [](Bytes& s, long, long r, long) { platform::storeBE16(s.data() + r + 2, 200); }, kRiffBadLength},
      {"a dictionary of 600 entries",
       [](Bytes& s, long, long, long) { platform::storeBE16(s.data() + kBase + 34, 600); }, 99},
  };
  for (const Damage& d : damages) {
    Bytes stream = good;
    d.apply(stream, dictionary, rows, kBase + long(h.resources));
    TKVMemoryStream in(stream);
    RIFF_IO_Block* b = ri_open(&in, 256, kBase);
    if (d.result == 99) {
      EXPECT_EQ(b, nullptr) << d.what;
      continue;
    }
    ASSERT_NE(b, nullptr) << d.what;
    ASSERT_TRUE(ri_chunk(b, 0));
    Bytes row(64);
    EXPECT_EQ(ri_scan(b, row.data()), d.result) << d.what;
    ri_close(b);
  }

  // Cut short: the header, the dictionary, a row, a resource's data.
  for (long keep : {kBase + 10, dictionary + 8, rows + 6, long(good.size()) - 6}) {
    Bytes stream(good.begin(), good.begin() + keep);
    TKVMemoryStream in(stream);
    RIFF_IO_Block* b = ri_open(&in, 256, kBase);
    if (!b) continue;
    if (ri_chunk(b, 0)) {
      Bytes row(64);
      while (ri_scan(b, row.data()) == kRiffRowDone) {
      }
    }
    EXPECT_EQ(ri_GetResource(b, fourCharCode("ZZZZ"), 1, nullptr, nullptr), nullptr) << keep;
    ri_close(b);
  }

  // A resource whose data length claims more than the stream holds.
  Bytes stream = good;
  platform::storeBE32(stream.data() + kBase + h.resources + 12, 0x7FFFFFF0);
  platform::storeBE32(stream.data() + kBase + h.resources, 0x7FFFFFF0);
  TKVMemoryStream in(stream);
  RIFF_IO_Block* b = ri_open(&in, 256, kBase);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ri_GetResource(b, fourCharCode("ZZZZ"), 1, nullptr, nullptr), nullptr);
  ri_close(b);
}

}  // namespace

namespace {

// The fuzz target's seed streams, each with the result a reader gets.
TEST_F(RiffStream, TheFuzzSeedStreamsGiveAClearResult) {
  struct Case {
    const char* file;
    bool opens;
    short firstRow, secondRow;
    bool resource;
  };
  const Case cases[] = {
      {"valid-8bit-4x2.riff", true, kRiffRowDone, kRiffRowDone, true},
      {"truncated-in-rows.riff", true, kRiffReadFailed, kRiffReadFailed, false},
      {"looping-dictionary.riff", true, kRiffBadRecord, kRiffBadRecord, true},
      {"oversized-resource.riff", true, kRiffRowDone, kRiffRowDone, false},
      {"run-past-row.riff", true, kRiffBadRecord, kRiffReadFailed, false},
  };
  for (const Case& c : cases) {
    std::ifstream file(SourceDir() + "/fuzz/documents/corpus/riff_stream_fuzz/" + c.file, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << c.file;
    TKVMemoryStream in(bytes);
    RIFF_IO_Block* b = ri_open(&in, 256, 0);
    ASSERT_EQ(b != nullptr, c.opens) << c.file;
    ASSERT_TRUE(ri_chunk(b, 0)) << c.file;
    Bytes row(4);
    EXPECT_EQ(ri_scan(b, row.data()), c.firstRow) << c.file;
    if (c.firstRow == kRiffRowDone) {
      EXPECT_EQ(row, (Bytes{5, 6, 7, 8})) << c.file;
    }
    EXPECT_EQ(ri_scan(b, row.data()), c.secondRow) << c.file;
    char** data = ri_GetResource(b, fourCharCode("ZZZZ"), 1, nullptr, nullptr);
    EXPECT_EQ(data != nullptr, c.resource) << c.file;
    FullDisposeHandle(data);
    ri_close(b);
  }
}

}  // namespace
