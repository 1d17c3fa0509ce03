// File ▸ Open in the program started in process: the dialog on the screen lists a folder's books
// and pictures and nothing else, and the name typed there with Return opens that book; a picture
// chosen becomes a new page of the open book; a damaged book is said to be so, left as it was and
// not replaced by an empty one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "FileBytes.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "framework/files/FileDialogs.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/dialogs/FileDialogLive.h"
#include "sketchbook/Sketchbook.h"

namespace {

namespace fs = std::filesystem;
namespace fw = Vonti::Tessary::Framework;
using inprocess::Program;
using Vonti::Tessary::Quillard::Sketchbook;

constexpr int kTolerance = 40;  // text antialiasing

std::wstring Wide(const fs::path& path) {
  TKVStringUTF8 s;
  s.FromCPtr(path.c_str());
  return std::wstring(s);
}

std::string BookPath() { return TKVStringUTF8(Sketchbook::getInstance()->getBookPath()).ToUTF8(); }

// A folder of two books (the open book saved under both names, the second left open), a picture,
// a note that is no picture and a damaged book, remembered as where books were opened last.
class OpenBookProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    fs::create_directories(folder);
    ASSERT_TRUE(Sketchbook::getInstance()->saveAs(Wide(folder / "Alpha.scrivelle")));
    ASSERT_TRUE(Sketchbook::getInstance()->saveAs(Wide(folder / "Beta.scrivelle")));
    ASSERT_EQ(BookPath(), (folder / "Beta.scrivelle").string());
    cairo_surface_t* red = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
    ASSERT_EQ(cairo_surface_write_to_png(red, (folder / "Red.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(red);
    std::ofstream(folder / "notes.txt") << "not a picture\n";
    std::ofstream(folder / "Torn.scrivelle", std::ios::binary) << kTorn;
    fw::FileLocationMgr::remember(fw::FileLocationMgr::kSketchbookOpen, folder.string());
    program.Settle();
  }

  // Ctrl+O, then the name typed in the dialog on the screen and Return; the screen once the
  // name is typed.
  platform::Surface TypeInTheDialog(const std::string& name) {
    std::vector<platform::Event> keys;
    for (char c : name) {
      const bool upper = c >= 'A' && c <= 'Z';
      keys.push_back(testevents::Key(upper ? std::uint32_t(c - 'A' + 'a') : std::uint32_t(c),
                                     upper ? platform::kShift : 0, char32_t(c)));
    }
    keys.push_back(testevents::Key(platform::kKeyReturn, 0, U'\r'));
    program.context.dialogs->setAnswersAutomatically(false);
    program.backend().hold(keys);
    program.backend().captureAfter(int(name.size()));
    program.Key('o', platform::kControl);
    program.context.dialogs->setAnswersAutomatically(true);
    return program.backend().captured().clone();
  }

  static constexpr const char* kTorn = "a page torn out, no book\n";
  Program program{800, 600};
  fs::path folder = fs::path(program.home.root()) / "Books";
};

TEST_F(OpenBookProgram, TheDialogListsTheBooksAndPicturesAndTheNameTypedOpensIt) {
  platform::Surface shown = TypeInTheDialog("Alpha.scrivelle");
  ASSERT_FALSE(shown.empty()) << "the dialog showed";
  // The folder's path names the scratch home, new each run: its line is blanked before comparing.
  const platform::Point origin = platform::LiveFileDialogOrigin(800, 600);
  for (int y = origin.y + 12; y < origin.y + 34; ++y)
    for (int x = origin.x + 14; x < origin.x + 330; ++x) shown.setPixel(x, y, 0xFFFFFFFF);
  // The two books, the damaged one and the picture; not the note.
  referencescreens::ExpectLikeReference(shown, "open-dialog-books.png", kTolerance);
  EXPECT_EQ(BookPath(), (folder / "Alpha.scrivelle").string()) << "the book typed is open";
  EXPECT_EQ(fw::FileLocationMgr::get(fw::FileLocationMgr::kSketchbookOpen), folder.string() + "/");
}

TEST_F(OpenBookProgram, WhatTheDialogOffers) {
  platform::DialogAnswer answer = platform::DialogAnswer::hit(platform::kFileDialogCancel);
  program.context.dialogs->script().push(answer);
  EXPECT_EQ(execute_command("MenuFile|Open", CMDParams(0, 0, true)), CommandStatus::ran);
  const platform::DialogRecord* record = program.context.dialogs->recorder().last();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->templateId, platform::kOpenFileDialogId);
  std::vector<std::string> names;
  for (const auto& [item, text] : record->staticTexts)
    if (item >= platform::kFileDialogFirstEntry) names.push_back(text);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Alpha.scrivelle", "Beta.scrivelle", "Red.png", "Torn.scrivelle"}));
  EXPECT_EQ(BookPath(), (folder / "Beta.scrivelle").string()) << "cancelled: the book stays";
}

// A name typed alone is taken in the folder shown, as the dialog on the screen takes it.
TEST_F(OpenBookProgram, APictureChosenBecomesANewPageOfTheOpenBook) {
  const std::size_t pages = Sketchbook::getInstance()->getPageCount();
  canvas* const before = canvas::main_buffer;
  program.context.dialogs->script().push(
      platform::DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, "Red.png"));
  EXPECT_EQ(execute_command("MenuFile|Open", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(BookPath(), (folder / "Beta.scrivelle").string());
  EXPECT_EQ(Sketchbook::getInstance()->getPageCount(), pages + 1);
  EXPECT_NE(canvas::main_buffer, before) << "the new page is the current one";
}

TEST_F(OpenBookProgram, ADamagedBookIsSaidToBeSoAndLeftAsItWas) {
  program.context.dialogs->recorder().clear();
  program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                             .type(platform::kFileDialogPath, "Torn.scrivelle"));
  EXPECT_EQ(execute_command("MenuFile|Open", CMDParams(0, 0, true)), CommandStatus::ran);
  bool said = false;
  for (const platform::DialogRecord& r : program.context.dialogs->recorder().records())
    said = said ||
           r.allStaticText().find("“Torn.scrivelle” cannot be opened: it is damaged") != std::string::npos;
  EXPECT_TRUE(said) << "an alert says why";
  EXPECT_EQ(ReadAll((folder / "Torn.scrivelle").string()), kTorn) << "the file is left as it was";
  EXPECT_FALSE(fs::exists(folder / "Torn.scrivelle.invalid"));
  EXPECT_EQ(BookPath(), (folder / "Beta.scrivelle").string()) << "the open book stays";
}

}  // namespace
