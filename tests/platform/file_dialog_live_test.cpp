// The file dialog on a screen with someone at it: typing a name, clicking and double-clicking in
// the listing, the enclosing-folder button, Cancel, names the dialog refuses, and an extra button
// that finds the file another way.
#include <gtest/gtest.h>

#include <filesystem>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "LiveDialogSteps.h"
#include "ReferenceScreens.h"
#include "base/Clock.h"
#include "platform/dialogs/FileDialogLive.h"
#include "platform/controls/ListView.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/ScreenMetrics.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

class LiveFileDialog : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    host_.setAnswersAutomatically(false);
    folder_ = dir_ / "pictures";
    fs::create_directories(folder_ / "sub");
    for (const char* name : {"a.txt", "b.png", ".hidden.png", "sub/c.png"})
      std::ofstream(folder_ / name) << "x";
  }
  FileDialogRequest openPngs() const {
    FileDialogRequest r;
    r.title = "Open";
    r.folder = folder_.string();
    r.show = [](const std::string& path, bool folder) {
      return folder || fs::path(path).extension() == ".png";
    };
    return r;
  }
  // The screen point of item `item` of the window as it will be placed.
  Point itemAt(int item, int dx = 0, int dy = 0) const {
    const Point o = LiveFileDialogOrigin(640, 480);
    const Rect r = kItemRects[item - 1];
    return {o.x + r.x + r.width / 2 + dx, o.y + r.y + r.height / 2 + dy};
  }
  // The centre of the listing's `row`th row shown (from 1).
  Point rowAt(int row) const {
    const Point o = LiveFileDialogOrigin(640, 480);
    const Rect list = kItemRects[kLiveFileList - 1];
    return {o.x + list.x + 40, o.y + list.y + ListView::kHeaderHeight + (row - 1) * ListView::kRowHeight + 9};
  }
  // The window's items as it lays them out.
  static constexpr Rect kItemRects[] = {
      {360, 324, 84, 24}, {268, 324, 84, 24}, {16, 14, 310, 18},  {334, 10, 110, 24},
      {16, 44, 428, 224}, {16, 284, 48, 18},  {66, 282, 378, 22},
  };
  fs::path folder_;
};

TEST_F(LiveFileDialog, ANameTypedAndReturnChooseAListedFile) {
  type(U"b.png");
  key(kKeyReturn, U'\r');
  EXPECT_EQ(RunLiveFileDialog(host_, openPngs()), (folder_ / "b.png").string());
}

TEST_F(LiveFileDialog, ClicksPickAFileAndDoubleClicksOpenAFolder) {
  // Folders come first: row 1 is "sub/", row 2 "b.png"; the text file and the hidden one are not listed.
  click(rowAt(2));
  key(kKeyReturn, U'\r');
  EXPECT_EQ(RunLiveFileDialog(host_, openPngs()), (folder_ / "b.png").string());

  click(rowAt(1));
  click(rowAt(1));
  click(rowAt(1));
  click(rowAt(1));
  EXPECT_EQ(RunLiveFileDialog(host_, openPngs()), (folder_ / "sub" / "c.png").string());
}

TEST_F(LiveFileDialog, TheEnclosingFolderButtonGoesUp) {
  FileDialogRequest r = openPngs();
  r.folder = (folder_ / "sub").string();
  click(itemAt(kLiveFileUp));
  type(U"b.png");
  key(kKeyReturn, U'\r');
  EXPECT_EQ(RunLiveFileDialog(host_, r), (folder_ / "b.png").string());
}

TEST_F(LiveFileDialog, RefusedNamesBeepAndKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::u32string typed;
  };
  const Case cases[] = {
      {"nothing typed", U""},
      {"a file the filter hides", U"a.txt"},
      {"a hidden file", U".hidden.png"},
      {"a file that is not there", U"gone.png"},
  };
  for (const Case& c : cases) {
    const int beeps = host_.beepCount();
    type(c.typed);
    key(kKeyReturn, U'\r');
    key(kKeyEscape, 27);
    EXPECT_EQ(RunLiveFileDialog(host_, openPngs()), "") << c.name;
    EXPECT_EQ(host_.beepCount(), beeps + 1) << c.name;
  }
}

TEST_F(LiveFileDialog, SavingOffersTheNameAndTakesANewFile) {
  FileDialogRequest r = openPngs();
  r.save = true;
  r.title = "Save";
  r.saveName = "Untitled picture name that runs long";
  r.editName = [](const std::string& name) { return name.substr(0, 8); };
  key(kKeyReturn, U'\r');
  EXPECT_EQ(RunLiveFileDialog(host_, r), (folder_ / "Untitled").string());
  // A typed folder name goes into that folder instead of choosing it.
  key(kKeyBackspace, 8);
  for (int i = 0; i < 8; ++i) key(kKeyBackspace, 8);
  type(U"sub");
  key(kKeyReturn, U'\r');
  type(U"new.png");
  key(kKeyReturn, U'\r');
  EXPECT_EQ(RunLiveFileDialog(host_, r), (folder_ / "sub" / "new.png").string());
}

// Over its window a dialog 300 high stands centred across it, just below its top, and stays on
// the screen of 640 × 480.
TEST(LiveFileDialogPlace, OverAWindowItStandsCentredBelowItsTop) {
  struct Case {
    Rect over;
    Point origin;
  } const cases[] = {
      {{100, 100, 500, 300}, {120, 124}},
      {{400, 60, 500, 300}, {180, 84}},  // kept on the screen at its right
      {{-300, 0, 200, 200}, {0, kMenuBarHeight + 24}},
      {{0, 300, 640, 170}, {90, 180}},  // its foot not below the screen's
  };
  for (const Case& c : cases) {
    const Point o = LiveFileDialogOrigin(c.over, 300, 640, 480);
    EXPECT_EQ(o.x, c.origin.x) << c.over.x << "," << c.over.y;
    EXPECT_EQ(o.y, c.origin.y) << c.over.x << "," << c.over.y;
  }
}

TEST_F(LiveFileDialog, CancelAnswersNothing) {
  click(itemAt(kLiveFileCancel));
  EXPECT_EQ(RunLiveFileDialog(host_, openPngs()), "");
}

// The extra button hands its action the folder shown; a file it gives is the answer, nothing
// leaves the dialog running.
TEST_F(LiveFileDialog, TheExtraButtonChoosesWhatItsActionGives) {
  static std::vector<std::string> asked;
  static std::string given;
  asked.clear();
  FileDialogRequest r = openPngs();
  r.extraButton = "Browse…";
  r.extraAction = [](const std::string& folder) {
    asked.push_back(folder);
    return given;
  };
  const Point o = LiveFileDialogOrigin(640, 480);
  const Point extra{o.x + 16 + 50, o.y + 324 + 12};
  given = (folder_ / "b.png").string();
  click(extra);
  EXPECT_EQ(RunLiveFileDialog(host_, r), given);
  EXPECT_EQ(asked, std::vector<std::string>{folder_.string()});

  given.clear();
  click(extra);
  click(itemAt(kLiveFileCancel));
  EXPECT_EQ(RunLiveFileDialog(host_, r), "");
  EXPECT_EQ(asked.size(), 2u);
}

// The save dialog's format row and custom area, and the open dialog, as they look.
class LiveFileDialogScreens : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    host.setAnswersAutomatically(false);
    folder_ = dir_ / "pictures";
    fs::create_directories(folder_ / "Trips");
    for (const char* name : {"b.jpg", "notes.txt", "scan"}) std::ofstream(folder_ / name) << "x";
  }
  // JPEG or TIFF, the JPEG quality pop-up and the TIFF check box below the listing.
  FileDialogRequest saveRequest() const {
    FileDialogRequest r;
    r.save = true;
    r.title = "Save Image";
    r.folder = folder_.string();
    r.saveName = "Study.jpg";
    r.show = [](const std::string& path, bool folder) {
      return folder || fs::path(path).extension() == ".jpg";
    };
    r.formats = {"JPEG", "TIFF"};
    FileDialogControl quality;
    quality.items = {"Best quality", "Better quality", "Good quality", "Average quality", "Low quality"};
    quality.value = 3;
    quality.left = (kFileDialogCustomWidth - 150) / 2;
    quality.top = 5;
    FileDialogControl alpha;
    alpha.popup = false;
    alpha.title = "Save mask as alpha";
    alpha.value = 1;
    alpha.active = false;
    alpha.left = (kFileDialogCustomWidth - 220) / 2;
    alpha.top = 35;
    alpha.width = 220;
    r.controls = {quality, alpha};
    r.formatChosen = [](int format, const std::string& name, std::vector<FileDialogControl>& controls) {
      controls[0].active = format == 0;
      controls[1].active = format == 1;
      const std::string stem =
          name.size() > 4 && name.compare(name.size() - 4, 4, format ? ".jpg" : ".tif") == 0
              ? name.substr(0, name.size() - 4)
              : name;
      return stem + (format ? ".tif" : ".jpg");
    };
    return r;
  }
  Point contentPoint(int x, int y) const {
    const Point o = LiveFileDialogOrigin(800, 600);
    return {o.x + x, o.y + y};
  }
  void press(EventType type, Point p) {
    Event e;
    e.type = type;
    e.where = p;
    e.button = 1;
    screen_.inject(e);
  }
  // The folder shown lies under the scratch root, which differs from run to run: its text is
  // covered with the dialog's background before the screen is compared.
  void look(const std::string& name) {
    screen_.screen().compose();
    Surface shot = screen_.screen().surface().clone();
    const Point text = contentPoint(16, 14);
    const std::uint32_t background = shot.pixel(text.x - 4, text.y);
    for (int y = text.y; y < text.y + 18; ++y)
      for (int x = text.x; x < text.x + 310; ++x) shot.setPixel(x, y, background);
    referencescreens::ExpectLikeReference(shot, name, 40);
  }

  fs::path folder_;
  HeadlessBackend screen_{800, 600};
  DialogHost host{screen_, store_};
};

TEST_F(LiveFileDialogScreens, TheFormatPopUpChangesTheNameAndWhichControlsAreActive) {
  // Pressed near its left end: the menu opens as wide as its entries.
  const Point format = contentPoint(130 + 30, 316 + 11);
  Steps steps(screen_,
              {
                  [&] {
                    look("save-dialog-jpeg.png");  // JPEG: the quality pop-up active, the check box greyed
                    press(EventType::MouseDown, format);
                  },
                  [&] {
                    look("save-dialog-formats-open.png");
                    const Point tiff{format.x, format.y + kPopupItemHeight};
                    press(EventType::MouseMoved, tiff);
                    press(EventType::MouseUp, tiff);
                  },
                  [&] {
                    look("save-dialog-tiff.png");  // the name's extension changed, the quality pop-up greyed
                    screen_.inject(testevents::Key(kKeyReturn, 0, U'\r'));
                  },
              });
  int saved = -1;
  std::vector<FileDialogControl> left;
  FileDialogRequest r = saveRequest();
  r.accepted = [&](int chosen, const std::vector<FileDialogControl>& controls) {
    saved = chosen;
    left = controls;
  };
  EXPECT_EQ(RunLiveFileDialog(host, r), (folder_ / "Study.tif").string());
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(saved, 1);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_FALSE(left[0].active);
  EXPECT_EQ(left[0].value, 3) << "the greyed pop-up keeps its choice";
  EXPECT_TRUE(left[1].active);
}

TEST_F(LiveFileDialogScreens, TheOpenDialogListsAFileFoundByItsExtension) {
  FileDialogRequest r;
  r.title = "Open";
  r.folder = folder_.string();
  r.show = [](const std::string& path, bool folder) {
    return folder || fs::path(path).extension() == ".jpg";
  };
  Steps steps(screen_, {[&] {
                look("open-dialog-by-extension.png");
                screen_.inject(testevents::Key(kKeyEscape, 0, 27));
              }});
  EXPECT_EQ(RunLiveFileDialog(host, r), "");
  EXPECT_TRUE(steps.done());
}

}  // namespace
}  // namespace platform::testing
