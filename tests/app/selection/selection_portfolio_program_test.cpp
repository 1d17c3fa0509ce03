// The Selection Portfolio card of the started program: Window > Selection Portfolio shows it
// with the shipped library's five shapes as thumbnails (compared with a reviewed reference
// picture); the list view shows their names; a click picks one, whose preview the box below the
// list shows. Switching to the view already shown draws nothing anew.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "materials_selectors/PortfolioLists.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/backends/Backend.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionLibraryTokens.h"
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

  // Window > Selection Portfolio in the list view: the list's rectangle and row height.
  void ShowList() {
    ASSERT_EQ(execute_command("MenuWindow|S_H_Selection_Portfolio", CMDParams(0, 0, true)),
              CommandStatus::ran);
    ASSERT_EQ(execute_command("MenuSelectionsPal|List_Selection", CMDParams(0, 0, true)), CommandStatus::ran);
    program.Settle();
    list = selection_buddy_instance();
    ASSERT_NE(list, nullptr);
    listRect = palettes::get_qdraw_rect_object(kSelectionListCategory);
    ASSERT_NE(listRect, nullptr);
    short minimum = 0, rows = 0, first = 0, visible = 0;
    list->GetScrollMetrics(&minimum, &rows, &first, &visible);
    ASSERT_GT(visible, 1);
    rowHeight = (listRect->rect.bottom - listRect->rect.top) / visible;
  }
  // The middle of a row of the list (0 the first shown) on screen.
  platform::Point Row(int row) {
    const platform::Rect content = platform::contentRect(*Card()->palette->window);
    return {content.x + listRect->rect.left + 20,
            content.y + listRect->rect.top + row * rowHeight + rowHeight / 2};
  }
  short FirstRow() {
    short minimum = 0, rows = 0, first = 0, visible = 0;
    list->GetScrollMetrics(&minimum, &rows, &first, &visible);
    return first;
  }
  static Event Mouse(EventType type, platform::Point at) {
    Event e;
    e.type = type;
    e.where = at;
    e.button = 1;
    e.buttons = type == EventType::MouseUp ? 0 : platform::kLeftButton;
    return e;
  }
  // A document window, its page under the pointer's drops.
  canvas* Document() {
    canvas* doc = make_picture(120, 160, "portfolio", 0x00FFFFFF, false);
    EXPECT_NE(doc, nullptr);
    if (!doc) return nullptr;
    EXPECT_TRUE(make_edit_window(doc));
    program.Settle();
    program.clock.advance(2000);
    return doc;
  }

  Program program{1024, 768};
  CSelectionBuddy* list = nullptr;
  palettes::palette_obj* listRect = nullptr;
  int rowHeight = 0;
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

// The square dragged out of the list: let go on the document's page it lands with its middle
// under the pointer, as one undo step; let go on the desktop it places nothing.
TEST_F(SelectionPortfolioProgram, AnItemDraggedOntoThePageLandsWhereItIsLetGo) {
  ShowList();
  canvas* doc = Document();
  ASSERT_NE(doc, nullptr);
  platform::Window* window = doc->edit_area->GetWindow();
  ASSERT_NE(window, nullptr);
  const platform::Rect content = platform::contentRect(*window);
  platform::Screen& screen = program.backend().screen();
  // A desktop point: under no window.
  platform::Point desktop{-1, -1};
  for (int y = 767; y > 0 && desktop.x < 0; y -= 7)
    for (int x = 1023; x > 0; x -= 7)
      if (!screen.windowAt({x, y})) {
        desktop = {x, y};
        break;
      }
  struct Case {
    const char* where;
    platform::Point at;
    bool placed;
  } const cases[] = {
      {"the desktop", desktop, false},
      {"the page", {content.x + content.width / 2 + 7, content.y + content.height / 2 + 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_GE(c.at.x, 0);
    if (c.placed) {
      ASSERT_EQ(screen.windowAt(c.at), window) << "the page is not covered";
    }
    const int frames = countqueue(&doc->undo_list);
    program.Stroke({Mouse(EventType::MouseDown, Row(1)),
                    Mouse(EventType::MouseMoved, {Row(1).x - 40, Row(1).y}),
                    Mouse(EventType::MouseMoved, c.at), Mouse(EventType::MouseUp, c.at)});
    program.Settle();
    program.clock.advance(2000);
    EXPECT_EQ(list->GetSelected(), 2) << "the square was picked";
    if (!c.placed) {
      EXPECT_EQ(countqueue(&doc->friskets), 0);
      EXPECT_EQ(countqueue(&doc->undo_list), frames);
      continue;
    }
    ASSERT_EQ(countqueue(&doc->friskets), 1);
    EXPECT_EQ(countqueue(&doc->undo_list), frames + 1);
    Point local{short(c.at.y - content.y), short(c.at.x - content.x)};
    std::int32_t p[2];
    doc->edit_area->window_point_to_picture_fixed(&local, p);
    const Rect& b = doc->selection_bounds;
    EXPECT_NEAR((b.left + b.right) / 2.0, p[0] / 65536.0, 1.5);
    EXPECT_NEAR((b.top + b.bottom) / 2.0, p[1] / 65536.0, 1.5);
  }
  doc->edit_area->GetDocWindow()->CloseFile(false);
}

// A double click on the square with a view that shows only part of a large canvas: it lands
// where it was stored moved by as far as the view's middle lies from the canvas's, in one undo step.
TEST_F(SelectionPortfolioProgram, ADoubleClickedItemMovesByTheViewsOffsetFromTheCanvasMiddle) {
  ShowList();
  canvas* doc = make_picture(1500, 2000, "portfolio", 0x00FFFFFF, false);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(make_edit_window(doc));
  program.Settle();
  program.clock.advance(2000);
  TsryEditArea* area = doc->edit_area;
  // At actual pixels, scrolled down and to the right of the middle.
  ASSERT_EQ(execute_command("MenuOther|Zoom_to_Actual_Pixels", CMDParams(0, 0, true)), CommandStatus::ran);
  area->move_window(300, 200);
  program.Settle();
  const Rect content = area->GetContentRect();
  Point corners[2] = {{content.top, content.left}, {content.bottom, content.right}};
  std::int32_t a[2], b2[2];
  area->window_point_to_picture_fixed(&corners[0], a);
  area->window_point_to_picture_fixed(&corners[1], b2);
  const double seen[2] = {(a[0] + double(b2[0])) / 2, (a[1] + double(b2[1])) / 2};
  ASSERT_GT(std::abs(seen[0] / 65536.0 - doc->width / 2.0), 50) << "the view shows the canvas's middle";
  program.Click(Row(1));
  program.Click(Row(1));
  program.Settle();
  ASSERT_EQ(countqueue(&doc->friskets), 1);
  EXPECT_EQ(countqueue(&doc->undo_list), 1);
  // Where it was stored, moved by as far as the view's middle lies from the canvas's.
  Bounds stored{};
  ASSERT_TRUE(stored_selection_bounds(stored_selection_id("<str t=17600 i=002>"), &stored));
  const double dx = std::trunc(seen[0] / 65536.0 - doc->width / 2.0);
  const double dy = std::trunc(seen[1] / 65536.0 - doc->height / 2.0);
  const Rect& b = doc->selection_bounds;
  EXPECT_NEAR((b.left + b.right) / 2.0, (stored.min_a + stored.max_a) / 131072.0 + dx, 1.5);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, (stored.min_b + stored.max_b) / 131072.0 + dy, 1.5);
  doc->edit_area->GetDocWindow()->CloseFile(false);
}

// Thirteen items: a click on the down arrow steps once; held, the arrow steps every tick, on to
// the end of the list; the up arrow held brings it back to the top.
TEST_F(SelectionPortfolioProgram, AHeldScrollArrowStepsEveryTick) {
  ShowList();
  canvas* doc = Document();
  ASSERT_NE(doc, nullptr);
  const std::int32_t where[2] = {0, 0};
  ASSERT_TRUE(place_stored_selection(doc, stored_selection_id("<str t=17600 i=002>"), where));
  for (int i = 1; i <= 8; ++i) ASSERT_TRUE(store_selection(doc, "Extra " + std::to_string(i), false));
  program.Settle();
  ASSERT_EQ(list->GetCount(), 13);
  palettes::scroll_bar_object* bar = nullptr;
  for (TQueue* q = Card()->children.Begin(); q != &Card()->children; q = q->next)
    if (auto* o = dynamic_cast<palettes::scroll_bar_object*>(static_cast<palettes::palette_obj*>(q))) bar = o;
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->control, nullptr);
  const int maximum = bar->control->maximum();
  ASSERT_GE(maximum, 3) << "room for more than one step";
  const platform::Rect content = platform::contentRect(*Card()->palette->window);
  auto middle = [&](const platform::Rect& r) {
    return platform::Point{content.x + r.x + r.width / 2, content.y + r.y + r.height / 2};
  };
  auto hold = [&](platform::Point at, int moves) {
    std::vector<Event> events{Mouse(EventType::MouseDown, at)};
    for (int i = 0; i < moves; ++i) events.push_back(Mouse(EventType::MouseMoved, at));
    events.push_back(Mouse(EventType::MouseUp, at));
    program.Stroke(events);
    program.Settle();
    program.clock.advance(2000);
  };
  ASSERT_EQ(FirstRow(), 0);
  // Pressed and released at once: one step.
  const platform::Point down = middle(bar->control->downArrowRect());
  program.Deliver(Mouse(EventType::MouseDown, down));
  program.Deliver(Mouse(EventType::MouseUp, down));
  program.Settle();
  program.clock.advance(2000);
  EXPECT_EQ(FirstRow(), 1) << "a click: one step";
  hold(down, 30);
  EXPECT_EQ(FirstRow(), maximum) << "held, it steps on to the end";
  EXPECT_EQ(bar->control->value(), maximum);
  hold(middle(bar->control->upArrowRect()), 30);
  EXPECT_EQ(FirstRow(), 0) << "and back to the top, where it stays";
  doc->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
