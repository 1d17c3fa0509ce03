// The file dialog on a screen with someone at it: typing a name, clicking and double-clicking in
// the listing, the enclosing-folder button, Cancel, names the dialog refuses, and an extra button
// that finds the file another way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "platform/dialogs/FileDialogLive.h"
#include "platform/controls/ListView.h"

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

}  // namespace
}  // namespace platform::testing
