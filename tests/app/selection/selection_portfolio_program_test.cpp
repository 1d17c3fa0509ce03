// The Selection Portfolio card of the started program: Window > Selection Portfolio shows it
// with the shipped library's five shapes as thumbnails (compared with a reviewed reference
// picture); the list view shows their names; a click picks one, whose preview the box below the
// list shows. Switching to the view already shown draws nothing anew.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "materials_selectors/PortfolioLists.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/windows/Frame.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionPortfolio.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 24;

class SelectionPortfolioProgram : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.started) << program.failure; }
  palettes::score_card_object* Card() { return palettes::find_score_card(kSelectionPortfolioCard); }
  void ExpectCardLike(const std::string& reference) {
    program.Screen();
    referencescreens::ExpectLikeReference(Card()->palette->window->surface(), reference, kTolerance);
  }

  Program program{1024, 768};
};

TEST_F(SelectionPortfolioProgram, TheCardListsTheLibraryAndShowsThePickedPreview) {
  EXPECT_EQ(selection_buddy_instance(), nullptr) << "no card yet";
  ASSERT_EQ(execute_command("MenuWindow|S_H_Selection_Portfolio", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_NE(Card(), nullptr);
  ASSERT_NE(Card()->palette, nullptr);
  CSelectionBuddy* list = selection_buddy_instance();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 5) << "the shipped shapes";
  EXPECT_EQ(list->GetMode(), CSelectionBuddy::kGridMode);
  ExpectCardLike("selection-portfolio-thumbnails.png");

  ASSERT_EQ(execute_command("MenuSelectionsPal|List_Selection", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(list->GetMode(), CSelectionBuddy::kRowMode);
  // A click on the second row picks the square.
  const platform::Rect content = platform::contentRect(*Card()->palette->window);
  palettes::palette_obj* rect = palettes::get_qdraw_rect_object(kSelectionListCategory);
  ASSERT_NE(rect, nullptr);
  short rows = 0, minimum = 0, first = 0, visible = 0;
  list->GetScrollMetrics(&minimum, &rows, &first, &visible);
  ASSERT_GT(visible, 1);
  const int rowHeight = (rect->rect.bottom - rect->rect.top) / visible;
  program.Click({content.x + rect->rect.left + 20, content.y + rect->rect.top + rowHeight + rowHeight / 2});
  program.Settle();
  EXPECT_EQ(list->GetSelected(), 2);
  ExpectCardLike("selection-portfolio-list.png");

  const Rect box{0, 0, 32, 32};
  EXPECT_TRUE(draw_selection_preview_into(Card()->palette->window, box)) << "the picked item has a preview";
  EXPECT_EQ(selection_library().cur_path_name, "<str t=17600 i=002>") << "the pick is the current item";

  // A double click on it places it into the document where it was stored, as one undo step.
  canvas* doc = make_picture(120, 160, "portfolio", 0x00FFFFFF, false);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(make_edit_window(doc));
  program.Settle();
  program.clock.advance(2000);
  const platform::Point row{content.x + rect->rect.left + 20,
                            content.y + rect->rect.top + rowHeight + rowHeight / 2};
  program.Click(row);
  program.Click(row);
  program.Settle();
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(doc->selection_bounds.bottom, 100);
  EXPECT_EQ(doc->selection_bounds.right, 100);
  EXPECT_EQ(countqueue(&doc->undo_list), 1);
  doc->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
