// Small files that declare far more than they hold, opened as a user opens them: each is refused
// with its message or opens, and what it costs in memory stays within a bound in proportion to
// what it holds, never to what its header declares.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PeakMemory.h"
#include "ScratchRoot.h"
#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/opening/OpenFiles.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v, bool big) {
  if (big) b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
  else b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
}
void Put32(Bytes& b, std::uint32_t v, bool big) {
  if (big) {
    Put16(b, v >> 16, true);
    Put16(b, v & 0xFFFF, true);
  } else {
    Put16(b, v & 0xFFFF, false);
    Put16(b, v >> 16, false);
  }
}

// A little-endian RGB TIFF of one strip whose byte count and rows promise `side` × `side` pixels
// while the file ends after its directory.
Bytes TiffPromising(std::uint32_t side) {
  Bytes b{'I', 'I', 42, 0};
  Put32(b, 8, false);
  struct Entry {
    unsigned tag, type;
    std::uint32_t value;
  };
  Entry const entries[] = {{256, 4, side}, {257, 4, side}, {258, 3, 8},
                           {259, 3, 1},    {262, 3, 2},    {273, 4, 200},
                           {277, 3, 3},    {278, 4, side}, {279, 4, side * side * 3}};
  Put16(b, std::size(entries), false);
  for (Entry const& e : entries) {
    Put16(b, e.tag, false);
    Put16(b, e.type, false);
    Put32(b, 1, false);
    if (e.type == 3) {
      Put16(b, e.value, false);
      Put16(b, 0, false);
    } else {
      Put32(b, e.value, false);
    }
  }
  Put32(b, 0, false);
  b.resize(200, 0);  // a few bytes of the strip
  return b;
}

// A TIFF whose one directory repeats its strip tables `repeats` times over one shared table of
// `strips` offsets.
Bytes TiffOfRepeatedTags(std::uint32_t repeats, std::uint32_t strips) {
  Bytes b{'I', 'I', 42, 0};
  Put32(b, 8, false);
  std::uint32_t const entries = 6 + 2 * repeats;
  std::uint32_t const table = 8 + 2 + 12 * entries + 4;
  Put16(b, entries, false);
  auto entry = [&](unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value) {
    Put16(b, tag, false);
    Put16(b, type, false);
    Put32(b, count, false);
    Put32(b, value, false);
  };
  entry(256, 4, 1, 16);
  entry(257, 4, 1, strips);
  entry(258, 3, 1, 8);
  entry(259, 3, 1, 1);
  entry(262, 3, 1, 1);
  entry(278, 4, 1, 1);
  for (std::uint32_t i = 0; i < repeats; ++i) {
    entry(273, 4, strips, table);
    entry(279, 4, strips, table);
  }
  Put32(b, 0, false);
  for (std::uint32_t i = 0; i < strips; ++i) Put32(b, 16, false);  // every strip the table's own bytes
  return b;
}

// A baseline grey JPEG of `side` × `side` whose entropy data stops after a few bytes: one code of
// one bit for the DC difference 0 and one for the end of block, so every byte is four blocks.
Bytes JpegCutShort(unsigned side) {
  Bytes b{0xFF, 0xD8};
  b.insert(b.end(), {0xFF, 0xDB, 0, 67, 0});
  b.insert(b.end(), 64, 1);
  b.insert(b.end(), {0xFF, 0xC0, 0, 11, 8});
  Put16(b, side, true);
  Put16(b, side, true);
  b.insert(b.end(), {1, 1, 0x11, 0});
  for (std::uint8_t table : {0x00, 0x10}) {  // DC 0, then AC 0
    b.insert(b.end(), {0xFF, 0xC4, 0, 20, table, 1});
    b.insert(b.end(), 15, 0);
    b.push_back(0);
  }
  b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 63, 0});
  b.insert(b.end(), 64, 0);
  return b;
}

// A progressive grey JPEG of `side` × `side` that repeats its first DC scan `scans` times: every
// scan a pass over the picture. With `cutAfter`, the file ends that many bytes into its first scan.
Bytes JpegOfScans(unsigned side, int scans, std::size_t cutAfter = 0) {
  Bytes b{0xFF, 0xD8};
  b.insert(b.end(), {0xFF, 0xDB, 0, 67, 0});
  b.insert(b.end(), 64, 1);
  b.insert(b.end(), {0xFF, 0xC2, 0, 11, 8});
  Put16(b, side, true);
  Put16(b, side, true);
  b.insert(b.end(), {1, 1, 0x11, 0});
  b.insert(b.end(), {0xFF, 0xC4, 0, 20, 0x00, 1});
  b.insert(b.end(), 15, 0);
  b.push_back(0);
  std::size_t const blocks = (side + 7) / 8 * ((side + 7) / 8);
  for (int i = 0; i < scans; ++i) {
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0});
    if (cutAfter) {
      b.insert(b.end(), cutAfter, 0);
      return b;
    }
    b.insert(b.end(), (blocks + 7) / 8, 0);
  }
  b.insert(b.end(), {0xFF, 0xD9});
  return b;
}

std::uint32_t Crc(Bytes const& b, std::size_t from) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < b.size(); ++i) {
    c ^= b[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}
void PngChunk(Bytes& b, char const* type, Bytes const& data) {
  Put32(b, std::uint32_t(data.size()), true);
  std::size_t const start = b.size();
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  Put32(b, Crc(b, start), true);
}

// An RGBA PNG of `side` × `side` whose one IDAT holds the start of a stream of zeros only.
Bytes PngCutShort(std::uint32_t side) {
  Bytes b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  Put32(header, side, true);
  Put32(header, side, true);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PngChunk(b, "IHDR", header);
  // A stored zlib block of 64 zero bytes (row filters 0 and black pixels), no end.
  Bytes data{0x78, 0x01, 0x00, 64, 0, 0xBF, 0xFF};
  data.insert(data.end(), 64, 0);
  PngChunk(b, "IDAT", data);
  return b;
}

// A Photoshop file of `side` × `side` RGB without layers whose merged image is declared raw or
// PackBits and holds a few bytes.
Bytes PsdPromising(std::uint32_t side, unsigned compression) {
  Bytes b{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
  Put32(b, side, true);
  Put32(b, side, true);
  Put16(b, 8, true);
  Put16(b, 3, true);
  Put32(b, 0, true);  // colour mode data
  Put32(b, 0, true);  // image resources
  Put32(b, 0, true);  // layers and masks
  Put16(b, compression, true);
  if (compression == 1)
    for (int i = 0; i < 8; ++i) Put16(b, 0x7FFF, true);  // rows claiming 32 KB each
  b.resize(b.size() + 32, 0x80);
  return b;
}

// A Photoshop file of 64 × 64 whose layer section holds `count` layers of `side` × `side` without
// any channel data.
Bytes PsdOfEmptyLayers(int count, std::uint32_t side) {
  Bytes b{'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3};
  Put32(b, 64, true);
  Put32(b, 64, true);
  Put16(b, 8, true);
  Put16(b, 3, true);
  Put32(b, 0, true);
  Put32(b, 0, true);
  std::uint32_t const record = 16 + 2 + 4 + 4 + 4 + 4 + 12;
  std::uint32_t const info = 2 + std::uint32_t(count) * record;
  Put32(b, 4 + info, true);
  Put32(b, info, true);
  Put16(b, unsigned(count), true);
  for (int i = 0; i < count; ++i) {
    for (std::uint32_t v : {0u, 0u, side, side}) Put32(b, v, true);
    Put16(b, 0, true);  // no channels
    b.insert(b.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0});
    Put32(b, 12, true);
    Put32(b, 0, true);                // no mask
    Put32(b, 0, true);                // no blending ranges
    b.insert(b.end(), {0, 0, 0, 0});  // an empty name, padded
  }
  Put16(b, 0, true);  // the merged image, raw
  b.insert(b.end(), 64 * 64 * 3, 0x80);
  return b;
}

std::vector<short>* g_alerts = nullptr;
std::vector<std::string>* g_messages = nullptr;

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::canonical(ScratchRoot()) / ("jot-hostile-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    g_alerts = &alerts_;
    g_messages = &messages_;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Write(std::string const& name, Bytes const& bytes) {
    std::string const path = (root_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<char const*>(bytes.data()), long(bytes.size()));
    return path;
  }

  fs::path root_;
  std::vector<short> alerts_;
  std::vector<std::string> messages_;
  ScopedHook<void (*)(short)> alert_{picture_hooks().stop_alert, [](short id) { g_alerts->push_back(id); }};
  ScopedHook<short (*)(std::string const&, MessageBoxType)> box_{
      documents_hooks().message_box, [](std::string const& key, MessageBoxType) -> short {
        g_messages->push_back(key);
        return 1;
      }};
};

struct Outcome {
  bool opened = false;
  bool said = false;
};

TEST_F(HostileFiles, DeclaredSizesCostNoMoreThanTheBytesPresent) {
  struct Case {
    char const* name;
    Bytes bytes;
    bool whole = false;  // a file that holds all it declares may open without a word
  };
  // Sides of 9,000 stay under the document limit (81 million pixels), so each reader's own checks
  // are what keeps the cost down; 16,000 is over it.
  Case const cases[] = {
      {"strip.tif", TiffPromising(9000)},
      {"huge.tif", TiffPromising(16000)},
      {"tags.tif", TiffOfRepeatedTags(20000, 65536)},
      {"cut.jpg", JpegCutShort(9000)},
      {"huge.jpg", JpegCutShort(16000)},
      {"scans.jpg", JpegOfScans(256, 5000)},
      // Its coefficients would be made whole before the first scan is read.
      {"cut-progressive.jpg", JpegOfScans(9000, 1, 64)},
      {"cut.png", PngCutShort(9000)},
      {"huge.png", PngCutShort(16000)},
      {"raw.psd", PsdPromising(9000, 0)},
      {"packbits.psd", PsdPromising(9000, 1)},
      {"huge.psd", PsdPromising(16000, 0)},
      {"empty-layers.psd", PsdOfEmptyLayers(200, 16382), true},
      {"many.psd", PsdOfEmptyLayers(32767, 1), true},
  };
  // What any open costs besides the file: the reader's state, a few rows and tiles.
  constexpr std::int64_t kBaseline = 48ll << 20;
  constexpr std::int64_t kPerByte = 1024;
  for (Case const& c : cases) {
    std::string const path = Write(c.name, c.bytes);
    // The open runs in a child process: what it did comes back in a file.
    static std::string target, report;
    target = path;
    report = (root_ / "outcome").string();
    std::int64_t const peak = PeakMemoryOf([] {
      std::vector<short> alerts;
      std::vector<std::string> messages;
      g_alerts = &alerts;
      g_messages = &messages;
      TKVStringUTF8 p;
      p.FromCPtr(target.c_str());
      canvas* doc = nullptr;
      bool const opened = open_and_read_buffer(p, false, false, &doc, nullptr, false, false, false, true);
      if (doc) doc->Dispose();
      std::ofstream(report) << (opened ? "opened" : "refused") << ' ' << alerts.size() + messages.size()
                            << ' ' << (messages.empty() ? std::string("-") : messages.front()) << ' '
                            << (alerts.empty() ? 0 : alerts.front());
    });
    std::string opened;
    std::size_t said = 0;
    std::ifstream(report) >> opened >> said;
    Outcome const outcome{opened == "opened", said > 0};
    ASSERT_GE(peak, 0) << c.name << ": the open ended the process";
    EXPECT_LT(peak, kBaseline + kPerByte * std::int64_t(c.bytes.size()))
        << c.name << " (" << c.bytes.size() << " bytes) took " << (peak >> 20) << " MB";
    // Refused with its message, or opened with word that part of it is missing.
    if (!c.whole) {
      EXPECT_TRUE(outcome.said) << c.name << (outcome.opened ? ": opened" : ": refused") << " without a word";
    }
    std::cout << c.name << ": " << opened << ", " << (peak >> 20) << " MB\n";
  }
}

}  // namespace
