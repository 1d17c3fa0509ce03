// File ▸ Open Recent in the program started in process: the submenu lists what was opened, by its
// file name, once; and a document chosen from it again comes back in front.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/menus/CommandBarMenus.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/opening/ReadFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/RecentDocuments.h"

namespace {

using namespace inprocess;
using namespace menubar;

short ItemTitled(platform::Menu& menu, const std::string& text) {
  for (short i = 1; i <= menu.itemCount(); ++i)
    if (menu.item(i)->text == text) return i;
  return 0;
}

// A small picture file to open, written where the test's data home is.
std::string WritePicture(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 30);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
  cairo_paint(cr);
  cairo_destroy(cr);
  EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
  return path;
}

// The program with a picture file opened after start-up, in front of the start-up page.
class OpenRecentProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    file = GetMenuInfo("MenuBar|File").menu;
    recent = GetMenuInfo("MenuFile|Recent").menu;
    ASSERT_TRUE(file && recent);
    page = canvas::main_buffer;
    ASSERT_NE(page, nullptr);
    picture = WritePicture(program.home.root(), "Red Square.png");
    ASSERT_TRUE(open_file(TKVStringUTF8(picture), false, false, true));
    opened = canvas::main_buffer;
    ASSERT_NE(opened, page);
    program.Settle();
  }

  // File ▸ Open Recent ▸ `title` chosen with the pointer: a press on File, down to Open Recent,
  // across to the entry, released there.
  void Choose(const std::string& title) {
    platform::Backend& backend = *program.context.backend;
    const short opener = ItemOf(*file, "MenuFile|Recent");
    const short entry = ItemTitled(*recent, title);
    ASSERT_GT(opener, 0);
    ASSERT_GT(entry, 0) << title << " is not in the submenu";
    // A submenu opens beside its item, as the menu bar places it.
    const platform::PopupLayout fileLayout = DroppedLayout(backend, *file);
    const platform::PopupLayout recentLayout = SubmenuLayout(backend, fileLayout, opener, *recent);
    QueueChoice(backend, {OnTitle(*file), ItemPoint(fileLayout, opener), ItemPoint(recentLayout, entry)});
    program.Settle();
    EXPECT_EQ(platform::menuBarHilite(), 0) << "the menus closed";
  }

  Program program{800, 600};
  platform::Menu* file = nullptr;
  platform::Menu* recent = nullptr;
  canvas* page = nullptr;
  canvas* opened = nullptr;
  std::string picture;
};

TEST_F(OpenRecentProgram, TheSubmenuListsTheOpenedFileUnderOneOpenRecentItem) {
  const short opener = ItemOf(*file, "MenuFile|Recent");
  ASSERT_GT(opener, 0);
  EXPECT_EQ(platform::submenuIdOf(*file->item(opener)), recent->id());
  int labelled = 0;
  for (short i = 1; i <= file->itemCount(); ++i) labelled += file->item(i)->text == "Open Recent";
  EXPECT_EQ(labelled, 1) << "the submenu's item only";
  EXPECT_EQ(ItemOf(*file, "MenuFile|OpenRecent"), 0);

  ASSERT_GE(global_recent_documents.count, 1);
  EXPECT_EQ(TKVStringUTF8(global_recent_documents.paths[0]).ToUTF8(), picture);
  const short entry = ItemTitled(*recent, "Red Square.png");
  EXPECT_EQ(entry, 1) << "the newest first";
  EXPECT_EQ(command_key_of(recent->item(entry)), "MenuFile|OpenRecent");
  EXPECT_EQ(recent->itemCount(), global_recent_documents.count);
}

TEST_F(OpenRecentProgram, AnOpenDocumentChosenAgainComesBackInFront) {
  make_buffer_active(page);
  program.Settle();
  ASSERT_EQ(canvas::main_buffer, page);
  const std::size_t documents = open_documents().size();

  Choose("Red Square.png");
  EXPECT_EQ(canvas::main_buffer, opened);
  EXPECT_EQ(open_documents().size(), documents) << "not read a second time";
  EXPECT_EQ(current_recent_document, -1);
  EXPECT_EQ(TKVStringUTF8(global_recent_documents.paths[0]).ToUTF8(), picture);
}

TEST_F(OpenRecentProgram, AClosedDocumentChosenAgainOpens) {
  const std::size_t documents = open_documents().size();
  ASSERT_TRUE(opened->edit_area && opened->edit_area->GetDocWindow());
  ASSERT_TRUE(opened->edit_area->GetDocWindow()->CloseFile(false));
  program.Settle();
  ASSERT_EQ(open_documents().size(), documents - 1);

  Choose("Red Square.png");
  ASSERT_EQ(open_documents().size(), documents);
  ASSERT_NE(canvas::main_buffer, nullptr);
  EXPECT_NE(canvas::main_buffer, page);
  EXPECT_EQ(canvas::main_buffer->getFullPathPOSIX().ToUTF8(), picture);
  EXPECT_EQ(canvas::main_buffer->width, 40);
  EXPECT_EQ(canvas::main_buffer->height, 30);
  EXPECT_EQ(current_recent_document, -1);
  EXPECT_EQ(ItemTitled(*recent, "Red Square.png"), 1) << "listed once, still first";
  EXPECT_EQ(ItemTitled(*recent, "Sketchbook 1"), 2);
}

}  // namespace
