// Score cards: opening, closing, showing and hiding, the button grid, cursors, clicks on the
// title bar, and the triangles the cards draw.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "EventBuilders.h"
#include "PaletteDrawingFixture.h"
#include "RecordingControl.h"
#include "ScopedRestore.h"
#include "brushlibrary/BrushComposite.h"
#include "kvcore/strings/KVString.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/menus/PopupMenu.h"
#include "platform/surfaces/Surface.h"
#include "strokes/BrushCautionIcon.h"
#include "text_outline/OutlineState.h"

namespace {

using namespace palettes;

// A length-prefixed string: the leading 7 counts the letters that follow and has to be changed
// together with them.
const unsigned char kTitle[] = {7, 'C', 'o', 'l', 'o', 'u', 'r', 's'};
const unsigned char kNoCategory[] = {0};

bool same(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The cards are owned by made_cards; a palette's objects queue only links them. Holding them
// through unique_ptr keeps their addresses fixed when the vector grows, which those links depend
// on.
class ScoreCards : public PaletteDrawingFixture {
 protected:
  // A card of `p` with its title bar at `top`, 200 wide, a body 100 high.
  score_card_object* card(palette* p, short top, short number = 1) {
    // The rectangle is in the order top, left, bottom, right, and a title bar is 17 high: a card
    // at top 17 ends at 34, where the next one would start.
    const Rect bar{top, 0, short(top + 17), 200};
    auto c = std::make_unique<score_card_object>(short(number), kScoreCardType, kClickable, p, &bar, kTitle,
                                                 short(0), kNoCategory);
    c->card_number = number;
    c->open_height = 100;
    // With a null palette the card is in no queue, which is enough for tests that need neither a
    // window nor neighbouring cards.
    if (p) p->objects.PushBack(c.get());
    made_cards.push_back(std::move(c));
    return made_cards.back().get();
  }
  // A click at a content point of the palette, released where it was pressed.
  platform::Event click(palette* p, short h, short v, std::uint16_t modifiers = 0) {
    const platform::Rect content = platform::contentRect(*p->window);
    // The queued events use screen points while hit() takes content points, so both are needed. If
    // the content starts at (30, 10), a click at (8, 8) is pressed and released at (38, 18) on the
    // screen, and where is set back to (8, 8).
    const platform::Point screen{content.x + h, content.y + v};
    platform::Event e = testevents::PressQueuingRelease(backend.events(), screen, screen);
    e.where = {h, v};
    e.modifiers = modifiers;
    return e;
  }
  void TearDown() override {
    // Unlinks the cards before the base TearDown, so that it does not meet them in a palette's
    // queue; made_cards frees them later.
    for (auto& c : made_cards) TQueue::Remove(c.get());
    PaletteDrawingFixture::TearDown();
  }
  std::vector<std::unique_ptr<score_card_object>> made_cards;
};

TEST_F(ScoreCards, AreMadeClosedWithTheirAnchoringAndTitle) {
  auto c = card(nullptr, 0);
  EXPECT_EQ(c->closed, 1);
  // Of the four bits under this mask, 0x800, 0x400 and 0x200 are set and 0x100 is clear.
  EXPECT_EQ(c->flags & 0xF00, 0xE00);
  EXPECT_TRUE(c->flags & kClickable);
  EXPECT_TRUE(same(c->update_rect, c->rect));
  EXPECT_EQ(c->name[0], 7);
}

// Opening adds the body's 100 to what lies below, so the second card goes from 17 to 117. The
// child's top is kept relative to the bar's bottom while the card is closed, so it goes from 5 to
// 5 + 17 = 22. Closing takes both back.
TEST_F(ScoreCards, OpeningMovesLaterCardsAndChildrenAndOpeningTwiceChangesNothing) {
  palette* p = add(10, 30, 200, 300);
  auto first = card(p, 0, 1);
  auto second = card(p, 17, 2);
  RecordingControl child(9);
  child.rect = child.update_rect = {5, 10, 25, 60};  // kept relative to the closed card's bottom
  first->children.PushBack(&child);
  first->open(false);
  EXPECT_EQ(first->closed, 0);
  EXPECT_TRUE(same(first->ro_rect, Rect{17, 0, 117, 200}));
  // While the card is open its update area covers bar and body together, 0 to 117; closed, it is
  // the bar alone.
  EXPECT_TRUE(same(first->update_rect, Rect{0, 0, 117, 200}));
  EXPECT_EQ(second->rect.top, 117);
  EXPECT_EQ(child.rect.top, 22);
  EXPECT_EQ(child.state_number, 0);
  // A second open must be ignored. Applied again, it would push the second card to 217 and the
  // child to 39.
  first->open(false);
  EXPECT_EQ(second->rect.top, 117);
  EXPECT_EQ(child.rect.top, 22);
  first->close(false);
  first->close(false);
  EXPECT_EQ(second->rect.top, 17);
  EXPECT_EQ(child.rect.top, 5);
  // In state_number, 0 is a shown control and 1 a hidden one, so closing the card has hidden its
  // child.
  EXPECT_EQ(child.state_number, 1);
  EXPECT_TRUE(same(first->update_rect, first->rect));
  // The child lives on the stack and must leave the card's queue before it goes out of scope,
  // because the card outlives this function.
  TQueue::Remove(&child);
}

// The child of a closed card holds an offset and not a place, so moving the card must leave it
// alone. Opening adds the bar's bottom at that moment, 17 + 40 = 57, which puts the child at 62.
// Moving it as well would count the 40 twice.
TEST_F(ScoreCards, AClosedCardMovedThenOpenedShowsItsChildrenAtTheNewPlace) {
  palette* p = add(10, 30, 200, 300);
  auto c = card(p, 0);
  RecordingControl child(9);
  child.rect = child.update_rect = {5, 10, 25, 60};
  c->children.PushBack(&child);
  c->translate(0, 40);  // a closed card does not move its children
  EXPECT_EQ(child.rect.top, 5);
  c->open(false);
  EXPECT_EQ(child.rect.top, 5 + 57);
  TQueue::Remove(&child);
}

TEST_F(ScoreCards, HidingAndShowingReachTheChildrenButNotThoseThatStayPut) {
  palette* p = add(10, 30, 200, 300);
  auto c = card(p, 0);
  RecordingControl shown(1), fixed(2);
  // A state_number of -1 marks a control that stays as it is: hiding the card must not overwrite
  // it, or the following Show would turn it into an ordinary shown control.
  fixed.state_number = -1;
  c->children.PushBack(&shown);
  c->children.PushBack(&fixed);
  c->Hide(false);
  EXPECT_FALSE(c->Visible());
  EXPECT_EQ(shown.state_number, 1);
  EXPECT_EQ(fixed.state_number, -1);
  c->Show(false);
  EXPECT_TRUE(c->Visible());
  EXPECT_EQ(shown.state_number, 0) << "children show even while the card is closed";
  TQueue::Remove(&shown);
  TQueue::Remove(&fixed);
}

// A card has no value of its own: both setters accept a number and drop it, and the getters go on
// answering 0.
TEST_F(ScoreCards, SettingAValueOnlyRedrawsTheCard) {
  auto c = card(nullptr, 0);
  c->SetShort(5, false);
  c->SetFixed(0x50000, false);
  EXPECT_EQ(c->GetShort(), 0);
  EXPECT_EQ(c->GetFixed(), 0);
}

// A button gets as many 44-pixel cells as its width needs and is centred in them. After the first
// two the row has reached x = 142; the third needs 132 more, which would end at 274 in a card 200
// wide, so it starts a new row at 27 + 44 = 71.
TEST_F(ScoreCards, CustomButtonsLieOnA44PixelGridCentredInTheirCells) {
  auto c = card(nullptr, 0);
  // Set directly and not through open(), so that the layout alone moves the buttons.
  c->closed = 0;
  c->rect = {0, 0, 17, 200};
  RecordingControl wide(1), small(2), wider(3);
  wide.rect = {0, 0, 30, 45};    // two cells: 88 pixels
  small.rect = {0, 0, 20, 20};   // one cell
  wider.rect = {0, 0, 50, 100};  // three cells, which no longer fit the row
  for (palette_obj* o : {&wide, &small, &wider}) c->children.PushBack(o);
  c->LayoutCustomControls();
  // The body starts at 17: the first row at 27, the cells at x = 10, 98 and then a new row.
  EXPECT_TRUE(same(wide.rect, Rect{34, 31, 64, 76})) << "left 10 + (88 - 45) / 2, top 27 + (44 - 30) / 2";
  // One cell starting at 98: left 98 + (44 - 20) / 2 = 110, top 27 + (44 - 20) / 2 = 39.
  EXPECT_TRUE(same(small.rect, Rect{39, 110, 59, 130}));
  EXPECT_TRUE(same(wider.rect, Rect{71, 26, 121, 126})) << "a button 44 or taller is not centred down";
  for (palette_obj* o : {&wide, &small, &wider}) TQueue::Remove(o);
}

TEST_F(ScoreCards, CursorsOverTheTitleAndTheDragZone) {
  auto c = card(nullptr, 0);
  // With a title 40 wide and a bar 200 wide, the drag zone runs from 40 + 16 = 56 up to, but not
  // including, 200 - 30 = 170. The checks below sit on both edges.
  c->title_width = 40;
  auto at = [](short h, short v) {
    platform::Event e;
    e.where = {h, v};
    return e;
  };
  EXPECT_EQ(c->GetCursor(at(30, 8)), kCursorScoreCardTitle) << "over the title text";
  EXPECT_EQ(c->GetCursor(at(56, 8)), kCursorScoreCardDrag) << "from title width + 16";
  EXPECT_EQ(c->GetCursor(at(169, 8)), kCursorScoreCardDrag);
  EXPECT_EQ(c->GetCursor(at(170, 8)), kCursorScoreCardTitle) << "30 pixels short of the right edge";
  EXPECT_EQ(c->GetCursor(at(30, 40)), -1) << "no children";
}

// A plain click at the left end of the bar toggles one card. With Option held, the clicked card's
// change reaches the other cards of the palette too; first is closed again before that click, so
// the click opens both.
TEST_F(ScoreCards, ADisclosureClickOpensAndWithTheOptionKeyOpensEveryCard) {
  palette* p = add(10, 30, 200, 300);
  auto first = card(p, 0, 1);
  auto second = card(p, 17, 2);
  first->hit(click(p, 8, 8));
  EXPECT_EQ(first->closed, 0);
  EXPECT_EQ(second->closed, 1);
  first->hit(click(p, 8, 8));
  EXPECT_EQ(first->closed, 1);
  first->hit(click(p, 8, 8, platform::kAlt));
  EXPECT_EQ(first->closed, 0);
  EXPECT_EQ(second->closed, 0);
  // pressed is only set while the mouse is tracked and must be back at 0 after the release.
  EXPECT_EQ(first->pressed, 0);
}

TEST_F(ScoreCards, TheCloseBoxHidesTheCard) {
  palette* p = add(10, 30, 200, 300);
  auto c = card(p, 0);
  // The box: rows 1 to 16, its right edge at 182, 15 wide.
  EXPECT_TRUE(c->hit(click(p, 170, 8)));
  EXPECT_FALSE(c->Visible());
  EXPECT_FALSE(c->hit(click(p, 170, 8))) << "a hidden card takes no click";
}

bool modal() { return true; }

// While a movable modal is up, card 31 reports the click as handled, so that nobody else acts on
// it, but does not open. The rule goes by card number: card 12 in the same palette still reacts.
TEST_F(ScoreCards, DuringAMovableModalCard31SwallowsClicks) {
  palette* p = add(10, 30, 200, 300);
  window_object_hooks().in_moveable_modal = modal;
  auto c = card(p, 0, 31);
  platform::Event swallowed;  // nothing is tracked: no release is queued
  swallowed.type = platform::EventType::MouseDown;
  swallowed.where = {8, 8};
  EXPECT_TRUE(c->hit(swallowed));
  EXPECT_EQ(c->closed, 1);
  auto other = card(p, 17, 12);
  EXPECT_TRUE(other->hit(click(p, 8, 25)));
  EXPECT_EQ(other->closed, 0) << "other cards still open";
}

TEST_F(ScoreCards, ClickingTheTitleOfAClosedCardOpensItAndClosesTheOthers) {
  std::string error;
  ASSERT_TRUE(init_object_procs(TKVDynamicString("DejaVu Sans"), error)) << error;
  // Starting up can succeed without yielding the font, so this way out has to shut down again as
  // well before it skips.
  if (!UI_font) {
    term_object_procs();
    GTEST_SKIP() << "DejaVu Sans is not installed";
  }
  palette* p = add(10, 30, 200, 300);
  auto first = card(p, 0, 1);
  auto second = card(p, 17, 2);
  first->open(false);
  // Opening the first card has pushed the second one's bar to 117, so the click aims 8 below that.
  // It opens the second card and closes the first, which brings the bar back to 17; the next click
  // is aimed there.
  EXPECT_TRUE(second->hit(click(p, 20, 117 + 8)));
  EXPECT_EQ(second->closed, 0);
  EXPECT_EQ(first->closed, 1);
  EXPECT_EQ(second->rect.top, 17) << "back under the closed first card";
  EXPECT_TRUE(second->hit(click(p, 20, 17 + 8)));
  EXPECT_EQ(second->closed, 1) << "the title of an open card closes it";
  term_object_procs();
  FcConfigSetCurrent(nullptr);
}

// Kept at namespace scope because the alert hook is a plain function that cannot carry state of
// its own.
short alert_shown = 0;
short record_alert(short index) { return alert_shown = index; }

// The caution icon lies over part of the close box, and the click at x = 172 is inside both. The
// icon wins only on the brush card and only while it is shown; in the other cases the same click
// closes the card. With the icon, a layer that needs gel gives alert 225, otherwise 226.
TEST_F(ScoreCards, TheCautionIconOfTheBrushCardTellsWhichLayerTheBrushWants) {
  palette* p = add(10, 30, 200, 300);
  ScopedRestore<bool> icon{show_brush_caution_icon};
  ScopedRestore<std::uint8_t> gel{layer_needs_gel};
  window_object_hooks().note_alert = record_alert;
  auto brush = card(p, 0, kBrushCard);
  auto other = card(p, 17, 12);
  const struct {
    score_card_object* card;
    bool shown;
    std::uint8_t needs_gel;
    short alert;  // 0: none; the click hides the card through the close box instead
  } cases[] = {{brush, true, 1, 225}, {brush, true, 0, 226}, {brush, false, 1, 0}, {other, true, 1, 0}};
  for (const auto& c : cases) {
    show_brush_caution_icon = c.shown;
    layer_needs_gel = c.needs_gel;
    alert_shown = 0;
    // A card hidden by an earlier round takes no click, so it is shown again before each case.
    c.card->Show(false);
    // Inside the icon (167 to 180) and inside the close box (167 to 182).
    EXPECT_TRUE(c.card->hit(click(p, 172, short(c.card->rect.top + 8))));
    EXPECT_EQ(alert_shown, c.alert) << c.card->card_number << " " << c.shown << " " << int(c.needs_gel);
    EXPECT_EQ(c.card->Visible(), c.alert != 0);
  }
}

struct MenuRun {
  long selection;
  // Whether palettes_state.closed_palette was already null at the moment the choice ran, not
  // merely after the click had returned.
  bool marker_cleared;
};
// The menu hooks are lambdas without captures, so what they record goes into these variables.
std::vector<MenuRun> menus_run;
long handed_back = 0;
bool capturing = false;

// The choice must run once in both rounds. While keys are being customised it is also handed back
// through set_tear_off_menu_result; otherwise handed_back stays 0.
TEST_F(ScoreCards, TheMenuArrowRunsTheChoiceAndAlsoHandsItBackWhileKeysAreCustomised) {
  palette* p = add(10, 30, 200, 300);
  constexpr short kMenu = 3303;
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "Card", platform::MenuList::Placement::Hierarchical);
  for (const char* item : {"Open All", "Close All", "Reset"}) menu.appendItem(item);
  WindowObjectHooks& h = window_object_hooks();
  h.do_menu = [](long selection, short, palette_obj*) {
    menus_run.push_back({selection, palettes_state.closed_palette == nullptr});
  };
  h.customizing_keys = [] { return capturing; };
  h.set_tear_off_menu_result = [](long selection) { handed_back = selection; };
  auto c = card(p, 0, 2);
  c->menu_id = kMenu;
  c->menu = &menu;
  // The program brings the card's items up to date before the menu drops, as for the bar's menus.
  static std::vector<short> brought_up_to_date;
  brought_up_to_date.clear();
  platform::setMenuOpening([](platform::Menu& m) { brought_up_to_date.push_back(m.id()); });
  for (bool customizing : {false, true}) {
    capturing = customizing;
    menus_run.clear();
    handed_back = 0;
    // Set to a palette in each round, so that the null seen by the menu hook proves that the click
    // has cleared it.
    palettes_state.closed_palette = p;
    // The menu drops below the arrow with item 1 under the pointer; released over item 2.
    const platform::Rect content = platform::contentRect(*p->window);
    const platform::Rect bounds =
        platform::popupMenuBounds(backend.screen(), menu, {content.x + 187, content.y + 17}, 1);
    // Item 2 begins one item height below the first, after a border of 1; the extra 5 puts the
    // release well inside it.
    const platform::Point second{bounds.x + 20, bounds.y + 1 + platform::kPopupItemHeight + 5};
    platform::Event down =
        testevents::PressQueuingRelease(backend.events(), {content.x + 194, content.y + 8}, second);
    down.where = {194, 8};
    EXPECT_TRUE(c->hit(down));
    // The selection packs the menu's number into the upper 16 bits and the item into the lower:
    // 3303 and 2 give 216465410.
    const long selection = (long(kMenu) << 16) | 2;
    ASSERT_EQ(menus_run.size(), 1u) << customizing;
    EXPECT_EQ(menus_run[0].selection, selection);
    EXPECT_TRUE(menus_run[0].marker_cleared);
    EXPECT_EQ(handed_back, customizing ? selection : 0);
  }
  // Takes the callback away before the list it fills is compared; two entries are expected, one
  // for each time the menu dropped.
  platform::setMenuOpening(nullptr);
  EXPECT_EQ(brought_up_to_date, (std::vector<short>{kMenu, kMenu}));
  capturing = false;
  platform::MenuList::instance().remove(kMenu);
}

// The text size shows only in how wide the dropped menu is, so the test releases the mouse 3
// pixels inside and 3 pixels outside the right edge expected for small text. Only the inner
// release may choose an item.
TEST_F(ScoreCards, TheMenuArrowDropsItsMenuWrittenSmall) {
  palette* p = add(10, 30, 200, 300);
  constexpr short kMenu = 3304;
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "Card", platform::MenuList::Placement::Hierarchical);
  for (const char* item : {"Open All", "Show the settings of every brush variant", "Reset"})
    menu.appendItem(item);
  const ScopedRestore restore(window_object_hooks().do_menu);
  window_object_hooks().do_menu = [](long selection, short, palette_obj*) {
    menus_run.push_back({selection, true});
  };
  auto c = card(p, 0, 2);
  c->menu_id = kMenu;
  c->menu = &menu;
  const platform::Rect content = platform::contentRect(*p->window);
  const platform::Point top_left{content.x + 187, content.y + 17};
  const platform::Rect small =
      platform::popupMenuBounds(backend.screen(), menu, top_left, 1, platform::kSmallPopupTextSize);
  // Makes sure that the two sizes can be told apart: the menu in its normal size must be more than
  // 6 wider, so that the release 3 past the small edge would still hit an item there. The long
  // second item provides that width.
  ASSERT_GT(platform::popupMenuBounds(backend.screen(), menu, top_left, 1).width, small.width + 6);
  // Released over item 2 just inside the small menu's right edge, then just past it.
  for (int past : {-3, 3}) {
    menus_run.clear();
    const platform::Point over{small.x + small.width + past, small.y + 1 + platform::kPopupItemHeight + 5};
    platform::Event down =
        testevents::PressQueuingRelease(backend.events(), {content.x + 194, content.y + 8}, over);
    down.where = {194, 8};
    EXPECT_TRUE(c->hit(down));
    EXPECT_EQ(menus_run.size(), past < 0 ? 1u : 0u) << "released " << past << " from the right edge";
  }
  platform::MenuList::instance().remove(kMenu);
}

// The expected pixels are worked out line by line and compared with what is drawn. Pointing right,
// the columns start at x = 3 with rows 2 to 9 and lose a pixel at both ends per step, 8, 6, 4 and
// 2 pixels, until top passes bottom at x = 7.
TEST(PaletteDrawTriangle, FillsLinesThatNarrowTowardsThePoint) {
  const Rect r{2, 3, 9, 12};
  // The last value, 5, is no known direction: neither branch below adds a pixel, so nothing may be
  // drawn for it.
  for (int orientation : {int(kTriangleLeft), int(kTriangleRight), int(kTriangleUp), int(kTriangleDown), 5}) {
    // The pixels the lines cover, as the steps describe them.
    std::set<std::pair<int, int>> expected;
    int top = r.top, bottom = r.bottom, left = r.left, right = r.right;
    if (orientation == kTriangleRight || orientation == kTriangleLeft) {
      const int step = orientation == kTriangleRight ? 1 : -1;
      for (int x = orientation == kTriangleRight ? left : right - 1; top <= bottom;
           x += step, ++top, --bottom)
        for (int y = top; y <= bottom; ++y) expected.insert({x, y});
    } else if (orientation == kTriangleUp || orientation == kTriangleDown) {
      const int step = orientation == kTriangleDown ? 1 : -1;
      for (int y = orientation == kTriangleDown ? top : bottom - 1; left <= right; y += step, ++left, --right)
        for (int x = left; x <= right; ++x) expected.insert({x, y});
    }
    platform::Surface s(20, 20);
    {
      // The inner block ends the drawing context before the pixels are read, so that finished
      // drawing is compared.
      platform::CairoContext cr(s);
      palette_draw_triangle(cr, r, orientation, 0x000000);
    }
    // The triangle is drawn in black, whose colour bytes are all zero, so an inked pixel is
    // recognised by the alpha in its top byte.
    std::set<std::pair<int, int>> inked;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (s.pixel(x, y) >> 24) inked.insert({x, y});
    EXPECT_EQ(inked, expected) << "orientation " << orientation;
  }
}

}  // namespace
