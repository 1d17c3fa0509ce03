// The smaller suites: the view centre, file formats and output previews registered by their
// options, the folder numbers this machine does not have, art materials read by rectangle with the
// weave lock, the JPEG options, and exports of the image under a layer (hostile names, GIF and a
// failed write write nothing and say so).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedRestore.h"
#include "ScratchRoot.h"
#include "documents/jpeg/JpegEntry.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture_test_support.h"
#include "plugin_fixture.h"
#include "plugins/ArtMaterialSuite.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/Suites.h"
#include "plugins/TessaryPackSuite.h"
#include "plugins/ViewFormatSuites.h"

using namespace plugintest;

namespace {

// The tests here replace hooks of the shell. The shell_ member saves them when the fixture is
// built and puts them back when it goes, so no test has to undo its changes.
class ViewAndFormats : public ::testing::Test {
 protected:
  void SetUp() override { ResetHost(); }
  void TearDown() override { ResetHost(); }
  ScopedRestore<PluginShellHooks> shell_{plugin_shell_hooks()};
};

TEST_F(ViewAndFormats, TheViewCentreNeedsAView) {
  auto* view = static_cast<AIDocumentViewSuite*>(get_suite("AI Document View Suite", 2));
  ASSERT_NE(view, nullptr);
  // A suite is handed out by name and version together; a higher version than the one served gives
  // null instead of the nearest match.
  EXPECT_EQ(get_suite("AI Document View Suite", 3), nullptr);
  AIFixedPoint p{5, 5};
  // With no hook there is no view to ask, and the call says so with an error code instead of a
  // made-up point.
  plugin_shell_hooks().view_centre = nullptr;
  EXPECT_EQ(view->slots[1](&p, nullptr), kPluginNoDocument);
  plugin_shell_hooks().view_centre = [](int32_t* x, int32_t* y) {
    *x = 30 << 16;
    *y = 92 << 16;
    return true;
  };
  EXPECT_EQ(view->slots[1](&p, nullptr), 0);
  EXPECT_EQ(p.h, 30 << 16);
  // Coordinates are 16.16 fixed point. h passes through unchanged while v is turned over: 92 down
  // becomes 700 up, so the page counts as 792 high.
  EXPECT_EQ(p.v, 700 << 16) << "up from the page's foot";
  static std::vector<std::string> notes;
  notes.clear();
  plugin_shell_hooks().unimplemented_note = [](const char* name, int32_t) { notes.push_back(name); };
  // A slot that is not served still answers 0, so a plug-in carries on, and the function's name
  // goes to the note hook.
  EXPECT_EQ(view->slots[3](&p, nullptr), 0);
  EXPECT_EQ(notes, (std::vector<std::string>{"kdwGetDocumentViewZoom"}));
}

TEST_F(ViewAndFormats, FileFormatsRegisterByTheirOptions) {
  auto* formats = static_cast<AIFileFormatSuite*>(get_suite("AI File Format Suite", 4));
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(get_suite("AI File Format Suite", 5), nullptr);
  EXPECT_NE(get_suite("AI Mac File Format Suite", 2), nullptr);
  // Read together, the cases give the rule: bit 1 registers an acquire entry, bit 2 an export menu
  // entry, and bit 4 turns kPluginAcquireMenu into kPluginAcquire. Bit 4 alone registers nothing,
  // and one call may add two instances.
  struct Case {
    long options;
    std::vector<uint16_t> kinds;
  } const cases[] = {
      {0x3, {kPluginAcquireMenu, kPluginExportMenu}},
      {0x5, {kPluginAcquire}},
      {0x4, {}},
      {0x2, {kPluginExportMenu}},
      {0x7, {kPluginAcquire, kPluginExportMenu}},
  };
  for (Case const& c : cases) {
    // Reset in each round so that the instances looked at below come from this case only.
    ResetHost();
    PlatformAddFileFormatData data{0x54455354};  // 'TEST'
    void* format = reinterpret_cast<void*>(1);
    EXPECT_EQ(formats->kdwAddFileFormat(nullptr, U"Test", &data, c.options, &format), 0);
    EXPECT_EQ(format, reinterpret_cast<void*>(1)) << "the format output is not written";
    std::vector<uint16_t> kinds;
    for (auto const& p : plugin_registry().instances) {
      kinds.push_back(p->kind);
      EXPECT_EQ(p->file_type, 0x54455354u);
      // The sub-kind follows from the kind: 2 for an export entry, 1 for either sort of acquire
      // entry.
      EXPECT_EQ(p->sub_kind, p->kind == kPluginExportMenu ? 2 : 1);
    }
    EXPECT_EQ(kinds, c.kinds) << "options " << c.options;
  }
}

TEST_F(ViewAndFormats, OutputPreviewsAndTheFoldersThatDoNotExist) {
  auto* previews = static_cast<KDWOutputPreviewSuite*>(get_suite("KDW Output Preview", 1));
  ASSERT_NE(previews, nullptr);
  AddOutputPreviewData data{U"Press proof"};
  EXPECT_EQ(previews->kdwAddOutputPreview(nullptr, &data), 0);
  ASSERT_EQ(plugin_registry().plugin_output_previews.size(), 1u);
  EXPECT_EQ(instance_name_utf8(*plugin_registry().plugin_output_previews[0]), "Press proof");
  EXPECT_EQ(plugin_registry().plugin_output_previews[0]->sub_kind, 8);
  // Starts at 99 so that the 0 found afterwards must have been written by the call; the same is
  // done for the directory number.
  long number = 99;
  EXPECT_EQ(previews->kdwGetBaseVRefNum(&number), 0);
  EXPECT_EQ(number, 0);
  number = 99;
  EXPECT_EQ(previews->kdwGetBaseDirID(&number), 0);
  EXPECT_EQ(number, 0);
}

// Each source fills a value from its row and column, so the rows can be read back.
struct Sources {
  // Counters and flag are static because the sources are plain functions without an object; the
  // fixture resets them before each test.
  static inline int weave_starts = 0, weave_ends = 0;
  static inline bool weave_present = true;
  // The row goes in the high half and the column in the low. The cast to uint16_t keeps a negative
  // column from spreading its sign bits over the row.
  static uint32_t Value(short row, short column) { return uint32_t(row) << 16 | uint16_t(column); }
  static void Grain(short row, short column, short count, uint8_t* out) {
    for (short i = 0; i < count; ++i) out[i] = uint8_t(row * 10 + column + i);
  }
  // Takes its output first and the column before the row, unlike the other sources. Clone turns
  // the order round, so both give the same value for the same place.
  static void Ramp(uint32_t* out, short column, short row, short count) {
    for (short i = 0; i < count; ++i) out[i] = Value(row, short(column + i));
  }
  static void Clone(short row, short column, short count, uint32_t* out) { Ramp(out, column, row, count); }
  static void Lum(short, short, short count, uint32_t* out) {
    for (short i = 0; i < count; ++i) out[i] = 0x80;
  }
  // Answers 0 when there is no weave, which is how the suite learns that a request or a lock must
  // fail. The start is counted even then.
  static short Start(Rect const&) {
    ++weave_starts;
    return weave_present ? 1 : 0;
  }
  static void End() { ++weave_ends; }
};

class ArtMaterials : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of the functions matters: grain, ramp, clone, clone luminance, then the start, row
    // reader and end of the weave. The weave borrows Clone as its row reader.
    art_material_sources() = ArtMaterialSources{Sources::Grain, Sources::Ramp,  Sources::Clone, Sources::Lum,
                                                Sources::Start, Sources::Clone, Sources::End};
    Sources::weave_starts = Sources::weave_ends = 0;
    Sources::weave_present = true;
    suite_ = static_cast<KDWArtMaterialSuite*>(get_suite("KDW Art Material Suite", 1));
    ASSERT_NE(suite_, nullptr);
  }
  ScopedRestore<ArtMaterialSources> sources_{art_material_sources()};
  ScopedRestore<PictureState> picture_{picture_state};
  KDWArtMaterialSuite* suite_ = nullptr;
};

TEST_F(ArtMaterials, RequestsAreReadRowByRow) {
  uint8_t grain[6] = {};
  // Top equals bottom, so there are no rows to read; it is refused though the buffer is valid.
  AM1Data zero_height{Rect{10, 10, 10, 50}, grain};
  EXPECT_EQ(suite_->kdwGetPaper(&zero_height), kPluginBadParameter);
  AM1Data no_buffer{Rect{0, 0, 2, 3}, nullptr};
  EXPECT_EQ(suite_->kdwGetPaper(&no_buffer), kPluginBadParameter);
  AM1Data paper{Rect{1, 4, 3, 7}, grain};  // rows 1, 2; columns 4 .. 6
  EXPECT_EQ(suite_->kdwGetPaper(&paper), 0);
  // Row 1 gives 1 * 10 + 4 = 14 to 16 and row 2 gives 24 to 26. Right and bottom are exclusive,
  // and the rows follow each other in the buffer without padding.
  EXPECT_EQ(std::vector<uint8_t>(grain, grain + 6), (std::vector<uint8_t>{14, 15, 16, 24, 25, 26}));

  uint32_t pixels[4] = {};
  AM4Data grad{Rect{5, 8, 7, 10}, pixels};
  EXPECT_EQ(suite_->kdwGetGrad(&grad), 0);
  // The first and the last pixel of a 2 by 2 request are enough to show that neither rows and
  // columns nor the two rows were swapped.
  EXPECT_EQ(pixels[0], Sources::Value(5, 8));
  EXPECT_EQ(pixels[3], Sources::Value(6, 9));

  clone_source = nullptr;
  EXPECT_EQ(suite_->kdwGetClone(&grad), kPluginNoDocument);
  EXPECT_EQ(suite_->kdwGetCloneLum(&grad), kPluginNoDocument);
  canvas* source = picturetest::make_document(4, 4, 0);
  clone_source = source;
  EXPECT_EQ(suite_->kdwGetCloneLum(&grad), 0);
  // Index 2 is the first pixel of the second row, so the request was filled beyond its first row.
  EXPECT_EQ(pixels[2], 0x80u);
  delete source;
}

// Inside a lock the weave is drawn once for the lock, not for each request.
TEST_F(ArtMaterials, TheWeaveLock) {
  EXPECT_EQ(suite_->kdwWeaveUnlock(), kPluginBadParameter) << "no lock";
  Rect empty{3, 3, 3, 9};
  EXPECT_EQ(suite_->kdwWeaveLock(&empty), kPluginBadParameter);
  uint32_t pixels[2] = {};
  AM4Data request{Rect{0, 0, 1, 2}, pixels};
  // Without a lock each request starts and ends the weave itself, which takes both counters to 1.
  EXPECT_EQ(suite_->kdwGetWeave(&request), 0);
  EXPECT_EQ(Sources::weave_starts, 1);
  EXPECT_EQ(Sources::weave_ends, 1);

  Rect area{0, 0, 10, 10};
  // The lock does the second start. The two requests after it add nothing to either counter, and
  // the matching end comes only with the unlock.
  ASSERT_EQ(suite_->kdwWeaveLock(&area), 0);
  EXPECT_TRUE(art_material_weave_locked());
  EXPECT_EQ(suite_->kdwGetWeave(&request), 0);
  EXPECT_EQ(suite_->kdwGetWeave(&request), 0);
  EXPECT_EQ(Sources::weave_starts, 2) << "only the lock started it";
  EXPECT_EQ(Sources::weave_ends, 1);
  EXPECT_EQ(suite_->kdwWeaveUnlock(), 0);
  EXPECT_EQ(Sources::weave_ends, 2);
  EXPECT_FALSE(art_material_weave_locked());

  Sources::weave_present = false;
  // A lock that finds no weave must not count as held; otherwise later requests would read a weave
  // that was never started.
  EXPECT_EQ(suite_->kdwWeaveLock(&area), kPluginNoDocument);
  EXPECT_FALSE(art_material_weave_locked());
  EXPECT_EQ(suite_->kdwGetWeave(&request), kPluginNoDocument);
}

class PackSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    folder_ = ScratchRoot() / ("jot-pack-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    set_pack_export_folder(folder_.string());
    doc_ = picturetest::make_document(300, 300, 0x00336699);
    canvas::main_buffer = doc_;
    // The exports are asked for through this layer, but what they take is the picture below it,
    // here a document of one colour.
    layer_ = picturetest::add(doc_, picturetest::make_layer(0, 0, 10, 10, 0));
    suite_ = static_cast<KDWTessaryPackSuite*>(get_suite("KDW Tessary Pack Suite", 1));
    ASSERT_NE(suite_, nullptr);
  }
  void TearDown() override {
    delete doc_;
    canvas::main_buffer = nullptr;
    // The export folder is a global setting, so it is cleared before the folder itself is deleted.
    set_pack_export_folder("");
    std::filesystem::remove_all(folder_);
  }
  // A directory is listed in no fixed order, so the result is only compared when it is empty or
  // holds a single name.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto const& e : std::filesystem::directory_iterator(folder_))
      out.push_back(e.path().filename().string());
    return out;
  }

  ScopedRestore<PictureState> picture_{picture_state};
  std::filesystem::path folder_;
  canvas* doc_ = nullptr;
  cruiser* layer_ = nullptr;
  KDWTessaryPackSuite* suite_ = nullptr;
};

TEST_F(PackSuite, ExportOptionsByType) {
  PackJPEGOptions o{0.25f, 0.5f, 1};
  EXPECT_EQ(suite_->kdwSetExportOptions(kPackJPEG, &o), 0);
  // Options for GIF are accepted although an export as GIF is not served, and TIFF needs no
  // options at all. Only an unknown type is refused.
  EXPECT_EQ(suite_->kdwSetExportOptions(kPackGIF, &o), 0);
  EXPECT_EQ(suite_->kdwSetExportOptions(kPackTIFF, nullptr), 0);
  EXPECT_EQ(suite_->kdwSetExportOptions(5, &o), kPluginNotImplemented);
  EXPECT_EQ(suite_->kdwGetGIFPreviewCtrl(layer_, nullptr, nullptr, 0, nullptr), kPluginNotImplemented);
  EXPECT_EQ(suite_->kdwInitGlobalColorTable(), 0);
}

// The rectangle counts inclusive: (0, 0, 99, 199) is 100 rows of 200 columns of what lies below.
TEST_F(PackSuite, APartIsThePictureBelowTheLayer) {
  Rect const r{0, 0, 99, 199};
  // A Pascal name: the length byte 4, then the characters. The file extension is not part of it
  // and is added from the type.
  unsigned char const name[] = "\x04part";
  canvas* picture = nullptr;
  ASSERT_EQ(kdwCreatePictureFromFloaterPart(layer_, name, kPackTIFF, &r, &picture), 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->height, 100);
  EXPECT_EQ(picture->width, 200);
  // Row 50, column 150 lies inside the part and holds the document's colour; the top byte is
  // masked off before the comparison.
  EXPECT_EQ(picturetest::get_pixel(picture, PictureLayerType(0), 50, 150) & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(picture->getFileName().ToUTF8(), "part.tif");
  // The picture is handed over to the caller, who has to dispose of it.
  dispose_picture(picture);
  EXPECT_TRUE(Files().empty()) << "made, not written";
}

TEST_F(PackSuite, ExportsWriteOnlyPlainNamesOfServedTypes) {
  // Counted inclusive, this is 10 rows by 10 columns. It is valid, so the refusals below come from
  // the name, the type, the layer or the folder.
  Rect r{0, 0, 9, 9};
  struct Case {
    const char* what;
    std::basic_string<unsigned char> name;
    uint8_t type;
    int32_t result;
  } const cases[] = {
      {"an empty name", Pascal(""), kPackJPEG, kPluginBadParameter},
      {"a folder in the name", Pascal("sub/part"), kPackJPEG, kPluginBadParameter},
      {"a step up", Pascal(".."), kPackJPEG, kPluginBadParameter},
      {"a step up inside", Pascal("../part"), kPackTIFF, kPluginBadParameter},
      {"GIF", Pascal("part"), kPackGIF, kPluginNotImplemented},
      {"an unknown type", Pascal("part"), 9, kPluginNotImplemented},
  };
  for (Case const& c : cases) {
    EXPECT_EQ(suite_->kdwExportPicture(layer_, c.name.c_str(), c.type, &r), c.result) << c.what;
    // Checked after each case and not once at the end, so a stray file is blamed on the case that
    // wrote it.
    EXPECT_TRUE(Files().empty()) << c.what << ": nothing written";
  }
  EXPECT_EQ(suite_->kdwExportPicture(nullptr, Pascal("part").c_str(), kPackJPEG, &r), kPluginBadParameter);
  set_pack_export_folder("");
  EXPECT_EQ(suite_->kdwExportPicture(layer_, Pascal("part").c_str(), kPackJPEG, &r), kPluginBadParameter)
      << "no folder set";
  // A folder that is not there: the write's own failure comes back.
  set_pack_export_folder((folder_ / "missing").string());
  EXPECT_NE(suite_->kdwExportPicture(layer_, Pascal("part").c_str(), kPackTIFF, &r), 0);
  // A failed write must not create the folder either.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
  set_pack_export_folder(folder_.string());
  // The same layer, name, type and rectangle succeed once the folder exists, so the failure just
  // before came from the missing folder alone. The one file listed also shows that no earlier case
  // left anything behind.
  EXPECT_EQ(suite_->kdwExportPicture(layer_, Pascal("part").c_str(), kPackTIFF, &r), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"part.tif"}));
}

}  // namespace
