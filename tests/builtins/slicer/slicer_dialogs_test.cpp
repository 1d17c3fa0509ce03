// The image slicer's option dialogs run headless from their shipped templates: the GIF options
// and their preview (with the shared colour table when the export uses one), the JPEG levels,
// sliders and preview, and the export settings with their choosers, alerts and Cancel. Each
// dialog is also compared as drawn with a reference image (JOT_WRITE_REFERENCES=1 writes them
// anew; look at them before keeping them).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "builtins/slicer/InstanceData.h"
#include "builtins/slicer/SlicerDialogs.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/JPEGPreviewCtrl.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "plugins/TessaryPackSuite.h"
#include "shipped_strings.h"

using namespace ImageSlicer;

namespace {

// Drives the slicer's three option dialogs with scripted item hits and checks what they do to the
// slices, the export settings and the outside world. The preview controls, the shared colour
// table, the picture export, the alerts and the file choosers are replaced by fakes that write
// into one log, so a case can compare both the calls and their order. The fixture builds a picture
// cut into a GIF slice and a JPEG slice; a case then makes a dialog on it, pushes the hits and
// calls DoModal.
struct Log {
  std::vector<std::string> calls;  // preview and colour table calls, in order
  std::vector<std::string> alerts;
  std::vector<std::string> written;
};
// Plain functions serve as the suite's entries and can capture nothing, so the log is a static
// they can all reach. SetUp empties it.
Log& log() {
  static Log l;
  return l;
}

class FakeGifPreview : public IGIFPreviewCtrl {
 public:
  void SetParams(int16_t depth, bool own, int16_t palette, uint8_t dither, uint8_t transparent, uint8_t matte,
                 float gamma) override {
    // One line for each call: depth, own, palette, the three flags run together, and gamma times
    // ten. "gif 5 0 5 010 20" is depth 5, own 0, palette 5, only transparency on, gamma 2.0.
    log().calls.push_back("gif " + std::to_string(depth) + " " + std::to_string(own) + " " +
                          std::to_string(palette) + " " + std::to_string(dither) +
                          std::to_string(transparent) + std::to_string(matte) + " " +
                          std::to_string(int(gamma * 10)));
  }
  void UpdatePreview() override { log().calls.push_back("update"); }
  bool DoPreviewMouse(platform::Event const&) override {
    log().calls.push_back("mouse");
    return true;
  }
};

class FakeJpegPreview : public IJPEGPreviewCtrl {
 public:
  void SetParams(float quality, float smoothing) override {
    // The added 0.5 rounds to a whole percentage, since a float such as 0.65 may come out just
    // under 65 when multiplied.
    log().calls.push_back("jpeg " + std::to_string(int(quality * 100 + 0.5)) + " " +
                          std::to_string(int(smoothing * 100 + 0.5)));
  }
};

// The new control is handed out through a void pointer. It is cast to its interface first, because
// the receiver can only turn the pointer back into that same type. The item and the width of its
// box are logged to show where the dialog placed it.
int32_t GifCtrl(cruiser*, Rect* r, void*, int item, void** out) {
  log().calls.push_back("gif control " + std::to_string(item) + " " + std::to_string(r->right - r->left));
  *out = static_cast<IGIFPreviewCtrl*>(new FakeGifPreview);
  return 0;
}
int32_t JpegCtrl(cruiser*, Rect*, void*, int item, void** out) {
  log().calls.push_back("jpeg control " + std::to_string(item));
  *out = static_cast<IJPEGPreviewCtrl*>(new FakeJpegPreview);
  return 0;
}
int32_t InitTable() {
  log().calls.push_back("init table");
  return 0;
}
int32_t AddPart(cruiser*, Rect*) {
  log().calls.push_back("add part");
  return 0;
}
int32_t ClearTable() {
  log().calls.push_back("clear table");
  return 0;
}
// Accepts any options without logging them; the cases do not look at this call.
int32_t Options(uint8_t, void*) { return 0; }
int32_t Export(cruiser*, unsigned char const* name, uint8_t, Rect*) {
  // The name is a length byte followed by the characters, so the text starts at name + 1.
  log().written.emplace_back(reinterpret_cast<char const*>(name + 1), name[0]);
  return 0;
}

void FrameBox(platform::Dialog&, cairo_t* cr, platform::Rect box, int, bool) {
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_line_width(cr, 1);
  // The half-pixel offset puts a line one pixel wide on pixel centres, where it is drawn sharp
  // instead of spread over two rows. That keeps the reference pictures stable.
  cairo_rectangle(cr, box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1);
  cairo_stroke(cr);
}

WindowObjectHooks Hooks() {
  WindowObjectHooks h;
  // Loads the dialog from the shipped template. The error text is dropped here, and the cases
  // check the dialog for null instead.
  h.get_center_dialog_no_show = [](platform::DialogHost& host, short id) {
    std::string error;
    return platform::Dialog::load(host, id, error);
  };
  h.frame_titled_box = FrameBox;
  return h;
}

// An answer for one dialog template: the items to hit, in order. Looks can be added to it before
// it is pushed.
platform::DialogAnswer Hits(short dialog, std::vector<int> hits) {
  platform::DialogAnswer a;
  a.templateId = dialog;
  a.hits = std::move(hits);
  return a;
}

// The order of the members matters, since they are built from top to bottom and destroyed in
// reverse: the strings come first, and the backend and the store stand before the host that is
// made from them.
class SlicerDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    log() = Log{};
    // The warning about names beyond ASCII is given once and then remembered, so each case starts
    // with it not yet given.
    ResetHighAsciiWarning();
    ASSERT_GE(store_.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
    // The current host is global; it is kept here and put back in TearDown, before the fixture's
    // own host is destroyed.
    saved_ = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&host_);
    pack_.kdwGetGIFPreviewCtrl = GifCtrl;
    pack_.kdwGetJPEGPreviewCtrl = JpegCtrl;
    pack_.kdwInitGlobalColorTable = InitTable;
    pack_.kdwAddOnePartToPopularity = AddPart;
    pack_.kdwClearGlobalColorTable = ClearTable;
    pack_.kdwSetExportOptions = Options;
    pack_.kdwExportPicture = Export;
    services_.pack = &pack_;
    services_.caution_alert = [](short id, std::string const& p1, std::string const& p2) {
      log().alerts.push_back(std::to_string(id) + " " + p1 + " " + p2);
    };
    services_.stop_alert = [](short id, std::string const& name) {
      log().alerts.push_back(std::to_string(id) + " " + name);
    };
    // 40 x 60, cut at x = 30: a GIF slice and a JPEG slice.
    d_.pictureHeight = 40;
    d_.pictureWidth = 60;
    // One cut makes two slices of 30 x 40, numbered from 1.
    d_.AddPointInTheWeb(30, 0);
    d_.GetSlice(1)->SetSliceFileType(kGifFile);
    d_.GetSlice(2)->SetSliceFileType(kJpegFile);
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(saved_);
    std::error_code ec;
    // Only cases that called Folder have anything to remove. The error code keeps a failed removal
    // from throwing.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path Folder() {
    // The process number keeps test runs at the same time out of each other's folder.
    folder_ = ScratchRoot() / ("jot-slicer-dialogs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    return folder_;
  }
  // Takes the screen once the dialog stands and `after` of its hits have been taken.
  void LookAt(platform::DialogAnswer& a, std::string const& name, std::size_t after = 0) {
    // The look runs later, inside DoModal, so the name is captured by value. `after` counts the
    // hits taken first: with 0 the dialog is seen as it opened.
    a.looks.emplace_back(after, [this, name](platform::Dialog&) {
      // The screen has to be composed first, as the comparison reads its finished surface.
      backend_.screen().compose();
      std::string const reference = TestDataDir() + "/" + name;
      if (std::getenv("JOT_WRITE_REFERENCES")) {
        std::string error;
        EXPECT_TRUE(platform::writePng(backend_.screen().surface(), reference, error)) << error;
        return;
      }
      platform::ImageCompareResult const r =
          platform::compareWithReference(backend_.screen().surface(), reference, {24, ""});
      EXPECT_TRUE(r.same) << name << ": " << r.message;
    });
  }

  ShippedStrings strings_;
  platform::HeadlessBackend backend_{640, 480};
  platform::ResourceStore store_;
  platform::DialogHost host_{backend_, store_};
  platform::DialogHost* saved_ = nullptr;
  ScopedWindowObjectHooks hooks_{Hooks()};
  KDWTessaryPackSuite pack_{};
  SlicerDialogHost services_;
  InstanceData d_{40, 60};
  std::filesystem::path folder_;
};

TEST(SlicerJpegLevels, TheSmallestLevelNotBelowTheQuality) {
  struct Case {
    float q;
    short item;
  } const cases[] = {{0, 6},    {0.25f, 6}, {0.26f, 5}, {0.65f, 5}, {0.66f, 4},
                     {0.8f, 4}, {0.81f, 3}, {1, 3},     {1.01f, 2}};
  for (Case const& c : cases) EXPECT_EQ(QualityFromSlider(c.q), c.item) << c.q;
}

TEST_F(SlicerDialogs, GifOptionsAndTheirPreview) {
  // Each change that affects the picture gives one "gif" line and one "update". Item 18,
  // interlacing, sets option 3 but asks for no new preview, so the second case has four previews
  // for its opening and the three hits before it.
  struct Case {
    char const* what;
    bool global_table;
    std::vector<int> hits;
    int16_t depth;
    std::string bytes;  // options 0 to 3 afterwards
    std::vector<std::string> calls;
  } const cases[] = {
      {"opened and confirmed", false, {1}, 5, "0000", {"gif control 3 29", "gif 5 0 5 000 20", "update"}},
      {"256 colours, dithered, transparent, interlaced",
       false,
       {11, 13, 14, 18, 1},
       9,
       "1101",
       {"gif control 3 29", "gif 5 0 5 000 20", "update", "gif 9 1 5 000 20", "update", "gif 9 1 5 100 20",
        "update", "gif 9 1 5 110 20", "update"}},
      {"the matte toggled twice over",
       false,
       {14, 16, 15, 1},
       5,
       "0100",
       {"gif control 3 29", "gif 5 0 5 000 20", "update", "gif 5 0 5 010 20", "update", "gif 5 0 5 011 20",
        "update", "gif 5 0 5 010 20", "update"}},
      {"a press in the preview goes to it",
       false,
       {3, 1},
       5,
       "0000",
       {"gif control 3 29", "gif 5 0 5 000 20", "update", "mouse"}},
      {"cancelled: the slice keeps its options",
       false,
       {4, 13, 2},
       5,
       "0000",
       {"gif control 3 29", "gif 5 0 5 000 20", "update", "gif 2 0 5 000 20", "update", "gif 2 0 5 100 20",
        "update"}},
      {"the shared table is built for each preview and cleared after it",
       true,
       {1},
       5,
       "0000",
       {"gif control 3 29", "init table", "add part", "gif 5 0 5 000 20", "update", "clear table"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    log() = Log{};
    // The slice is shared by all the cases of the loop, so its type is taken away and given again
    // to get default options.
    d_.GetSlice(1)->SetSliceFileType(kNoImage);  // fresh options
    d_.GetSlice(1)->SetSliceFileType(kGifFile);
    d_.globalColorTable = c.global_table;
    DlgGif dlg(d_, 1, services_);
    ASSERT_NE(dlg.dialog(), nullptr);
    // Before any hit the dialog has to show the slice's defaults.
    EXPECT_EQ(dlg.dialog()->itemValue(7), 1) << "depth code 5";
    EXPECT_EQ(dlg.dialog()->itemValue(12), 1);
    EXPECT_EQ(dlg.dialog()->itemValue(16), 1);
    EXPECT_FALSE(dlg.dialog()->itemEnabled(15)) << "no transparency: no matte";
    host_.script().push(Hits(kGifDialog, c.hits));
    dlg.DoModal(true);
    // Read after the dialog has closed, so for the cancelled case these are the values put back:
    // depth 5 although depth 2 had been previewed.
    GifOptions const& o = *d_.GetSlice(1)->gifOptions;
    EXPECT_EQ(o.depth_code, c.depth);
    std::string bytes;
    for (uint8_t b : o.option) bytes += std::to_string(b);
    EXPECT_EQ(bytes, c.bytes);
    // Compares the order too: with the shared table it must be filled before the preview is drawn
    // and cleared only afterwards.
    EXPECT_EQ(log().calls, c.calls);
    EXPECT_TRUE(host_.script().empty());
  }
}

TEST_F(SlicerDialogs, JpegLevelsSlidersAndPreview) {
  // Items 3 to 6 are the levels from maximum to low, at 1.0, 0.8, 0.65 and 0.25, and each hit
  // brings one preview. Item 9, progressive, brings none.
  struct Case {
    char const* what;
    std::vector<int> hits;
    float quality;
    int32_t progressive;
    // After Cancel the slice has its 0.65 back, but the closed dialog still shows the last radio
    // hit, item 3.
    short checked;  // the level radio checked at the end
    std::vector<std::string> calls;
  } const cases[] = {
      {"opened at 0.65: medium", {1}, 0.65f, 0, 5, {"jpeg control 11", "jpeg 65 0"}},
      {"high, progressive", {4, 9, 1}, 0.8f, 1, 4, {"jpeg control 11", "jpeg 65 0", "jpeg 80 0"}},
      {"maximum then low",
       {3, 6, 1},
       0.25f,
       0,
       6,
       {"jpeg control 11", "jpeg 65 0", "jpeg 100 0", "jpeg 25 0"}},
      {"cancelled", {3, 9, 2}, 0.65f, 0, 3, {"jpeg control 11", "jpeg 65 0", "jpeg 100 0"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    log() = Log{};
    // Gives the slice fresh options, as with the GIF slice above.
    d_.GetSlice(2)->SetSliceFileType(kNoImage);
    d_.GetSlice(2)->SetSliceFileType(kJpegFile);
    DlgJpeg dlg(d_, 2, services_);
    ASSERT_NE(dlg.dialog(), nullptr);
    EXPECT_EQ(dlg.dialog()->itemValue(5), 1);
    host_.script().push(Hits(kJpegDialog, c.hits));
    dlg.DoModal(true);
    JpegOptions const& o = *d_.GetSlice(2)->jpegOptions;
    EXPECT_NEAR(o.quality, c.quality, 1e-4);
    EXPECT_EQ(o.progressive, c.progressive);
    // Goes through all four radios to show that one alone is on.
    for (short item = 3; item <= 6; ++item)
      EXPECT_EQ(dlg.dialog()->itemValue(item), item == c.checked) << item;
    EXPECT_EQ(log().calls, c.calls);
  }
}

TEST_F(SlicerDialogs, ExportSettingsOpeningFollowsTheRollovers) {
  // The number of rollovers decides what is hidden: item 10 needs one and item 11 needs two, while
  // item 9 always shows. JavaScript decides what is enabled, so in the last case all three are
  // visible but greyed.
  struct Case {
    char const* what;
    int16_t rollovers;
    bool javascript;
    bool javascript_after, box_enabled;
    std::vector<short> hidden;  // of items 9 to 11
  } const cases[] = {
      {"no rollovers: JavaScript is turned off", 0, true, false, false, {10, 11}},
      {"one rollover", 1, true, true, true, {11}},
      {"two rollovers, JavaScript off", 2, false, false, true, {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    d_.GetSlice(2)->rollovers = c.rollovers;
    d_.useJavaScript = c.javascript;
    DlgExport dlg(d_, services_);
    ASSERT_NE(dlg.dialog(), nullptr);
    // DoModal has not been called: making the dialog is enough to turn JavaScript off when there
    // are no rollovers.
    EXPECT_EQ(d_.useJavaScript, c.javascript_after);
    EXPECT_EQ(dlg.dialog()->itemEnabled(8), c.box_enabled);
    for (short item = 9; item <= 11; ++item) {
      bool const hidden = std::find(c.hidden.begin(), c.hidden.end(), item) != c.hidden.end();
      EXPECT_EQ(dlg.dialog()->itemHidden(item), hidden) << item;
      EXPECT_EQ(dlg.dialog()->itemEnabled(item), c.javascript_after) << item;
    }
  }
}

TEST_F(SlicerDialogs, ExportSettingsToggledChosenAndCancelled) {
  d_.GetSlice(2)->rollovers = 2;
  d_.htmlFile = "/Site/page.html";
  d_.imagesFolder = "/Site/img/";
  // The choosers answer at once with fixed paths. The accented letter is there to set off the
  // warning about names beyond ASCII.
  services_.save_file = [](std::string const& prompt, std::string const& folder, std::string const& name) {
    log().calls.push_back("save " + prompt + " " + folder + " " + name);
    return std::string("/Sité/index.html");
  };
  services_.choose_folder = [](std::string const& prompt, std::string const& start) {
    log().calls.push_back("folder " + prompt + " " + start);
    return std::string("/Sité/pictures");
  };
  {
    DlgExport dlg(d_, services_);
    // Item 5 toggles upper-case tags, 8 JavaScript, 10 a rollover state and 12 the shared colour
    // table; 4 opens the page chooser, 7 the folder chooser, and 2 cancels.
    host_.script().push(Hits(kExportDialog, {5, 8, 10, 12, 4, 7, 4, 2}));
    EXPECT_FALSE(dlg.DoModal(true));
    // Each chooser opens where the last choice led: once the page is in /Sité/, the folder chooser
    // starts there, and the second save offers the new folder and name.
    std::vector<std::string> const calls = {"save Save the page as: /Site/ page.html",
                                            "folder Choose the folder for the slice images: /Sité/",
                                            "save Save the page as: /Sité/ index.html"};
    EXPECT_EQ(log().calls, calls);
    EXPECT_EQ(log().alerts, std::vector<std::string>{"15408 /Sité/index.html "}) << "warned once";
  }
  // Cancel has to undo every toggle and both paths, not only the last change.
  EXPECT_FALSE(d_.upperCaseTags);
  EXPECT_FALSE(d_.useJavaScript);
  EXPECT_FALSE(d_.globalColorTable);
  EXPECT_EQ(d_.exportState, 0);
  EXPECT_EQ(d_.htmlFile, "/Site/page.html");
  EXPECT_EQ(d_.imagesFolder, "/Site/img/");

  // While the dialog runs the instance follows it.
  log() = Log{};
  DlgExport dlg(d_, services_);
  platform::DialogAnswer a = Hits(kExportDialog, {5, 8, 10, 12, 7, 9, 2});
  bool looked = false;
  // Looks after six hits, with everything set and Cancel still to come. Item 9 was hit after item
  // 10, so the export state is back at 0.
  a.looks.emplace_back(6, [&](platform::Dialog& shown) {
    looked = true;
    EXPECT_TRUE(d_.upperCaseTags);
    EXPECT_TRUE(d_.useJavaScript);
    EXPECT_TRUE(d_.globalColorTable);
    EXPECT_EQ(d_.exportState, 0);
    // The chooser's answer had no slash at the end; the dialog adds it, and shows the path the
    // same way.
    EXPECT_EQ(d_.imagesFolder, "/Sité/pictures/");
    EXPECT_EQ(shown.itemText(6), "/Sité/pictures/");
    EXPECT_EQ(shown.itemValue(9), 1);
    EXPECT_EQ(shown.itemValue(10), 0);
  });
  host_.script().push(a);
  EXPECT_FALSE(dlg.DoModal(true));
  // Without this, the checks inside the look could be skipped unnoticed.
  EXPECT_TRUE(looked);
}

TEST_F(SlicerDialogs, ExportConfirmedWritesTheImagesAndThePageThenCautions) {
  std::filesystem::path const folder = Folder();
  d_.GetSlice(1)->name = "left";
  d_.GetSlice(2)->name = "right";
  d_.GetSlice(2)->rollovers = 1;
  d_.useJavaScript = true;
  // State 1 is the rolled-over one. Only the second slice has a rollover, so one picture is
  // written, named after the slice with "_over" added.
  d_.exportState = 1;
  d_.imagesFolder = folder.string() + "/";
  d_.htmlFile = (folder / "page.html").string();
  std::vector<short> cursors;
  services_.set_cursor = [&](short id) { cursors.push_back(id); };
  DlgExport dlg(d_, services_);
  host_.script().push(Hits(kExportDialog, {1}));
  EXPECT_TRUE(dlg.DoModal(true));
  EXPECT_EQ(log().written, std::vector<std::string>{"right_over"});
  EXPECT_TRUE(std::filesystem::exists(folder / "page.html"));
  EXPECT_EQ(log().alerts, std::vector<std::string>{"15407 Over 2"});
  // The busy cursor comes up for the export and the arrow must be back after it.
  EXPECT_EQ(cursors, (std::vector<short>{kBusyCursor, kArrowCursor}));
}

TEST_F(SlicerDialogs, AnExportThatFailsKeepsTheDialogOpen) {
  std::filesystem::path const folder = Folder();
  d_.GetSlice(1)->name = "left";
  d_.GetSlice(2)->name = "right";
  d_.imagesFolder = folder.string() + "/";
  // The folder "missing" is never made, so the page cannot be written there.
  d_.htmlFile = (folder / "missing" / "page.html").string();
  DlgExport dlg(d_, services_);
  // OK and Cancel stand in one answer: the Cancel can only be taken if the dialog is still open
  // after the failed export.
  host_.script().push(Hits(kExportDialog, {1, 2}));
  EXPECT_FALSE(dlg.DoModal(true)) << "OK refused, then Cancel";
  EXPECT_EQ(log().alerts, std::vector<std::string>{"15401 " + d_.htmlFile});
  EXPECT_TRUE(host_.script().empty());
}

TEST_F(SlicerDialogs, TheDialogsAsDrawn) {
  d_.GetSlice(2)->rollovers = 2;
  d_.useJavaScript = true;
  d_.htmlFile = "/Site/page.html";
  d_.imagesFolder = "/Site/img/";
  {
    DlgGif dlg(d_, 1, services_);
    platform::DialogAnswer a = Hits(kGifDialog, {13, 14, 2});
    // Taken after two hits, so dithering and transparency are on in the picture.
    LookAt(a, "slicer-gif-options.png", 2);
    host_.script().push(a);
    dlg.DoModal(true);
  }
  {
    DlgJpeg dlg(d_, 2, services_);
    platform::DialogAnswer a = Hits(kJpegDialog, {4, 9, 2});
    // Taken before any hit: the picture shows the dialog as it opened, without the high level or
    // progressive.
    LookAt(a, "slicer-jpeg-options.png");
    host_.script().push(a);
    dlg.DoModal(true);
  }
  {
    DlgExport dlg(d_, services_);
    // Every dialog here ends with Cancel, so nothing is exported and the data stays as set above.
    platform::DialogAnswer a = Hits(kExportDialog, {5, 2});
    LookAt(a, "slicer-export.png");
    host_.script().push(a);
    dlg.DoModal(true);
  }
}

}  // namespace
