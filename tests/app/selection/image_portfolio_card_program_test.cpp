// The Image Portfolio card of the started program: Window > Image Portfolio shows it with the
// shipped portfolio's layer and group as thumbnails (compared with a reviewed reference picture);
// the list view shows their names; a click picks one, which becomes the portfolio's current item
// and shows in the box below; a double click places it centred in the document's view, one step
// that Undo takes back.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "app/selection/ImagePortfolio.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials_selectors/ImagePortfolioCard.h"
#include "materials_selectors/PortfolioLists.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/CardLists.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

namespace {

using namespace inprocess;

// Allowance handed to both reference picture comparisons of the card below.
constexpr int kTolerance = 24;

// The program is a member, so gtest starts a fresh one for each test. That is why a test can
// expect that no card exists yet, and why nothing picked or placed in one test reaches the next.
class ImagePortfolioCardProgram : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works on a program that did
  // not start.
  void SetUp() override { ASSERT_TRUE(program.started) << program.failure; }
  palettes::score_card_object* Card() { return palettes::find_score_card(kImagePortfolioCard); }
  // The ASSERT leaves only this helper, not the calling test: after a command that did not run,
  // Settle is skipped and the test goes on. Tests therefore check what the command should have
  // produced before they use it.
  void Run(const char* command) {
    ASSERT_EQ(execute_command(command, CMDParams(0, 0, true)), CommandStatus::ran) << command;
    program.Settle();
  }
  // Compares the surface of the card's own window, not the whole screen, so the picture holds
  // nothing of the other palettes. The result of Screen() is dropped; the call is made before the
  // surface is read.
  void ExpectCardLike(const std::string& reference) {
    program.Screen();
    referencescreens::ExpectLikeReference(Card()->palette->window->surface(), reference, kTolerance);
  }
  // The middle of row `row` (0 the first shown) of the list view, on screen.
  platform::Point Row(int row) {
    // EXPECT with an early return stands in for ASSERT, which cannot be used in a function that
    // returns a value.
    palettes::palette_obj* rect = palettes::get_qdraw_rect_object(kImageListCategory);
    EXPECT_NE(rect, nullptr);
    if (!rect) return {};
    short minimum = 0, rows = 0, first = 0, visible = 0;
    image_list_buddy_instance()->GetScrollMetrics(&minimum, &rows, &first, &visible);
    // The row height is the list's height shared among the visible rows. With a list 120 high and
    // 5 rows visible it is 24, so row 1 has its middle at 24 + 12 = 36 below the list's top. With
    // no visible rows it is 0 and every row falls on the top edge.
    const int height = visible > 0 ? (rect->rect.bottom - rect->rect.top) / visible : 0;
    const platform::Rect content = platform::contentRect(*Card()->palette->window);
    // The list's rectangle counts from the window's content, so the content's screen origin is
    // added to reach the screen point that mouse events carry.
    return {content.x + rect->rect.left + 20, content.y + rect->rect.top + row * height + height / 2};
  }

  static Event Mouse(EventType type, platform::Point at) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    // The held buttons are those after the event: a release reports none, while a press and a move
    // report the left one.
    e.buttons = type == EventType::MouseUp ? 0 : platform::kLeftButton;
    return e;
  }

  Program program{1024, 768};
};

TEST_F(ImagePortfolioCardProgram, TheCardListsThePortfolioAndAClickPicksAFloater) {
  EXPECT_EQ(image_list_buddy_instance(), nullptr) << "no card yet";
  Run("MenuWindow|ShowHide_Image_Portfolio");
  ASSERT_NE(Card(), nullptr);
  ASSERT_NE(Card()->palette, nullptr);
  CImageListBuddy* list = image_list_buddy_instance();
  ASSERT_NE(list, nullptr);
  // Fatal, because the steps below use the second row and the second item.
  ASSERT_EQ(list->GetCount(), 2) << "the shipped layer and group";
  EXPECT_EQ(list->GetMode(), CImageListBuddy::kGridMode);
  EXPECT_EQ(image_thumb_mode_checked(), 1);
  ExpectCardLike("image-portfolio-thumbnails.png");

  // Row() divides the list into full-width rows, so the list view has to be on before anything is
  // clicked through it.
  Run("MenuSelectionsPal|List_Image");
  EXPECT_EQ(list->GetMode(), CImageListBuddy::kRowMode);
  EXPECT_EQ(image_list_mode_checked(), 1);
  program.Click(Row(1));
  program.Settle();
  // Rows on screen count from 0 but items count from 1, so a click on Row(1) selects item 2,
  // provided the list is not scrolled.
  ASSERT_EQ(list->GetSelected(), 2);
  EXPECT_EQ(image_portfolio().cur_floater_name, list->Item(2)->key) << "the pick is the current item";
  EXPECT_FALSE(image_portfolio().cur_item_pointer.null());
  ExpectCardLike("image-portfolio-list.png");
  const Rect box{0, 0, 32, 32};
  EXPECT_TRUE(palettes::draw_list_preview(list, Card()->palette->window, box)) << "the pick has a preview";

  // The same command shows and hides. The card and its window still exist after hiding, so
  // visible() can be asked of them.
  Run("MenuWindow|ShowHide_Image_Portfolio");
  EXPECT_FALSE(Card()->palette->window->visible()) << "the item hides it again";
}

TEST_F(ImagePortfolioCardProgram, ADoubleClickPlacesTheFloaterInTheViewAndUndoTakesItBack) {
  // Height comes before width: the picture is 300 high and 400 wide.
  canvas* doc = make_picture(300, 400, "portfolio", 0x00FFFFFF, false);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(make_edit_window(doc));
  program.Settle();
  program.clock.advance(2000);
  Run("MenuWindow|ShowHide_Image_Portfolio");
  Run("MenuSelectionsPal|List_Image");
  CImageListBuddy* list = image_list_buddy_instance();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->GetCount(), 1);
  // Counted just before the clicks, so the checks below measure only what the double click and its
  // undo change.
  const int layers = countqueue(&doc->members);
  // Both clicks hit the same row, with neither a settle nor a clock step between them, so they
  // count as one double click.
  program.Click(Row(0));
  program.Click(Row(0));
  program.Settle();
  ASSERT_EQ(countqueue(&doc->members), layers + 1) << "the floater landed";
  cruiser* placed = doc->current_layer;
  ASSERT_NE(placed, nullptr);
  // Its middle lies at the view's middle, which shows the whole small picture: the canvas's.
  const Rect& b = placed->bounds;
  // Dividing by 2.0 keeps half pixels. For this picture the middle is at 200 across and 150 down,
  // with 2 pixels allowed either way.
  EXPECT_NEAR((b.left + b.right) / 2.0, doc->width / 2.0, 2.0);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, doc->height / 2.0, 2.0);
  Run("MenuEdit|Undo");
  EXPECT_EQ(countqueue(&doc->members), layers) << "Undo took it back";
  doc->edit_area->GetDocWindow()->CloseFile(false);
}

TEST_F(ImagePortfolioCardProgram, AFloaterDraggedOntoThePageLandsWhereItIsLetGo) {
  canvas* doc = make_picture(300, 400, "portfolio", 0x00FFFFFF, false);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(make_edit_window(doc));
  program.Settle();
  program.clock.advance(2000);
  Run("MenuWindow|ShowHide_Image_Portfolio");
  Run("MenuSelectionsPal|List_Image");
  CImageListBuddy* list = image_list_buddy_instance();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->GetCount(), 1);
  platform::Window* window = doc->edit_area->GetWindow();
  ASSERT_NE(window, nullptr);
  const platform::Rect content = platform::contentRect(*window);
  const platform::Rect frame = window->bounds();
  platform::Screen& screen = program.backend().screen();
  // Stays at -1 when the search finds nothing; the check at the head of each case then fails
  // instead of dragging to a meaningless point.
  platform::Point desktop{-1, -1};
  // Searches from the bottom right pixel of the 1024 by 768 screen in steps of 7 for a point that
  // no window covers. The break leaves only the inner loop; the test on desktop.x ends the outer
  // one.
  for (int y = 767; y > 0 && desktop.x < 0; y -= 7)
    for (int x = 1023; x > 0; x -= 7)
      if (!screen.windowAt({x, y})) {
        desktop = {x, y};
        break;
      }
  // The frame's strip outside the page: its title bar.
  platform::Point title{-1, -1};
  for (int y = frame.y; y < frame.y + frame.height && title.x < 0; ++y)
    for (int x = frame.x; x < frame.x + frame.width; ++x)
      if (screen.windowAt({x, y}) == window && !content.contains({x, y})) {
        title = {x, y};
        break;
      }
  // Another palette's middle.
  platform::Point palette{-1, -1};
  for (platform::Window* w : screen.windowsBackToFront()) {
    const platform::Rect b = platform::contentRect(*w);
    const platform::Point middle{b.x + b.width / 2, b.y + b.height / 2};
    // The middle must belong to the palette itself, so one covered there by another window is
    // passed over. There is no break: the last match, the frontmost, is kept.
    if (w->visible() && w->layer() == platform::WindowLayer::Floating && w != Card()->palette->window &&
        screen.windowAt(middle) == w)
      palette = middle;
  }
  // Three drops that must be refused, then one that must land. The page point is 23 left of and 11
  // below the content's middle, so placing at the drop can be told from centring.
  struct Case {
    const char* where;
    platform::Point at;
    bool placed;
  } const cases[] = {
      {"the desktop", desktop, false},
      {"the title bar", title, false},
      {"another palette", palette, false},
      {"the page", {content.x + content.width / 2 - 23, content.y + content.height / 2 + 11}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // Checking x is enough, since each search sets both coordinates together or leaves both at -1.
    ASSERT_GE(c.at.x, 0);
    const int layers = countqueue(&doc->members);
    const int frames = countqueue(&doc->undo_list);
    // The press picks the row's floater, the first move goes 40 pixels left along the row, and the
    // second reaches the target, where the button is released.
    program.Stroke({Mouse(EventType::MouseDown, Row(0)),
                    Mouse(EventType::MouseMoved, {Row(0).x - 40, Row(0).y}),
                    Mouse(EventType::MouseMoved, c.at), Mouse(EventType::MouseUp, c.at)});
    program.Settle();
    // The next case presses the same row again. Moving the clock on keeps that press from pairing
    // with this one as a double click, which would place a floater by itself.
    program.clock.advance(2000);
    EXPECT_EQ(list->GetSelected(), 1) << "the floater was picked";
    if (!c.placed) {
      // A refused drop must leave no undo step either, or the user would have to undo something
      // that never happened.
      EXPECT_EQ(countqueue(&doc->members), layers);
      EXPECT_EQ(countqueue(&doc->undo_list), frames);
      continue;
    }
    ASSERT_EQ(screen.windowAt(c.at), window) << "the page is not covered";
    ASSERT_EQ(countqueue(&doc->members), layers + 1) << "the floater landed";
    EXPECT_EQ(countqueue(&doc->undo_list), frames + 1);
    // Screen point to window content by subtracting the content's origin, then to picture pixels
    // through the edit area, which accounts for how the view shows the picture.
    const DocPoint under =
        doc->edit_area->window_point_to_picture_point(WinPoint(c.at.x - content.x, c.at.y - content.y));
    const Rect& b = doc->current_layer->bounds;
    // The floater's middle, not its top-left corner, goes where the pointer let go.
    EXPECT_NEAR((b.left + b.right) / 2.0, under.x, 1.5);
    EXPECT_NEAR((b.top + b.bottom) / 2.0, under.y, 1.5);
    // For example, a floater 40 wide centred in the 400 wide picture would have its left edge at
    // (400 - 40) / 2 = 180.
    EXPECT_NE(b.left, (doc->width - (b.right - b.left)) / 2) << "not the view's centre";
  }
  doc->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
