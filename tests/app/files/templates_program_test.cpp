// File ▸ Open Template in the program started in process: the submenu lists the shipped template
// pictures by name, and a chosen one opens as a new untitled document with nothing to save.
#include <gtest/gtest.h>

#include <filesystem>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandBarMenus.h"
#include "app/files/Templates.h"
#include "docwindow/Documents.h"
#include "platform/menus/MenuBar.h"
#include "platform/surfaces/Png.h"
#include "workspace/ContentsManager.h"
#include "workspace/RecentDocuments.h"

namespace {

using namespace inprocess;
using namespace menubar;

// Finds the template submenu in the started program's File menu, points at it as a user would, and
// checks the document that a choice opens. The fixture looks up both menus and the number of the
// item that opens the submenu, and the tests build their pointer positions from these. Menu items
// count from 1 while the list of template paths counts from 0, so item n stands for path n - 1.
// The tolerance is for the screen comparison only; picture pixels must match exactly.
constexpr int kTolerance = 2;

class TemplatesProgram : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests use both menu pointers
  // without checking them. Items count from 1, so an opener of 0 would mean no item.
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    file = GetMenuInfo("MenuBar|File").menu;
    templates = GetMenuInfo(app::kTemplatesMenuKey).menu;
    ASSERT_TRUE(file && templates);
    opener = ItemOf(*file, app::kTemplatesMenuKey);
    ASSERT_GT(opener, 0);
  }

  // Computes the submenu's place from the File menu's layout as dropped and the opener's position
  // in it. No menu has to be open, so a choice can be aimed before tracking starts.
  platform::PopupLayout SubmenuBounds() {
    platform::Backend& backend = *program.context.backend;
    return SubmenuLayout(backend, DroppedLayout(backend, *file), opener, *templates);
  }

  // A screen tall enough for the whole File menu.
  Program program{800, 1000};
  // Borrowed from the program's menus and never freed here.
  platform::Menu* file = nullptr;
  platform::Menu* templates = nullptr;
  short opener = 0;
};

TEST_F(TemplatesProgram, TheSubmenuListsTheShippedTemplatesByName) {
  EXPECT_EQ(platform::submenuIdOf(*file->item(opener)), templates->id());
  EXPECT_EQ(file->item(opener)->text, "Open Template");
  std::vector<std::string> titles;
  for (short i = 1; i <= templates->itemCount(); ++i) titles.push_back(templates->item(i)->text);
  EXPECT_EQ(titles, (std::vector<std::string>{"Grid", "Storyboard", "Sunset", "Thirds"}));
  // A choice finds its file by position, so the titles and the paths must be equal in number.
  ASSERT_EQ(app::template_paths().size(), titles.size());
  for (const std::string& path : app::template_paths())
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;

  platform::Backend& backend = *program.context.backend;
  platform::MenuBarTracking tracking(backend);
  // The pointer goes to the title first and then to the opener, and the shown menus are expected
  // in that order.
  tracking.follow(OnTitle(*file));
  tracking.follow(OnItem(backend, *file, opener));
  ASSERT_EQ(tracking.shownMenus(), (std::vector<short>{file->id(), templates->id()}));
  referencescreens::ExpectLikeReference(program.Screen(), "templates-submenu.png", kTolerance);
}

TEST_F(TemplatesProgram, AChosenTemplateOpensAsANewUntitledDocument) {
  canvas* page = canvas::main_buffer;
  const std::size_t documents = open_documents().size();
  const std::int16_t recent = global_recent_documents.count;
  // Third of Grid, Storyboard, Sunset and Thirds, hence path index 2 below.
  const short sunset = 3;
  // Title, opener and submenu item are queued as one path of the pointer before the program
  // settles.
  QueueChoice(*program.context.backend, {OnTitle(*file), OnItem(*program.context.backend, *file, opener),
                                         ItemPoint(SubmenuBounds(), sunset)});
  program.Settle();
  EXPECT_EQ(platform::menuBarHilite(), 0) << "the menus closed";

  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc, page);
  EXPECT_EQ(open_documents().size(), documents + 1);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(doc->getFileName().ToUTF8().rfind("Untitled-", 0), 0u) << doc->getFileName().ToUTF8();
  EXPECT_EQ(doc->getPathPOSIX().ToUTF8(), ContentsManager::GetInstance().GetUserContentsFolder() + "/");
  EXPECT_FALSE(doc->changed) << "nothing to save";
  EXPECT_EQ(doc->has_been_saved, 0) << "nothing to revert to";
  EXPECT_EQ(global_recent_documents.count, recent) << "a template is not a recent document";

  // The document holds the template's picture.
  std::string error;
  const platform::Surface shipped = platform::readPng(app::template_paths()[sunset - 1], error);
  ASSERT_FALSE(shipped.empty()) << error;
  // The sizes are settled before any pixel is read: the last sample, (479, 359), needs a picture
  // of at least 480 by 360.
  ASSERT_EQ(doc->width, shipped.width());
  ASSERT_EQ(doc->height, shipped.height());
  // GetPixel takes the row first and pixel takes the column first, hence the swapped arguments.
  for (const auto& [x, y] : {std::pair{10, 10}, {330, 235}, {240, 300}, {479, 359}})
    EXPECT_EQ(doc->color_db->GetPixel(y, x) & 0xFFFFFF, shipped.pixel(x, y) & 0xFFFFFF) << x << ", " << y;
}

TEST_F(TemplatesProgram, AnItemOutsideTheListOpensNothing) {
  const std::size_t documents = open_documents().size();
  canvas* current = canvas::main_buffer;
  // Two numbers below the first item and one just past the last, which is 5 with four templates.
  for (short item : {short(0), short(-1), short(app::template_paths().size() + 1)}) {
    SCOPED_TRACE(item);
    EXPECT_FALSE(app::open_template_file_from_menu(item));
    EXPECT_EQ(open_documents().size(), documents);
    EXPECT_EQ(canvas::main_buffer, current);
  }
}

}  // namespace
