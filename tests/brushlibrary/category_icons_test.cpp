// Category icons: a listed library reads each icon's size from its header, and an icon is decoded
// when first used. What the decode would say still decides: an icon of the wrong size that decodes
// leaves its category out with its alert; one that cannot be read keeps the category, iconless.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ScratchRoot.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "documents/jpeg/JpegFiles.h"

namespace fs = std::filesystem;

namespace {

std::string gApplication, gUser;
std::vector<std::pair<short, std::string>> gAlerts;

// How an icon file is made: `rows` x `columns` pixels, coded plainly or progressively, or damaged.
enum class Coding {
  kBaseline,
  kProgressive,
  kCommentFirst,
  kCutAfterHeader,
  kGarbageBeforeAMarker,
  kCutInItsHeader,
  kNotAJpeg
};

void WriteIcon(const std::string& path, short rows, short columns, Coding coding) {
  fs::create_directories(fs::path(path).parent_path());
  std::ostringstream coded;
  const JpegRowSource source = [&](int r, std::uint32_t* row) {
    for (int c = 0; c < columns; ++c) row[c] = std::uint32_t(0x203040 + r * 0x10000 + c);
    return true;
  };
  ASSERT_EQ(jCompressRows(coded, columns, rows, source, 1.0f, 0.0f, coding == Coding::kProgressive), kJpegOK);
  std::string bytes = coded.str();
  if (coding == Coding::kCommentFirst) {
    // A segment of 3000 bytes between the start marker and the rest, walked over.
    std::string comment = "\xFF\xFE";
    comment += char(3000 >> 8);
    comment += char(3000 & 255);
    comment += std::string(2998, 'c');
    bytes.insert(2, comment);
  } else if (coding == Coding::kCutAfterHeader) {
    // Everything up to the start of the scan, and a little of it.
    const std::size_t scan = bytes.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    bytes.resize(scan + 20);
  } else if (coding == Coding::kGarbageBeforeAMarker) {
    bytes = bytes.substr(0, 2) + std::string(40, '\x55') + bytes.substr(2);
  } else if (coding == Coding::kCutInItsHeader) {
    const std::size_t frame =
        bytes.find("\xFF\xC0") != std::string::npos ? bytes.find("\xFF\xC0") : bytes.find("\xFF\xC2");
    ASSERT_NE(frame, std::string::npos);
    bytes.resize(frame + 4);
  } else if (coding == Coding::kNotAJpeg) {
    bytes = "an icon";
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

class CategoryIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = ScratchRoot() / ("category-icons-" + std::to_string(::getpid()));
    gApplication = (root_ / "app").string();
    gUser = (root_ / "user").string();
    gAlerts.clear();
    brush_disk_hooks().base_folder = [](ContentDomain d) {
      return d == kApplicationDomain ? gApplication : gUser;
    };
    brush_disk_hooks().brushes_folder_name = [] { return std::string("Brushes"); };
    variant_switch_hooks().stop_alert = [](short alert, std::string const& p1, std::string const&,
                                           std::string const&) {
      gAlerts.push_back({alert, p1});
    };
    fs::create_directories(gApplication + "/Brushes/Lib/Pens");
    fs::create_directories(gUser + "/Brushes/Lib");
  }
  void TearDown() override {
    brush_disk_hooks() = saved_disk_;
    variant_switch_hooks() = saved_switch_;
    fs::remove_all(root_);
  }
  std::string Icon() const { return gApplication + "/Brushes/Lib/Pens.jpg"; }

  fs::path root_;
  BrushDiskHooks saved_disk_ = brush_disk_hooks();
  VariantSwitchHooks saved_switch_ = variant_switch_hooks();
};

struct IconCase {
  const char* name;
  short rows, columns;
  Coding coding;
  bool header_reads;  // its size can be read from the header
  bool decodes;       // and the whole picture decodes
};

const IconCase kCases[] = {
    {"of the right size", 30, 30, Coding::kBaseline, true, true},
    {"progressive, of the right size", 30, 30, Coding::kProgressive, true, true},
    {"of the wrong size", 20, 20, Coding::kBaseline, true, true},
    {"progressive, wider than tall", 20, 40, Coding::kProgressive, true, true},
    {"after a long comment", 30, 30, Coding::kCommentFirst, true, true},
    {"of the wrong size, after a long comment", 40, 20, Coding::kCommentFirst, true, true},
    {"of the right size, cut after its header", 30, 30, Coding::kCutAfterHeader, true, false},
    {"of the wrong size, cut after its header", 20, 20, Coding::kCutAfterHeader, true, false},
    // The decoder reads past such bytes with a warning, and then refuses the picture.
    {"with garbage before a marker", 30, 30, Coding::kGarbageBeforeAMarker, false, false},
    {"of the wrong size, with garbage before a marker", 20, 20, Coding::kGarbageBeforeAMarker, false, false},
    {"cut inside its header", 30, 30, Coding::kCutInItsHeader, false, false},
    {"that is no JPEG", 30, 30, Coding::kNotAJpeg, false, false},
};

TEST_F(CategoryIcons, TheHeaderGivesTheSizeTheDecodeGives) {
  for (const IconCase& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteIcon(Icon(), c.rows, c.columns, c.coding);
    short rows = -1, columns = -1;
    EXPECT_EQ(read_JPEG_icon_size(rows, columns, Icon()) == 0, c.header_reads);
    short decodedRows = -1, decodedColumns = -1;
    std::uint32_t* pixels = nullptr;
    EXPECT_EQ(open_JPEG_icon_to_memory(decodedRows, decodedColumns, pixels, Icon(), false) == 0, c.decodes);
    std::free(pixels);
    if (c.header_reads) {
      EXPECT_EQ(rows, c.rows);
      EXPECT_EQ(columns, c.columns);
    }
    if (c.decodes) {
      EXPECT_EQ(decodedRows, rows);
      EXPECT_EQ(decodedColumns, columns);
    }
  }
}

TEST_F(CategoryIcons, AWrongSizedIconThatDecodesLeavesItsCategoryOutAndTheRestAreDecodedAtFirstUse) {
  for (const IconCase& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteIcon(Icon(), c.rows, c.columns, c.coding);
    gAlerts.clear();
    std::vector<SelectorCell> cells;
    ASSERT_TRUE(variant_switch_disk::list_categories("Lib", cells));
    const bool fits = c.rows == 30 && c.columns == 30;
    if (c.decodes && !fits) {
      EXPECT_TRUE(cells.empty());
      EXPECT_EQ(gAlerts, (std::vector<std::pair<short, std::string>>{{kAlertCategoryIconSize, "Pens"}}));
      continue;
    }
    EXPECT_TRUE(gAlerts.empty());
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_TRUE(cells[0].icon.empty()) << "not decoded while listed";
    const std::size_t expected = c.decodes ? 8u + 30 * 30 * 4 : 0u;
    EXPECT_EQ(selector_icon(cells[0]).size(), expected);
    // Read once: the file gone, the icon stays.
    fs::remove(Icon());
    EXPECT_EQ(selector_icon(cells[0]).size(), expected);
    if (c.decodes) {
      short rows = 0, columns = 0;
      std::uint32_t* pixels = nullptr;
      WriteIcon(Icon(), c.rows, c.columns, c.coding);
      ASSERT_EQ(open_JPEG_icon_to_memory(rows, columns, pixels, Icon(), false), 0);
      EXPECT_EQ(std::memcmp(selector_icon(cells[0]).data() + 8, pixels, 30 * 30 * 4), 0)
          << "the decoded pixels";
      std::free(pixels);
    }
  }
}

// A copy of the list read later (the selectors' cells at start-up) gives the bytes the cell's own
// first use gives, and reading it leaves the cell waiting.
TEST_F(CategoryIcons, AnIconReadLaterIsTheOneReadAtOnce) {
  for (const IconCase& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteIcon(Icon(), c.rows, c.columns, c.coding);
    std::vector<SelectorCell> cells;
    ASSERT_TRUE(variant_switch_disk::list_categories("Lib", cells));
    if (cells.empty()) continue;  // of the wrong size and decoding: left out at listing
    // Only an icon whose header says 30 x 30 waits for its first use.
    const bool waits = selector_icon_waits(cells[0]);
    EXPECT_EQ(waits, c.header_reads && c.rows == 30 && c.columns == 30);
    const auto read = selector_icon_reader(cells[0]);
    const std::vector<std::uint8_t> later = read();
    EXPECT_EQ(selector_icon_waits(cells[0]), waits) << "the cell is left as it is";
    EXPECT_EQ(later, selector_icon(cells[0]));
    EXPECT_EQ(later.empty(), !c.decodes);
    // A cell already read gives its copy, the file gone.
    fs::remove(Icon());
    EXPECT_EQ(selector_icon_reader(cells[0])(), later);
  }
}

}  // namespace
