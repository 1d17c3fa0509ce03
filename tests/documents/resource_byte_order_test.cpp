// The byte order of the program's own resource records: the type table, the
// rules of every type converting one way and back, the fields the rules name,
// counts read in host order in both directions, counts that claim more than
// the record holds, and the flippers that convert resources as the resource
// store reads and writes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "ScopedFlippers.h"
#include "ScratchRoot.h"
#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "documents/byteorder/ByteSwap.h"
#include "documents/byteorder/ResourceByteOrder.h"

namespace {

using platform::fourCharCode;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Code(const char (&c)[5]) { return fourCharCode(c); }
std::uint32_t CodeOf(const char* c) { return platform::loadBE32(reinterpret_cast<const std::uint8_t*>(c)); }

// Bytes that differ from their neighbours, so that any reversal shows.
Bytes Pattern(std::size_t size) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return b;
}

Bytes Swap(std::uint32_t type, unsigned direction, Bytes b) {
  EXPECT_TRUE(ByteSwapper(direction, static_cast<unsigned long>(type), long(b.size()),
                          reinterpret_cast<char*>(b.data())));
  return b;
}

bool Reversed(const Bytes& before, const Bytes& after, std::size_t at, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    if (after[at + i] != before[at + width - 1 - i]) return false;
  return true;
}
bool Same(const Bytes& before, const Bytes& after, std::size_t at, std::size_t width) {
  return std::equal(before.begin() + long(at), before.begin() + long(at + width), after.begin() + long(at));
}

void PutHost16(Bytes& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
std::uint16_t Host16(const Bytes& b, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

TEST(AppResTypeTable, Holds108CodesThenZeroWithSESPTwice) {
  EXPECT_EQ(gl_AppResType[0], Code("nrct"));
  EXPECT_EQ(gl_AppResType[42], Code("SESP"));
  EXPECT_EQ(gl_AppResType[50], Code("SESP"));
  EXPECT_EQ(gl_AppResType[107], Code("TJPG"));
  EXPECT_EQ(gl_AppResType[108], 0u);
  EXPECT_TRUE(IsAppResType(Code("BMP ")));
  EXPECT_FALSE(IsAppResType(Code("WRAP"))) << "WRAP has a rule but stays out of the table";
  EXPECT_FALSE(IsAppResType(0));
}

TEST(AppResTypeTable, AnIndexConvertsAsItsType) {
  const Bytes record = Pattern(8);
  for (unsigned short index : {0, 6, 42, 50, 107}) {
    Bytes byIndex = record;
    ByteSwapper(1, index, long(byIndex.size()), reinterpret_cast<char*>(byIndex.data()));
    EXPECT_EQ(byIndex, Swap(gl_AppResType[index], 1, record)) << index;
  }
  Bytes past = record;
  EXPECT_TRUE(ByteSwapper(1, static_cast<unsigned short>(108), 8, reinterpret_cast<char*>(past.data())));
  EXPECT_EQ(past, record);
}

// Any record, of any size, converted to file order and back (or the other way)
// is the record it was: no rule converts a byte twice or picks other fields
// on the way back.
TEST(ByteSwapperRules, ConvertingTwiceGivesTheRecordBack) {
  std::mt19937 random(49);
  std::vector<std::uint32_t> types(gl_AppResType, gl_AppResType + kAppResTypeCount);
  types.push_back(Code("WRAP"));
  const std::size_t sizes[] = {0, 1, 2, 3, 7, 8, 33, 34, 60, 108, 516, 998, 1436 + 64, 4400, 6420};
  for (std::uint32_t type : types) {
    for (std::size_t size : sizes) {
      for (int round = 0; round < 3; ++round) {
        Bytes record(size);
        for (auto& b : record) b = static_cast<std::uint8_t>(random());
        // Small counts and kinds at the front now and then, so that the counted paths run.
        if (round == 1 && size >= 4) {
          PutHost16(record, 0, static_cast<std::uint16_t>(random() % 4));
          PutHost16(record, 2, static_cast<std::uint16_t>(random() % 30));
        }
        for (unsigned first : {0u, 1u})
          EXPECT_EQ(Swap(type, 1 - first, Swap(type, first, record)), record)
              << platform::ResTypeToString(type) << " size " << size << " direction " << first;
      }
    }
  }
}

TEST(ByteSwapperRules, ATypeWithoutARuleIsLeftAloneAndSucceeds) {
  const Bytes record = Pattern(40);
  for (std::uint32_t type : {Code("ZZZZ"), Code("PGIN"), Code("TJPG"), std::uint32_t(0)})
    EXPECT_EQ(Swap(type, 0, record), record) << platform::ResTypeToString(type);
  EXPECT_TRUE(ByteSwapper(0, static_cast<unsigned long>(Code("TSRP")), 0, nullptr));
}

// Fields the rules name: each one reversed over its width, its neighbours not.
TEST(ByteSwapperRules, FixedAndWholeRecordFieldsAreWhereTheLayoutsSay) {
  struct Field {
    const char* type;
    std::size_t size, at, width;
    bool converted;
  };
  const Field fields[] = {
      {"TSRP", 708, 0, 2, false},    {"TSRP", 708, 2, 2, true},      {"TSRP", 708, 644, 4, true},
      {"TSRP", 708, 656, 4, true},   {"TSRP", 708, 706, 2, true},    {"TSRP", 708, 652, 4, false},
      {"IPAR", 348, 292, 4, false},  {"IPAR", 348, 296, 4, true},    {"IPAR", 348, 346, 2, true},
      {"GRST", 66, 36, 2, true},     {"GRST", 66, 46, 4, true},      {"GRST", 66, 50, 2, true},
      {"GRST", 66, 62, 4, true},     {"T5LB", 8, 0, 4, true},        {"T5LB", 8, 4, 2, true},
      {"T5LB", 8, 6, 2, true},       {"QZEP", 4400, 4, 12, true},    {"QZEP", 4400, 2350, 2, true},
      {"QZEP", 4400, 4398, 2, true}, {"QZEP", 4400, 1216, 12, true}, {"WEAV", 6420, 6416, 4, true},
      {"SHPF", 62, 20, 4, true},     {"SHPF", 62, 54, 2, true},      {"SHPF", 62, 60, 2, false},
      {"PSTS", 16, 8, 2, true},      {"PSTS", 16, 10, 2, false},     {"PSTS", 16, 12, 4, true},
      {"SLDS", 6, 2, 2, true},       {"SLDS", 6, 4, 2, false},       {"PICT", 12, 8, 2, true},
      {"PICT", 12, 10, 2, false},    {"PPIC", 22, 18, 2, true},      {"PPIC", 22, 20, 2, false},
      {"PCOL", 8, 0, 4, true},       {"PCOL", 8, 4, 4, false},       {"SCKS", 4, 0, 2, true},
      {"SCKS", 4, 2, 2, false},      {"T3BS", 10, 6, 2, true},       {"T3BS", 10, 8, 2, false},
      {"BTST", 10, 4, 4, true},      {"BTST", 10, 8, 2, false},      {"FHUF", 7, 4, 2, true},
      {"FHUF", 7, 6, 1, false},      {"WRAP", 4, 2, 2, true},        {"ARPL", 20, 12, 4, true},
      {"ARPL", 20, 16, 4, false},    {"SCKT", 140, 64, 4, true},     {"SCKT", 140, 132, 4, true},
      {"SCKT", 140, 0, 4, false},    {"LITE", 140, 56, 4, true},     {"LITE", 140, 136, 4, true},
      {"FENC", 32, 18, 2, true},     {"FENC", 32, 16, 2, false},     {"ANNO", 80, 46, 2, true},
      {"ANNO", 80, 48, 2, false},    {"FLOT", 20, 4, 2, false},      {"FLOT", 20, 18, 2, true},
      {"PST2", 14, 0, 2, true},      {"PST2", 14, 10, 4, true},      {"SCDA", 24, 14, 2, true},
      {"SCDA", 24, 20, 4, true},     {"T3BP", 22, 0, 2, false},      {"T3BP", 22, 18, 4, true},
      {"DDSS", 12, 10, 2, true},     {"MASK", 8, 0, 2, false},       {"MASK", 8, 4, 4, true},
  };
  for (const Field& f : fields) {
    Bytes before = Pattern(f.size);
    if (std::string(f.type) == "T3BP") before[0] = 0;  // longs from 14 on
    const Bytes after = Swap(CodeOf(f.type), 0, before);
    if (f.converted) EXPECT_TRUE(Reversed(before, after, f.at, f.width)) << f.type << " at " << f.at;
    else EXPECT_TRUE(Same(before, after, f.at, f.width)) << f.type << " at " << f.at;
  }
}

// Every guide record has its two positions converted, not only the first.
TEST(ByteSwapperRules, EveryGuideIsConvertedOnce) {
  const Bytes before = Pattern(36);
  const Bytes after = Swap(Code("GUID"), 1, before);
  for (std::size_t guide = 0; guide < 3; ++guide) {
    EXPECT_TRUE(Same(before, after, 12 * guide, 2)) << guide;
    EXPECT_TRUE(Reversed(before, after, 12 * guide + 2, 4)) << guide;
    EXPECT_TRUE(Reversed(before, after, 12 * guide + 6, 4)) << guide;
    EXPECT_TRUE(Same(before, after, 12 * guide + 10, 2)) << guide;
  }
}

// A 10 x 10 picture: 400 bytes of pixels are 32-bit, 200 are 16-bit, 100 stay.
TEST(ByteSwapperRules, PicturePixelsTakeTheirWidthFromTheDataThere) {
  struct Case {
    std::size_t pixelBytes, width;
  };
  for (const Case& c : {Case{400, 4}, Case{200, 2}, Case{100, 1}}) {
    Bytes before = Pattern(8 + c.pixelBytes);
    platform::storeBE16(before.data() + 0, 5);  // top, left, bottom, right in file order
    platform::storeBE16(before.data() + 2, 7);
    platform::storeBE16(before.data() + 4, 15);
    platform::storeBE16(before.data() + 6, 17);
    const Bytes after = Swap(Code("T3PC"), 1, before);
    EXPECT_EQ(Host16(after, 4), 15) << "the frame is in host order";
    for (std::size_t at = 8; at < before.size(); at += c.width)
      ASSERT_TRUE(Reversed(before, after, at, c.width)) << c.pixelBytes << " bytes, at " << at;
  }
}

TEST(ByteSwapperRules, PaletteLayoutsConvertOnlyWhatTheirSizeAndCountAllow) {
  const Bytes small = Pattern(33);
  EXPECT_EQ(Swap(Code("PLOC"), 0, small), small) << "33 bytes or less: unchanged";

  // A count of 2 with room for one palette record: the 34-byte header alone.
  Bytes header = Pattern(34 + 482);
  PutHost16(header, 2, 2);
  const Bytes converted = Swap(Code("PLOC"), 0, header);
  EXPECT_TRUE(Reversed(header, converted, 2, 2));
  EXPECT_TRUE(Reversed(header, converted, 32, 2));
  EXPECT_TRUE(std::equal(header.begin() + 34, header.end(), converted.begin() + 34));

  // A count that fits: every palette record, its last word included.
  Bytes fits = Pattern(34 + 2 * 482);
  platform::storeBE16(fits.data() + 2, 2);
  const Bytes read = Swap(Code("PLOC"), 1, fits);
  EXPECT_TRUE(Reversed(fits, read, 34 + 482 + 480, 2));
  EXPECT_TRUE(Reversed(fits, read, 34 + 482 + 18 + 45 * 10, 4));
}

TEST(ByteSwapperRules, StrokesWhoseSizeFitsNeitherLayoutHaveOnlyTheirCountConverted) {
  struct Case {
    std::uint16_t count;
    std::size_t size;
    std::size_t checkAt;  // a long inside the first record
    bool records;
  };
  const Case cases[] = {
      {2, 2 + 64, 30, true},   // two 32-byte records
      {2, 2 + 56, 26, true},   // two 28-byte records
      {3, 2 + 56, 26, false},  // fits neither
  };
  for (const Case& c : cases) {
    Bytes before = Pattern(c.size);
    platform::storeBE16(before.data(), c.count);
    const Bytes after = Swap(Code("STRK"), 1, before);
    EXPECT_EQ(Host16(after, 0), c.count);
    if (c.records) EXPECT_TRUE(Reversed(before, after, c.checkAt, 4)) << c.count << "/" << c.size;
    else EXPECT_TRUE(std::equal(before.begin() + 2, before.end(), after.begin() + 2));
  }
}

// Counts are read in host order whichever way a record goes, and a count that
// claims more records than the size holds converts only those that fit.
TEST(ByteSwapperRules, CountedRecordsReadTheirCountInHostOrderAndStayInsideTheirSize) {
  struct Case {
    const char* type;
    std::size_t countAt, header, stride, probe, probeWidth;
  };
  const Case cases[] = {
      {"QZCM", 0, 2, 46, 4, 4},  // each record: a long at 4
      {"T5RE", 0, 4, 42, 30, 4},
      {"ENCV", 0, 4, 20, 12, 2},
  };
  for (const Case& c : cases) {
    for (unsigned direction : {0u, 1u}) {
      for (std::uint16_t claimed : {2, 9}) {
        const std::size_t size = c.header + 2 * c.stride;
        Bytes buffer = Pattern(size + 16);  // 16 bytes past the record's size
        if (direction == 0) PutHost16(buffer, c.countAt, claimed);
        else platform::storeBE16(buffer.data() + c.countAt, claimed);
        Bytes after = buffer;
        ByteSwapper(direction, static_cast<unsigned long>(CodeOf(c.type)), long(size),
                    reinterpret_cast<char*>(after.data()));
        for (std::size_t k = 0; k < 2; ++k)
          EXPECT_TRUE(Reversed(buffer, after, c.header + k * c.stride + c.probe, c.probeWidth))
              << c.type << " direction " << direction << " record " << k << " of " << claimed;
        EXPECT_TRUE(std::equal(buffer.begin() + long(size), buffer.end(), after.begin() + long(size)))
            << c.type << ": nothing past the size";
      }
    }
  }
}

TEST(ByteSwapperRules, ASeparationGridOfMoreEntriesThanFitConvertsWhatFits) {
  for (std::uint16_t n : {2, 3, 40}) {
    const std::size_t size = 1436 + 8 * 8;  // room for 2 x 2 x 2 entries
    Bytes buffer = Pattern(size + 8);
    platform::storeBE16(buffer.data() + 2, n);
    Bytes after = buffer;
    ByteSwapper(1, static_cast<unsigned long>(Code("QZMX")), long(size),
                reinterpret_cast<char*>(after.data()));
    EXPECT_EQ(Host16(after, 2), n);
    for (std::size_t at = 1436; at < size; at += 2)
      ASSERT_TRUE(Reversed(buffer, after, at, 2)) << n << " " << at;
    EXPECT_TRUE(Same(buffer, after, size, 8)) << n;
  }
}

TEST(ByteSwapperRules, LayerObjectsChooseTheirFieldsByKindInBothDirections) {
  struct Case {
    std::uint16_t kind, sub;
    std::size_t at, width;
  };
  const Case cases[] = {{1, 18, 74, 4}, {1, 8, 84, 4}, {1, 24, 76, 2}, {3, 2, 100, 2}, {0, 0, 92, 2}};
  for (const Case& c : cases) {
    Bytes file = Pattern(102);
    platform::storeBE16(file.data(), c.kind);
    platform::storeBE16(file.data() + 2, c.sub);
    const Bytes host = Swap(Code("POBJ"), 1, file);
    EXPECT_TRUE(Reversed(file, host, c.at, c.width)) << c.kind << "/" << c.sub;
    EXPECT_EQ(Swap(Code("POBJ"), 0, host), file) << c.kind << "/" << c.sub;
  }
}

TEST(ByteSwapHelpers, ArraysLeaveTheirTrailingBytesAlone) {
  Bytes words = Pattern(5), longs = Pattern(7);
  const Bytes w0 = words, l0 = longs;
  ASI_ByteSwapWORDS(words.data(), 5);
  ASI_ByteSwapLONGS(longs.data(), 7);
  EXPECT_TRUE(Reversed(w0, words, 2, 2));
  EXPECT_EQ(words[4], w0[4]);
  EXPECT_TRUE(Reversed(l0, longs, 0, 4));
  EXPECT_TRUE(Same(l0, longs, 4, 3));
  Bytes extended = Pattern(12);
  ASI_ByteSwap881(extended.data());
  EXPECT_TRUE(Reversed(Pattern(12), extended, 0, 12));
  Rect r{};
  const std::uint8_t be[8] = {0, 1, 0, 2, 0xFF, 0xFE, 0x01, 0x00};
  ASI_GetByteSwapRect(be, &r);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.bottom, -2);
  EXPECT_EQ(r.right, 256);
}

// Through the resource store: a record added in host order is written in file
// order, and read back in host order.
TEST(Flippers, TheStoreWritesFileOrderAndFetchesHostOrder) {
  namespace fs = std::filesystem;
  const fs::path folder = ScratchRoot() / ("jot-flippers-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "flip.rsrc").string();
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::uint32_t value = 0x11223344;
  {
    ScopedFlippers flippers;
    ASSERT_EQ(store.CreateFile(path), platform::kResOK);
    const std::int16_t file = store.OpenFile(path);
    ASSERT_GE(file, 0);
    Bytes data(4);
    std::memcpy(data.data(), &value, 4);
    ASSERT_TRUE(store.Add(data, Code("PCOL"), 128));
    ASSERT_EQ(store.CloseFile(file), platform::kResOK);
  }
  {  // without flippers the stored bytes show: big-endian
    const std::int16_t file = store.OpenFile(path);
    ASSERT_GE(file, 0);
    platform::ResourceHandle res = store.GetOne(Code("PCOL"), 128);
    ASSERT_TRUE(res);
    EXPECT_EQ(platform::loadBE32(res->data.data()), value);
    store.CloseFile(file);
  }
  {
    ScopedFlippers flippers;
    const std::int16_t file = store.OpenFile(path);
    ASSERT_GE(file, 0);
    platform::ResourceHandle res = store.GetOne(Code("PCOL"), 128);
    ASSERT_TRUE(res);
    std::uint32_t read;
    std::memcpy(&read, res->data.data(), 4);
    EXPECT_EQ(read, value);
    store.CloseFile(file);
  }
  fs::remove_all(folder);
}

}  // namespace
