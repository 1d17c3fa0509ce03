// The image slicer's export through a pack suite that records what it is asked: each exported
// slice's image under its name and rectangle, then the page; a missing images folder, a name that
// could leave it and a failed image write each stop the export with the alert naming the file and
// no page written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerExport.h"
#include "plugins/TessaryPackSuite.h"
#include "shipped_strings.h"

using namespace ImageSlicer;

namespace {

// One call to the export callback. The rectangle is copied because the callback gets only a
// pointer to it, and the folder is noted because it holds only while the export runs.
struct Written {
  std::string name;
  int type;
  Rect rect;
  std::string folder;
};
struct Recorder {
  std::vector<Written> written;
  std::vector<std::string> alerts;
  int32_t answer_gif = 0;
};
// One recorder outlives every fixture, because the export callback is a plain function with no
// argument through which a test could pass its own. Each test must therefore start from a fresh
// one.
Recorder& rec() {
  static Recorder r;
  return r;
}

int32_t Options(uint8_t, void*) { return 0; }
int32_t Export(cruiser*, unsigned char const* name, uint8_t type, Rect* rect) {
  // The name arrives with its length in the first byte and the characters after it. The call is
  // recorded before the answer is given, so a failed write still counts as one entry.
  rec().written.push_back(
      {std::string(reinterpret_cast<const char*>(name + 1), name[0]), type, *rect, pack_export_folder()});
  // Only a GIF can be made to fail; every other type succeeds whatever answer_gif holds.
  return type == kGifFile ? rec().answer_gif : 0;
}

class SlicerExport : public ::testing::Test {
 protected:
  void SetUp() override {
    rec() = Recorder{};
    // The process id keeps test runs going on at the same time out of each other's folder.
    folder_ = ScratchRoot() / ("jot-slicer-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "img");
    pack_.kdwSetExportOptions = Options;
    pack_.kdwExportPicture = Export;
    host_.pack = &pack_;
    host_.stop_alert = [](short id, std::string const& name) {
      rec().alerts.push_back(std::to_string(id) + " " + name);
    };
    // 40 x 60 at (5, 10) in a 50 x 65 picture, cut at x = 30: two JPEG slices.
    d_.pictureHeight = 50;
    d_.pictureWidth = 65;
    d_.originTop = 5;
    d_.originLeft = 10;
    // In layer coordinates. y = 0 lies on the top edge, so only the column is cut: slice 1 covers
    // x 0 to 29 and slice 2 covers 30 to 59.
    d_.AddPointInTheWeb(30, 0);
    for (int16_t n = 1; n <= 2; ++n) d_.GetSlice(n)->SetSliceFileType(kJpegFile);
    d_.imagesFolder = (folder_ / "img").string();
    d_.htmlFile = (folder_ / "page.html").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  bool Page() const { return std::filesystem::exists(folder_ / "page.html"); }
  ShippedStrings strings_;
  std::filesystem::path folder_;
  KDWTessaryPackSuite pack_{};
  ExportHost host_;
  InstanceData d_{40, 60};
};

TEST_F(SlicerExport, EachSliceIsWrittenIntoTheImagesFolderThenThePage) {
  std::string const before = pack_export_folder();
  ASSERT_EQ(ExportAll(d_, host_), 0);
  ASSERT_EQ(rec().written.size(), 2u);
  EXPECT_EQ(rec().written[0].name, d_.GetSlice(1)->GetFileName());
  EXPECT_EQ(rec().written[0].folder, d_.imagesFolder) << "the pack suite's folder, not the process's";
  Rect const& second = rec().written[1].rect;
  // Slice 2 is {0, 30, 39, 59} in the layer. Adding the origin (5, 10) gives {5, 40, 44, 69}, and
  // the right side is then cut to the picture's width, 65.
  EXPECT_EQ((std::vector<int>{second.top, second.left, second.bottom, second.right}),
            (std::vector<int>{5, 40, 44, 65}))
      << "moved by the layer's origin, held to the picture";
  EXPECT_TRUE(rec().alerts.empty());
  EXPECT_TRUE(Page());
  EXPECT_EQ(pack_export_folder(), before) << "the folder as it was";
}

TEST_F(SlicerExport, AFailureStopsTheExportAndWritesNoPage) {
  struct Case {
    const char* what;
    void (*spoil)(InstanceData&, std::filesystem::path const&);
    // Calls expected to reach the export callback. A bad name in slice 2 still gives 0, so names
    // are checked before slice 1 is written; the failing GIF gives 1, its own call.
    size_t written;
    // Null expects the images folder instead, and "gif" stands for slice 1's generated name with
    // its extension.
    const char* alert;  // the file the alert names, after "15401 "
  } const cases[] = {
      {"no images folder",
       [](InstanceData& d, std::filesystem::path const& f) { d.imagesFolder = (f / "gone").string(); }, 0,
       nullptr},
      {"an empty name",
       [](InstanceData& d, std::filesystem::path const&) {
         d.GetSlice(2)->autoName = false, d.GetSlice(2)->name = "";
       },
       0, ""},
      {"a name up a folder",
       [](InstanceData& d, std::filesystem::path const&) {
         d.GetSlice(2)->autoName = false, d.GetSlice(2)->name = "../x";
       },
       0, "../x"},
      {"a name with a slash",
       [](InstanceData& d, std::filesystem::path const&) {
         d.GetSlice(1)->autoName = false, d.GetSlice(1)->name = "a/b";
       },
       0, "a/b"},
      {"a control character",
       [](InstanceData& d, std::filesystem::path const&) {
         d.GetSlice(1)->autoName = false, d.GetSlice(1)->name = "a\tb";
       },
       0, "a\tb"},
      {"a GIF the host cannot write",
       [](InstanceData& d, std::filesystem::path const&) { d.GetSlice(1)->SetSliceFileType(kGifFile); }, 1,
       "gif"},
  };
  for (Case const& c : cases) {
    rec() = Recorder{};
    // Four characters packed high byte first, as a non-zero error. It is set after the reset,
    // which would put it back to 0.
    rec().answer_gif = int32_t('!') << 24 | int32_t('I') << 16 | int32_t('M') << 8 | 'P';
    InstanceData& d = d_;
    std::string const images = d.imagesFolder;
    c.spoil(d, folder_);
    EXPECT_NE(ExportAll(d, host_), 0) << c.what;
    EXPECT_EQ(rec().written.size(), c.written) << c.what << ": nothing after the failure";
    ASSERT_EQ(rec().alerts.size(), 1u) << c.what;
    // The null test has to come first, since a std::string cannot be built from a null pointer.
    if (c.alert && std::string(c.alert) == "gif")
      EXPECT_EQ(rec().alerts[0], "15401 " + d.GetSlice(1)->GetFileName() + ".gif") << c.what;
    else if (c.alert) EXPECT_EQ(rec().alerts[0], "15401 " + std::string(c.alert)) << c.what;
    else EXPECT_EQ(rec().alerts[0], "15401 " + d.imagesFolder) << c.what;
    EXPECT_FALSE(Page()) << c.what;
    // Mend the fixture for the next case.
    d.imagesFolder = images;
    // The cases share one fixture. autoName goes back on before SetSliceIndex, which leaves the
    // name alone while it is off and so would keep the spoiled one.
    for (int16_t n = 1; n <= 2; ++n) {
      d.GetSlice(n)->autoName = true;
      d.GetSlice(n)->SetSliceIndex(n);
      d.GetSlice(n)->SetSliceFileType(kJpegFile);
    }
  }
}

}  // namespace
