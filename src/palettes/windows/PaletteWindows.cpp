/*
 * Connects palettes to their floating windows: it creates the windows, handles their events and
 * shows or hides them one by one or all together. Events arrive through the slots
 * blessCompiledInterfaceObj fills, and each handler finds its palette from the window object.
 * Single shows and hides pass through show_hide_window, which keeps the window, the palette's
 * objects, the visibility service and the window object's flags in step. The hide-all and show-all
 * commands split the work: a hook handles the main palettes, while palettes without a menu
 * category are walked here and marked with a flag. Optional hooks are tested before they are
 * called.
 */
#include "palettes/windows/PaletteWindows.h"

#include "palettes/windows/ToolTips.h"

#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/objects/BrowserObject.h"
#include "palettes/windows/PaletteSnapping.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

constexpr short kToolbox = 1;
constexpr short kLayersPalette = 2;
constexpr short kThirdFixedPalette = 3;
constexpr short kModalCursor = 154;

// The kind is checked before the cast, so another kind of window object yields null, which callers
// have to allow for.
palette* palette_of(window_obj* obj) {
  return member(obj, kCompiledInterfaceKind) ? static_cast<compiled_interface_object*>(obj)->palette_shown
                                             : nullptr;
}

void set_cursor(short id) {
  if (auto f = window_object_hooks().set_cursor) f(id);
}

bool in_moveable_modal() {
  auto f = window_object_hooks().in_moveable_modal;
  return f && f();
}

// Absent while no menu shows the category.
void update_menu_category(short category, bool checked) {
  if (auto f = window_object_hooks().update_menu_category) f(category, checked);
}

// Palettes no menu category tracks (the score-card palettes) are hidden and shown by the
// commands themselves, each remembering that it was taken away by them.
template <typename Visit>
void each_untracked_palette(Visit visit) {
  // Palette numbers 1, 2 and 3 have a menu category and are passed over, as are palettes without a
  // window.
  for (TQueue* q = palettes.Begin(); q != palettes.End(); q = q->next)
    if (auto* p = static_cast<palette*>(q); p->window && palette_menu_category(p->index) < 0) visit(p);
}

void hide_untracked_palettes() {
  each_untracked_palette([](palette* p) {
    // Only a palette that was showing gets the mark below, so one the user had already closed
    // stays closed when the others return.
    if (!is_palette_visible(p)) return;
    ShowHidePaletteWindow(p, false, true, false);
    p->flags |= kPaletteHiddenWithAll;
  });
}

// A palette of cards with a card that shows when its window does.
bool holds_shown_card(palette* p) {
  if (!(p->flags & kScoreCardPalette)) return false;
  for (TQueue* q = p->objects.Begin(); q != p->objects.End(); q = q->next)
    if (auto* o = static_cast<palette_obj*>(q);
        o->type == kScoreCardType && static_cast<score_card_object*>(o)->Visible())
      return true;
  return false;
}

// Those Hide Palettes took away come back. When it took none away and no palette shows (they were
// closed one by one, or never shown), `when_none_shows` brings back every palette of cards that
// has a card to show, as Show Palettes shows every main palette then.
void show_untracked_palettes(bool when_none_shows) {
  bool marked = false;
  // A pass of its own, because the next pass clears the marks as it goes and the choice must rest
  // on all of them.
  each_untracked_palette([&](palette* p) { marked = marked || (p->flags & kPaletteHiddenWithAll); });
  // If one palette carries the mark, only marked ones return. If none does and the caller asked
  // for it, palettes with a visible card are shown instead.
  const bool every = when_none_shows && !marked;
  each_untracked_palette([&](palette* p) {
    if (!(p->flags & kPaletteHiddenWithAll) && !(every && holds_shown_card(p))) return;
    // Cleared once used, so a later show does not bring back a palette closed in the meantime.
    p->flags &= ~kPaletteHiddenWithAll;
    ShowHidePaletteWindow(p, true, true, false);
  });
}

bool any_untracked_palette_visible() {
  bool any = false;
  each_untracked_palette([&](palette* p) { any = any || is_palette_visible(p); });
  return any;
}

void update_palette_menu_categories() {
  // Reads the windows' real visibility, so it has to run after the hiding or showing is done. A
  // palette that does not exist counts as hidden.
  for (const PaletteMenuCategory& entry : kPaletteMenuCategories)
    update_menu_category(entry.category, is_palette_visible(CPaletteMgr::GetAt(entry.palette)));
}

}  // namespace

platform::Window* create_floating_palette(platform::Rect bounds, bool visible, long, const unsigned char*,
                                          bool side_title) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return nullptr;
  platform::Window& window =
      backend->screen().createWindow(platform::WindowLayer::Floating, std::string(), bounds, visible);
  window.setFrameBoxes(true, false);
  window.setSideTitleBar(side_title);
  backend->screen().bringToFront(window.id());
  return &window;
}

bool palette_bounds_changing(platform::Rect& structure) { return rect_snap_to(structure); }

compiled_interface_object* FindPaletteWindowObj(const palette* p) {
  if (!p || !p->window || !windows) return nullptr;
  // `windows` is the head of a ring and not an entry itself: the walk starts after it and ends on
  // returning to it, so an empty ring gives no steps.
  for (Queue* q = windows->next; q != windows; q = q->next) {
    auto* obj = static_cast<window_obj*>(q);
    if (obj->window == p->window && member(obj, kCompiledInterfaceKind))
      return static_cast<compiled_interface_object*>(obj);
  }
  return nullptr;
}

void blessCompiledInterfaceObj(compiled_interface_object* obj) {
  obj->update_event = CPI__update_event;
  obj->mouse_down_event = CPI__mouse_down_event;
  obj->track_cursor = CPI__track_cursor;
  obj->go_away = CPI__go_away;
  obj->drag = CPI__drag;
  obj->zoom = CPI__zoom;
}

platform::Point get_palette_location(const palette* p) {
  // Without a window the result is the point (0,0), which looks the same as a real position there.
  if (!p || !p->window) return {};
  const platform::Rect content = platform::contentRect(*p->window);
  return {content.x, content.y};
}

void CPI__update_event(window_obj* obj, const platform::Event*) {
  palette* p = palette_of(obj);
  if (!p || !p->window) return;
  platform::drawFrame(*p->window, true);
  draw_palette(p, nullptr, 0);
}

void CPI__mouse_down_event(window_obj* obj, const platform::Event& event) {
  palette* p = palette_of(obj);
  if (!p || !p->window) return;
  bring_object_to_front(obj);
  CPI_update_tooltip(p, event);
  palette_mouse_down(p, event);  // the point is already local to the content
}

void CPI__track_cursor(window_obj* obj, const platform::Event& event) {
  palette* p = palette_of(obj);
  short cursor = -1;
  if (p) {
    // The point is already local to the content.
    const Point pt{short(event.where.y), short(event.where.x)};
    TPaletteObjectIterator it;
    // Walks the current state's objects from the last to the first; the first hit whose cursor is
    // not -1 decides.
    it.InitBackwards(p, p->current_state);
    palette_obj* o = nullptr;
    while (it.Next(o)) {
      palette_obj* found = o->FindObject(pt);
      // FindObject may return an object other than the one asked, so the state is checked on what
      // it found.
      if (!found || found->state_number != p->state) continue;
      // During a moveable modal, Toolbox objects other than plain rectangles show cursor 154 and
      // are not asked for their own.
      if (in_moveable_modal() && p->index == kToolbox && found->type != kQuickDrawRectType) {
        cursor = kModalCursor;
        break;
      }
      cursor = found->GetCursor(event);
      if (cursor != -1) break;
    }
  }
  // Also called with -1, when nothing under the pointer chose a cursor or the window has no
  // palette.
  set_cursor(cursor);
  if (p) CPI_update_tooltip(p, event);
}

void CPI__go_away(window_obj* obj) {
  set_cursor(-1);
  palette* p = palette_of(obj);
  // The objects hear of the change while the window is still visible, the same order as in
  // show_hide_window.
  OnPaletteVisibilityChange(p, false);
  if (obj->window) obj->window->setVisible(false);
  auto* m = static_cast<menu_window_obj*>(obj);
  // Closing clears both flags. Hiding through show_hide_window instead leaves `open` set for a
  // palette that was showing, and that difference is what end_palettes_hidden tests.
  m->open = false;
  m->shown = false;
  if (p) {
    tell_visibility_service(p->index, false);
    if (p->flags & kScoreCardPalette) score_card_palette_update_menu(p);
    if (const short category = palette_menu_category(p->index); category >= 0)
      update_menu_category(category, false);
  }
  if (platform::Backend* backend = window_object_hooks().backend) backend->present();
}

void CPI__drag(window_obj* obj, const platform::Event& event) {
  palette* p = palette_of(obj);
  platform::Backend* backend = window_object_hooks().backend;
  if (!p || !p->window || !backend) return;
  // Collected before the drag: once this palette has moved, its neighbours no longer lie flush
  // with it and would not be found.
  const std::vector<palette*> group = compute_palettes_already_snapped_to(p);
  set_cursor(-1);
  const platform::Point before = get_palette_location(p);
  backend->screen().bringToFront(p->window->id());
  platform::dragWindow(*backend, *p->window, event.where, dragLimitRect, palette_bounds_changing);
  const platform::Point after = get_palette_location(p);
  p->flags &= ~kPaletteRaised;
  move_behind_first(obj);
  browsers_follow_palette(p);
  // Shift is read from the event that began the drag. The group includes the dragged palette, so a
  // size of 1 means it has no neighbours.
  if (!(event.modifiers & platform::kShift) || group.size() < 2) return;
  // Measured after the drag, so any snapping is included and the group keeps its spacing. From
  // (100,50) to (130,40) the others move by 30 and -10.
  const int dx = after.x - before.x, dy = after.y - before.y;
  for (palette* other : group) {
    if (other == p || !other->window) continue;
    const platform::Rect b = other->window->bounds();
    other->window->moveTo({b.x + dx, b.y + dy});
    browsers_follow_palette(other);
  }
  backend->present();
}

void CPI__zoom(window_obj* obj, bool) { temp_switch_palette_states(palette_of(obj)); }

void OnPaletteVisibilityChange(palette* p, bool visible) {
  if (!p) return;
  for (TQueue* q = p->objects.Begin(); q != p->objects.End(); q = q->next)
    static_cast<palette_obj*>(q)->OnPaletteVisibilityChange(visible);
}

namespace {
void show_hide_window(palette* p, bool show, bool update_object, bool force, bool tell) {
  if (!p || !p->window) return;
  // Besides saving work, this protects `open`: hiding a hidden palette again would copy the
  // already false `shown` into it. A forced call does exactly that.
  if (!force && p->window->visible() == show) return;
  OnPaletteVisibilityChange(p, show);
  p->window->setVisible(show);
  if (tell) tell_visibility_service(p->index, show);
  if (!update_object) return;
  if (compiled_interface_object* obj = FindPaletteWindowObj(p)) {
    // `open` takes the previous `shown`, so it must be set first. Hiding a shown palette leaves
    // open true and shown false; showing it again gives open false and shown true.
    obj->open = obj->shown;
    obj->shown = show;
  }
}
}  // namespace

void ShowHidePaletteWindow(palette* p, bool show, bool update_object, bool force) {
  show_hide_window(p, show, update_object, force, true);
}

void ShowHidePaletteWindowUntold(palette* p, bool show) { show_hide_window(p, show, true, false, false); }

void toggle_palette(palette* p) {
  compiled_interface_object* obj = FindPaletteWindowObj(p);
  // The window object's own window_menu slot does the toggling; a palette without an object or a
  // slot is left as it is.
  if (!obj || !obj->window_menu) return;
  obj->window_menu(obj);
  if (p->index == kLayersPalette || p->index == kThirdFixedPalette) adjust_docking_windows();
}

bool is_palette_visible(const palette* p) { return p && p->window && p->window->visible(); }

short palette_menu_category(short index) {
  for (const PaletteMenuCategory& entry : kPaletteMenuCategories)
    if (entry.palette == index) return entry.category;
  return -1;
}

short palette_visibility_id(short index) {
  for (const PaletteMenuCategory& entry : kPaletteMenuCategories)
    if (entry.palette == index) return entry.visibility;
  return -1;
}

void tell_visibility_service(short index, bool visible) {
  const short id = palette_visibility_id(index);
  // Zero is a real id, that of palette 3, so only a negative number means there is nobody to tell.
  if (id < 0) return;
  if (auto f = window_object_hooks().visibility_changed) f(id, visible);
}

void hide_palettes(bool) {
  if (auto f = window_object_hooks().hide_all) f();
}

void show_palettes(bool) {
  if (auto f = window_object_hooks().show_all) f();
}

void hide_all_palettes() {
  hide_palettes(true);
  // The hook covers the main palettes and this call the rest. Both precede the menu updates, which
  // read what is visible by then.
  hide_untracked_palettes();
  palettes_state.palettes_hidden = true;
  score_card_update_all_menus();
  update_palette_menu_categories();
}

void show_all_palettes() {
  // Taken before anything is shown; after the hook has run, a main palette may be visible and the
  // answer would be wrong.
  const bool none_shows = !any_palette_visible();
  show_palettes(true);
  show_untracked_palettes(none_shows);
  palettes_state.palettes_hidden = false;
  score_card_update_all_menus();
  update_palette_menu_categories();
}

bool any_palette_visible() {
  auto any_visible = window_object_hooks().any_visible;
  return (any_visible && any_visible()) || any_untracked_palette_visible();
}

void toggle_all_palettes() {
  // Read once, before the change: the same value picks the action and then checks the menu item,
  // which is checked after hiding and unchecked after showing.
  const bool any = any_palette_visible();
  if (any) hide_all_palettes();
  else show_all_palettes();
  update_menu_category(kShowHidePalettesCategory, any);
}

void end_palettes_hidden() {
  palettes_state.palettes_hidden = false;
  // Must precede the loop below. A palette brought back has open false and shown true and is
  // passed over; still hidden, it would have open true and shown false, and its go_away would be
  // called. The false argument limits the return to marked palettes.
  show_untracked_palettes(false);
  update_menu_category(kShowHidePalettesCategory, false);
  if (!windows) return;
  window_obj* frame_stack = nullptr;
  for (Queue* q = windows->next; q != windows; q = q->next) {
    // Only the first frame-stack window in the ring is remembered.
    if (member(q, kFrameStackWindowKind) && !frame_stack) frame_stack = static_cast<window_obj*>(q);
    if (!member(q, kMenuWindowKind)) continue;
    auto* m = static_cast<menu_window_obj*>(q);
    if (m->open && !m->shown && m->go_away) m->go_away(m);
  }
  if (frame_stack && frame_stack->window) {
    frame_stack->window->setVisible(true);
    bring_object_to_front(frame_stack);
  }
}

void update_show_hide() {
  // Goes by the window objects' `shown` flags, not the windows themselves. With no window list
  // nothing counts as shown, so the palettes are taken as hidden and the item is checked.
  bool any_shown = false;
  if (windows)
    for (Queue* q = windows->next; q != windows; q = q->next)
      if (member(q, kMenuWindowKind) && static_cast<window_obj*>(q)->shown) any_shown = true;
  palettes_state.palettes_hidden = !any_shown;
  update_menu_category(kShowHidePalettesCategory, palettes_state.palettes_hidden);
}

void adjust_docking_windows() {}
void cleanup_palettes(short, const platform::Rect*) {}

}  // namespace palettes
