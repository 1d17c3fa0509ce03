// Laying out the cards of a palette, fitting the window to them, scrolling by the bar, reordering
// by drag, saving and restoring the cards of a layout, and the menu items of the cards.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "ScoreCardFixture.h"
#include "platform/menus/Menu.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/PaletteMgr.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/ScreenOverlay.h"
#include "platform/controls/ScrollBar.h"

namespace {

using namespace palettes;

// Adds to the card fixture a ready palette of three cards and a conversion from content to screen
// coordinates.
class ScoreCardLayout : public ScoreCardFixture {
 protected:
  // A palette numbered `number` of cards 17, 17 + 80 and 17 high (the middle one open).
  palette* three_cards(short number = 6, short x = 0) {
    // Card states come before the palette because its descriptors name the cards by number. The
    // second argument is the height of the card's open part: closed, a card is its 17 high title
    // bar; open, this one is 17 + 80 = 97.
    add_state(2, 80);
    add_state(3, 80);
    add_state(5, 80);
    const score_card_element_descriptor list[] = {card(2), card(3, true), card(5)};
    palette* p = build_new_score_card_palette(number, list);
    // An x of 0 means leave the window where it was built. The move changes x alone and keeps the
    // y the window already has.
    if (p && x) {
      const platform::Rect b = p->window->bounds();
      p->window->moveTo({x, b.y});
    }
    return p;
  }
  // Mouse-down points are relative to the window's content, while posted drag points are in screen
  // coordinates. This adds the content's corner to turn the first into the second.
  platform::Point global(const palette* p, int h, int v) {
    const platform::Rect c = platform::contentRect(*p->window);
    return {c.x + h, c.y + v};
  }
};

TEST_F(ScoreCardLayout, MetricsCountShownCards) {
  palette* p = three_cards();
  ASSERT_NE(p, nullptr);
  // Each output starts at a value other than the one expected, so one that is never written fails
  // its check.
  short min = -1, total = 0, offset = -1, view = 0;
  score_card_list_metrics(p, min, total, offset, view);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(total, 130) << "17 + 97 + 17, less 1 with the bottom strip";
  EXPECT_EQ(offset, 0);
  find_score_card(5)->Hide(false);
  score_card_list_metrics(p, min, total, offset, view);
  // The hidden card 5 was closed, so its 17 drop out of the total: 130 - 17 = 113.
  EXPECT_EQ(total, 113);
  // Fitted to the cards: the view shows them all.
  find_score_card(5)->Show(false);
  // The cards are laid out again first, then the window is fitted to them, then the metrics are
  // read. Reading them earlier would give the view of the window before fitting.
  score_card_synch(p, true, false);
  score_card_auto_resize(p, nullptr, true);
  score_card_list_metrics(p, min, total, offset, view);
  EXPECT_EQ(view, total);
}

TEST_F(ScoreCardLayout, SynchLaysCardsOutFromTheScrollOffset) {
  palette* p = three_cards();
  ASSERT_NE(p, nullptr);
  const std::vector<score_card_object*> cards = cards_of(p);
  ASSERT_EQ(cards.size(), 3u);
  // Each card starts where the one above ends. The first is closed, so the second starts at 17.
  // Its title takes 17 to 34, where its content begins, and its 80 end at 114, where the third
  // card starts.
  EXPECT_EQ(cards[0]->rect.top, 0);
  EXPECT_EQ(cards[1]->rect.top, 17);
  EXPECT_EQ(cards[1]->update_rect.bottom, 17 + 17 + 80);
  EXPECT_EQ(cards[1]->ro_rect.top, 34);
  EXPECT_EQ(cards[2]->rect.top, 114);
  EXPECT_EQ(cards[2]->update_rect.bottom, cards[2]->rect.bottom) << "a closed card is its title bar";
  EXPECT_TRUE(p->flags & kPaletteGrowBox);
  EXPECT_TRUE(p->flags & kPaletteBottomStrip);
  // No card open: no grow box, no bottom strip.
  cards[1]->close(false);
  score_card_synch(p, true, false);
  EXPECT_FALSE(p->flags & (kPaletteGrowBox | kPaletteBottomStrip));
  // Every card hidden: the window hides; a palette of no cards answers false.
  for (auto* c : cards) c->Hide(false);
  // The answer tells whether the palette has cards, not whether they show: three hidden cards
  // still give true.
  EXPECT_TRUE(score_card_synch(p, true, false));
  EXPECT_FALSE(p->window->visible());
  palette* empty = create_empty_score_card_palette({300, 50, 210, 100});
  EXPECT_FALSE(score_card_synch(empty, true, false));
  // A null palette answers true, unlike a palette without cards, so a false answer always means a
  // palette that exists.
  EXPECT_TRUE(score_card_synch(nullptr, true, false));
}

TEST_F(ScoreCardLayout, ArrowsScrollByTenAndPagesByTwenty) {
  palette* p = three_cards();
  ASSERT_NE(p, nullptr);
  // A short window: the stack of 130 scrolls within a view of 60.
  p->height = short(60 + kPaletteScrollBarSize);
  size_palette_content(p, p->width, p->height);
  // The content is resized before the bar is redone, since the bar's range comes from the new
  // view: a stack of 130 less a view of 60 gives the maximum of 70 checked below.
  score_card_redo_scroll_bar(p, true);
  scroll_bar_object* bar = score_card_get_main_scroll_bar(p);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->control, nullptr);
  EXPECT_EQ(bar->control->maximum(), 70);
  // The member pointer names the arrow to click. The rectangle is asked for anew on each pass,
  // from the control as it then stands.
  struct Case {
    const char* part;
    platform::Rect (platform::ScrollBar::*where)() const;
    short from, to;
  };
  // The cases run on one palette and build on one another: each starts from the offset the last
  // one left, 0 to 10, 10 to 20, then back to 10. Changing their order breaks the from values.
  for (const Case& c : {Case{"down arrow", &platform::ScrollBar::downArrowRect, 0, 10},
                        Case{"down arrow again", &platform::ScrollBar::downArrowRect, 10, 20},
                        Case{"up arrow", &platform::ScrollBar::upArrowRect, 20, 10}}) {
    const platform::Rect r = (bar->control->*c.where)();
    platform::Event down;
    down.type = platform::EventType::MouseDown;
    down.where = {r.x + r.width / 2, r.y + r.height / 2};
    // Posted before the click because the result is checked as soon as palette_mouse_down returns.
    // The single point is the click's own place in screen coordinates, so the pointer stays on the
    // arrow.
    post_drag({global(p, down.where.x, down.where.y)});
    EXPECT_EQ(p->scroll_offset, c.from) << c.part;
    palette_mouse_down(p, down);
    EXPECT_EQ(p->scroll_offset, c.to) << c.part;
    EXPECT_EQ(bar->control->value(), c.to) << c.part;
  }
  // A page below the thumb.
  const platform::Rect track = bar->control->trackRect();
  const platform::Rect thumb = bar->control->thumbRect();
  platform::Event page;
  page.type = platform::EventType::MouseDown;
  // Two pixels under the thumb, in the middle of the track. The thumb is measured after the arrow
  // clicks, since it moves with the value.
  page.where = {track.x + track.width / 2, thumb.y + thumb.height + 2};
  // The point must still be on the track; lower down it would land on the down arrow and scroll by
  // 10 instead of 20.
  ASSERT_LT(page.where.y, track.y + track.height);
  post_drag({global(p, page.where.x, page.where.y)});
  palette_mouse_down(p, page);
  // The arrows left the offset at 10, and a page adds 20. The result of 30 is well below the
  // maximum of 70, so no limit plays a part.
  EXPECT_EQ(p->scroll_offset, 30);
  EXPECT_EQ(cards_of(p)[0]->rect.top, -30) << "the cards moved with the offset";
}

TEST_F(ScoreCardLayout, ScrollBarWithoutProceduresNeverScrolls) {
  palette* p = add(20, 20, 100, 100);
  // Read as top, left, bottom, right, this is a strip 15 wide along the right edge. The click at
  // 90,50 below falls inside it, so its refusal is not a matter of missing the bar.
  Rect r{0, 85, 100, 100};
  auto* bar = new scroll_bar_object(1, kClickable, p, &r, reinterpret_cast<const unsigned char*>("\003bar"));
  // Eight bytes are the length byte and the seven letters of "Nothing"; the literal's closing null
  // is not copied, as the length byte makes it needless.
  std::memcpy(bar->kind, "\007Nothing", 8);
  bar->make_control(true, 0, 0, 5);
  // With a kind that has no procedures to supply a range, the update leaves it at 0 to 0, and a
  // bar with nowhere to go refuses the hit.
  bar->Update(false);
  EXPECT_EQ(bar->control->minimum(), 0);
  EXPECT_EQ(bar->control->maximum(), 0);
  platform::Event e;
  e.where = {90, 50};
  EXPECT_FALSE(bar->hit(e));
  // Moving to another palette keeps the value.
  bar->control->setMaximum(40);
  // The maximum is raised to 40 first, so that 25 lies within the range when it is set.
  bar->control->setValue(25);
  palette* other = add(300, 20, 100, 100);
  bar->MoveToPalette(other);
  // The control is reached through the bar again after the move. The old window ends with no
  // control and the new one with exactly one, so it has neither been left behind nor doubled.
  ASSERT_NE(bar->control, nullptr);
  EXPECT_EQ(bar->control->value(), 25);
  EXPECT_EQ(p->window->controls().size(), 0u);
  EXPECT_EQ(other->window->controls().size(), 1u);
  // The test made the bar with new and deletes it itself. Deleting it must also take its control
  // out of the window.
  delete bar;
  EXPECT_EQ(other->window->controls().size(), 0u);
}

TEST_F(ScoreCardLayout, DroppingOnTheUpperHalfOfAFirstCardPutsItFirst) {
  palette* a = three_cards(6, 20);
  add_state(8, 40);
  add_state(9, 40);
  const score_card_element_descriptor list[] = {card(8), card(9)};
  palette* b = build_new_score_card_palette(7, list);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The two palettes are placed apart, a at x 20 and b at 350, so that the drop points belong to
  // b.
  b->window->moveTo({350, 50});
  b->window->setVisible(true);
  a->window->setVisible(true);
  score_card_object* dragged = find_score_card(5);
  platform::Event down;
  // Eight pixels into the card's title bar, which is where a card is taken hold of.
  down.where = {100, short(dragged->rect.top + 8)};
  const platform::Point start = global(a, down.where.x, down.where.y);
  // The first point moves 10 sideways, away from the press; the next two are over b. Heights 3 and
  // 4 are in the upper half of its first title bar, 17 high, so the card goes before card 8. A
  // point in the lower half would not test this.
  post_drag({{start.x + 10, start.y}, global(b, 100, 3), global(b, 100, 4)});
  score_card_reorder(a, dragged, down);
  EXPECT_EQ(numbers_of(b), (std::vector<short>{5, 8, 9}));
  EXPECT_EQ(numbers_of(a), (std::vector<short>{2, 3}));
  // The same card object changes its palette, so pointers to it stay good across the drop.
  EXPECT_EQ(dragged->palette, b);
  EXPECT_TRUE(a->window->overlay().empty()) << "the marker line is gone after the drop";
  EXPECT_TRUE(platform::screenOverlay().empty()) << "and so is the dragged outline";
}

TEST_F(ScoreCardLayout, DroppingTheOnlyCardAwayMakesANewPaletteAndDisposesOfTheOld) {
  add_state(4, 40);
  const score_card_element_descriptor list[] = {card(4)};
  palette* a = build_new_score_card_palette(6, list);
  ASSERT_NE(a, nullptr);
  a->window->setVisible(true);
  score_card_object* c = find_score_card(4);
  platform::Event down;
  down.where = {100, 8};
  const platform::Point start = global(a, 100, 8);
  // The drag leaves the palette and ends at 330,300, away from the window it started in, so the
  // card needs a new palette.
  post_drag({{start.x, start.y + 10}, {330, 300}, {330, 300}});
  score_card_reorder(a, c, down);
  EXPECT_EQ(CPaletteMgr::GetAt(6), nullptr) << "the emptied palette is gone";
  // The card outlives the palette it came from. The pointer a must not be used after the drop,
  // which is why the old palette is looked up by its number.
  ASSERT_NE(c->palette, nullptr);
  EXPECT_NE(c->palette->index, 6);
  EXPECT_EQ(numbers_of(c->palette), (std::vector<short>{4}));
  const platform::Rect content = platform::contentRect(*c->palette->window);
  // The card was held 100 from its left edge, so the new content starts about 100 left of the
  // drop: 330 - 100 + 1 = 231, with 2 allowed either way.
  EXPECT_NEAR(content.x, 330 - 100 + 1, 2);
}

TEST_F(ScoreCardLayout, FittingGrowsUpWhenBlockedBelowAndMovesBackLater) {
  add_state(30, 200);
  add_state(31, 30);
  const score_card_element_descriptor list[] = {card(30), card(31)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  p->window->setVisible(true);
  // Below it, in the same column, another palette.
  const platform::Rect b = p->window->bounds();
  p->window->moveTo({40, 250});  // near the screen's bottom: little room below
  palette* below = add(40 + (platform::contentRect(*p->window).x - p->window->bounds().x), 0, 100, 40);
  const platform::Rect s = p->window->bounds();
  // Its top is set exactly at the bottom of p's window, so p has no free space to grow down into.
  below->window->moveTo({s.x, s.y + s.height});
  (void)b;
  // Read before the card opens; both the rise and the return are measured from it.
  const int top_before = p->window->bounds().y;
  score_card_object* big = find_score_card(30);
  // The order is the same for opening and closing: change the card, lay the cards out, then fit
  // the window. Fitting takes its height from the laid out cards.
  big->open(false);
  score_card_synch(p, false, true);
  score_card_auto_resize(p, big, false);
  EXPECT_TRUE(p->flags & kPaletteRaised);
  EXPECT_LT(p->raised_by, 0);
  // raised_by is the change in y, negative for a move up. From a top of 250, a rise of -30 would
  // put the window at 220. The palette keeps the figure so that a later fitting can undo it.
  EXPECT_EQ(p->window->bounds().y, top_before + p->raised_by) << "moved up by the rise";
  // Closing it again: the window shrinks without growing up and moves back down.
  big->close(false);
  score_card_synch(p, false, true);
  score_card_auto_resize(p, nullptr, false);
  // Once the window is back at its old top the flag is cleared, so the same rise is not undone
  // twice.
  EXPECT_FALSE(p->flags & kPaletteRaised);
  EXPECT_EQ(p->window->bounds().y, top_before);
}

TEST_F(ScoreCardLayout, SavingAndRestoringCards) {
  palette* a = three_cards();
  ASSERT_NE(a, nullptr);
  // Hidden before saving to show that a hidden card is still saved, in its place and marked as not
  // shown.
  find_score_card(2)->Hide(false);
  const std::vector<SavedCard> saved = score_card_save_state(a);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].card_number, 2);
  EXPECT_FALSE(saved[0].shown);
  EXPECT_TRUE(saved[1].open);
  EXPECT_EQ(saved[1].open_height, 80);
  EXPECT_EQ(saved[0].menu_id, -1);

  palette* b = create_empty_score_card_palette({300, 40, 210, 100});
  // The fields are number, open, shown, menu id and open height. Card 5 is to come back open and
  // card 3 closed, in the reverse of their order in palette a; no card 77 was ever added.
  const std::vector<SavedCard> order{
      {5, true, true, -1, 80}, {3, false, true, -1, 80}, {77, true, true, -1, 0}};
  score_card_restore_layout(b, &order);
  EXPECT_EQ(numbers_of(b), (std::vector<short>{5, 3})) << "an unknown card is skipped";
  EXPECT_FALSE(find_score_card(5)->closed);
  EXPECT_TRUE(find_score_card(3)->closed);
  EXPECT_TRUE(b->flags & kPaletteBottomStrip);
  // Restoring moves the cards out of the palette that held them instead of copying them, so a
  // keeps just the card the list did not name.
  EXPECT_EQ(numbers_of(a), (std::vector<short>{2}));
  // A null list is accepted; the call is here to show that it can be made.
  score_card_restore_layout(b, nullptr);
}

TEST_F(ScoreCardLayout, MenuCategoriesReadSection402) {
  std::map<std::string, std::string> table{{"1", "Show Colors"}, {"2", "Hide Colors"}};
  // The lambda below captures nothing and reaches the table through this static pointer. The table
  // is local, so the hook is of use only while this test runs.
  static std::map<std::string, std::string>* strings;
  strings = &table;
  palette_layout_hooks().table_string = [](const char*, const char* key) {
    // An unknown key comes back between tildes, so a text such as "~3~" shows which key was asked
    // for.
    auto it = strings->find(key);
    return it == strings->end() ? "~" + std::string(key) + "~" : it->second;
  };
  add_state(1, 40);
  const score_card_element_descriptor list[] = {card(1)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  std::string text = "untouched";
  // Category 125 belongs to no card: the answer is false and the caller's text is left alone.
  EXPECT_FALSE(reset_show_hide_score_card(125, text));
  EXPECT_EQ(text, "untouched");
  p->window->setVisible(false);
  // Card 1 has category 126 and the keys 1 and 2, card 2 has 127 and starts its pair at 3. The
  // first key of a pair is the Show text, used while the card is not showing, and the second is
  // the Hide text.
  EXPECT_TRUE(reset_show_hide_score_card(126, text));
  EXPECT_EQ(text, "Show Colors");
  p->window->setVisible(true);
  EXPECT_TRUE(reset_show_hide_score_card(126, text));
  EXPECT_EQ(text, "Hide Colors");
  EXPECT_TRUE(reset_show_hide_score_card(127, text));
  EXPECT_EQ(text, "~3~") << "card 2 does not exist: the first string of its pair";
  // Every standard card but the one gap has a category.
  int gaps = 0;
  // The comparison adds 1 for each entry of -1, the mark for a card number without a category.
  for (short n : arMenuCmdMap) gaps += n == -1;
  EXPECT_EQ(gaps, 1);
}

// Lets a lambda without captures reach the vector of the running test. It is null outside that
// test, so the hook must not be called once the pointer has been put back.
std::vector<std::pair<short, bool>>* menu_updates = nullptr;

// The Window menu's item of a standard card (card 1: category 126) follows its palette when the
// close box hides it and when every palette hides and shows again.
TEST_F(ScoreCardLayout, TheCardsMenuItemsFollowTheCloseBoxAndHideAll) {
  std::vector<std::pair<short, bool>> updates;
  ScopedRestore<std::vector<std::pair<short, bool>>*> recorder(menu_updates);
  menu_updates = &updates;
  window_object_hooks().update_menu_category = [](short category, bool checked) {
    menu_updates->push_back({category, checked});
  };
  add_state(1, 40);
  const score_card_element_descriptor list[] = {card(1)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  ShowHidePaletteWindow(p, true, true, false);
  // Picks out the marks sent for one category, in the order they came, so a doubled update fails
  // as well as a wrong one.
  auto told = [&](short category) {
    std::vector<bool> out;
    for (auto [c, checked] : updates)
      if (c == category) out.push_back(checked);
    return out;
  };

  // Showing the palette sent updates of its own; they are dropped so that the close box accounts
  // for all that follows.
  updates.clear();
  window_obj* obj = find_object(p->window);
  ASSERT_NE(obj, nullptr);
  obj->go_away(obj);
  // The braces make a vector of one element that is false, not an empty one, so exactly one update
  // is expected.
  EXPECT_EQ(told(126), std::vector<bool>{false}) << "the close box";
  EXPECT_TRUE(told(127).empty()) << "only the palette's own cards";

  ShowHidePaletteWindow(p, true, true, false);
  updates.clear();
  hide_all_palettes();
  EXPECT_EQ(told(126), std::vector<bool>{false}) << "Hide Palettes";
  // Hiding all palettes updates card 2's category too, though there is no card 2, while the close
  // box kept to the cards of its own palette.
  EXPECT_EQ(told(127), std::vector<bool>{false}) << "every card category";
  updates.clear();
  show_all_palettes();
  EXPECT_TRUE(is_palette_visible(p));
  // The palette was visible when everything was hidden, so it comes back and its item is checked
  // once.
  EXPECT_EQ(told(126), std::vector<bool>{true}) << "Show Palettes";
}

// A custom card's item in the menu of custom palettes: one item for each custom card there is
// (a missing number takes none), checked while the card shows in a visible palette.
TEST_F(ScoreCardLayout, CustomCardsCheckTheirItemsInTheCustomPalettesMenu) {
  // Being static, the menu keeps its items between runs, so the loop empties it from the last item
  // up before it is filled. Items count from 1.
  static platform::Menu menu(301, "Custom Palette");
  while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
  for (const char* text : {"Organizer", "Add Command", "-", "Mine", "Yours", "Other"}) menu.appendItem(text);
  // Says which menu holds the custom cards and where they start: item 4, "Mine", after two
  // commands and the line. With no card 47, card 46 takes item 4, card 48 item 5, and item 6
  // belongs to none.
  palette_layout_hooks().custom_palettes_menu = [](short& first) -> platform::Menu* {
    first = 4;
    return &menu;
  };
  add_state(2, 40);  // a standard card, which has an item of its own elsewhere
  // Custom numbers with a gap, so that an item worked out by plain subtraction (48 - 46 + 4 = 6)
  // would be the wrong one.
  add_state(46, 40);
  add_state(48, 40);  // no card 47
  const score_card_element_descriptor list[] = {card(2), card(46), card(48)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  ShowHidePaletteWindow(p, true, true, false);
  score_card_update_all_menus();
  EXPECT_TRUE(menu.isItemChecked(4)) << "card 46";
  EXPECT_TRUE(menu.isItemChecked(5)) << "card 48 on the next item";
  EXPECT_FALSE(menu.isItemChecked(6));

  ToggleScoreCard(48);
  EXPECT_FALSE(menu.isItemChecked(5)) << "hidden";
  EXPECT_TRUE(menu.isItemChecked(4));
  ToggleScoreCard(48);
  EXPECT_TRUE(menu.isItemChecked(5)) << "shown again";
  // The palette's window closed: both cards lose their marks.
  window_obj* obj = find_object(p->window);
  ASSERT_NE(obj, nullptr);
  obj->go_away(obj);
  EXPECT_FALSE(menu.isItemChecked(4));
  EXPECT_FALSE(menu.isItemChecked(5));
  // The items outside the two cards' places, the commands among them, must stay unmarked
  // throughout.
  for (short item : {1, 2, 3, 6}) EXPECT_FALSE(menu.isItemChecked(item)) << item;
  // A number without a card changes nothing.
  menu.checkItem(6, true);
  // Item 6 is checked by hand first, so an update that strayed onto it would clear the mark. 47 is
  // a gap between cards that exist and 60 lies past the last one.
  score_card_update_menu(47);
  score_card_update_menu(60);
  EXPECT_TRUE(menu.isItemChecked(6));
}

TEST_F(ScoreCardLayout, OneCardResizesWithItsPaletteUpTo16000Wide) {
  add_state(30, 60);
  const score_card_element_descriptor list[] = {card(30, true)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  p->window->setVisible(true);
  ASSERT_TRUE(p->flags & kPaletteGrowBox) << "a resizable card keeps the grow box";
  const platform::Rect c = platform::contentRect(*p->window);
  platform::Event down;
  down.type = platform::EventType::MouseDown;
  // Five pixels in from the bottom right corner, within the grow box.
  down.where = {c.width - 5, c.height - 5};
  const platform::Point start = global(p, down.where.x, down.where.y);
  // The drag goes 30000 to the right, far beyond the limit, so the width of 16000 comes from the
  // limit and not from the pointer.
  post_drag({{start.x + 30000, start.y}, {start.x + 30000, start.y}});
  palette_mouse_down(p, down);
  EXPECT_EQ(platform::contentRect(*p->window).width, 16000);
  // The card is 17 narrower than the content: 16000 - 17 = 15983.
  EXPECT_EQ(find_score_card(30)->rect.right - find_score_card(30)->rect.left, 16000 - 17)
      << "the card follows the content's width";
  // A card that cannot be resized takes the grow box away.
  add_state(2, 60);
  // This card is built open on purpose. A palette whose cards are all closed has no grow box
  // either, so a closed card would prove nothing about resizing.
  const score_card_element_descriptor fixed[] = {card(2, true)};
  palette* q = build_new_score_card_palette(7, fixed);
  ASSERT_NE(q, nullptr);
  EXPECT_FALSE(q->flags & kPaletteGrowBox);
}

TEST_F(ScoreCardLayout, ToggleHidesAShownCardAndShowsItOpenAgain) {
  add_state(2, 40);
  add_state(3, 40);
  const score_card_element_descriptor list[] = {card(2), card(3)};
  palette* p = build_new_score_card_palette(6, list);
  ASSERT_NE(p, nullptr);
  p->window->setVisible(true);
  ToggleScoreCard(3);
  EXPECT_FALSE(find_score_card(3)->Visible());
  // Card 3 was built closed, so being open after the second toggle is the toggle's doing and not
  // its earlier state come back.
  ToggleScoreCard(3);
  EXPECT_TRUE(find_score_card(3)->Visible());
  EXPECT_FALSE(find_score_card(3)->closed);
  ToggleScoreCard(99);  // no such card
}

}  // namespace
