/*
 * Handles pointer work on paths: picking, rubber-band selection, moving, copying, and showing the
 * hot spots. frisket_pointer_down is the entry; it tries the hot spots first, then a path under
 * the point, and otherwise starts a rubber band. Drags run inside platform::trackMouse, whose
 * callback removes the old exclusive-or feedback, updates the geometry and draws again. The static
 * AdjusterState carries the hot spots, the last band and the move rectangles between calls.
 * Because exclusive-or drawing has to be undone with the same points, hot spots are taken down
 * before the set changes and put back afterwards.
 */
#include "docwindow/selectiontools/PathAdjuster.h"

#include <algorithm>
#include <vector>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/FrisketXor.h"
#include "docwindow/selectiontools/PathTransformBox.h"
#include "docwindow/selectiontools/PortfolioDrop.h"
#include "docwindow/selectiontools/SelectionMove.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionQueries.h"
#include "selection/paths/FrisketAdjust.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/FrisketTransform.h"

namespace {

constexpr uint32_t kCmd = kDocCommandKey, kShift = kDocShiftKey, kOpt = kDocOptionKey;
constexpr short kMoveCursor = 216, kCopyCursor = 405;
constexpr short kMoveMenuText = 240;
constexpr int kMinimumBand = 3;  // picture pixels

// The hot spots on show: where they were drawn, to take them away again.
struct Hotspots {
  bool shown = false;  // frisket_hotspots_shown
  TsryEditArea* area = nullptr;
  platform::Window* window = nullptr;
  std::vector<Point> at;
};

// The adjuster's state: its hot spots, its last rubber band, and the move drag's window
// rectangles of the set and the area they cover.
struct AdjusterState {
  Hotspots hotspots;
  Rect select_rect{0, 0, 0, 0};
  // Points at a local vector of set_rects and is null outside that call.
  std::vector<Rect>* trans_rects = nullptr;
  TsryEditArea* trans_area = nullptr;
  Rect trans_inval{0, 0, 0, 0};
  bool trans_inval_virgin = true;
};
AdjusterState& state() {
  static AdjusterState s;
  return s;
}

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// Drags are tracked only while the left button is still down; a press already released, or a
// missing backend, is handled as a plain click.
bool can_drag() {
  platform::Backend* b = window_object_hooks().backend;
  return b && (b->buttonState() & platform::kLeftButton);
}

// The callback has a single context pointer, so the area and the output list travel together as a
// pair, whose type must match the one built in toggle_frisket_hotspot_display.
void collect_spots(frisket* owner, void* context) {
  auto& spots = *static_cast<std::pair<TsryEditArea*, std::vector<Point>*>*>(context);
  int32_t p[8][2];
  frisket_hotspot_points(owner->bounds, p);
  for (auto const& s : p) spots.second->push_back(picture_fixed_window_point(*spots.first, s));
}

// Draws the spots or takes them away, depending on whether they are there. It uses the stored
// window points, because recomputing them after a path has moved would miss the old squares.
void invert(Hotspots const& h) {
  if (!h.area) return;
  XorTarget const t = xor_target(*h.area);
  for (Point const& w : h.at) xor_hotspot_square(t, w);
}

Point window_of(DocEvent const& event) { return Point{short(event.localPoint.y), short(event.localPoint.x)}; }

Point local_of(DocEvent const& event, platform::Point screen) {
  DocEvent const at(event.window, WinPoint(screen.x, screen.y), false, event.modifiers);
  return Point{short(at.localPoint.y), short(at.localPoint.x)};
}

// Rounds a 16.16 value to the nearest whole pixel: 0x14000 (1.25) gives 0x10000, 0x18000 (1.5)
// gives 0x20000. The sum is unsigned so that it cannot overflow a signed integer.
int32_t whole_pixel(int32_t v) { return int32_t((uint32_t(v) + 0x8000u) & 0xFFFF0000u); }

void refresh_menus() { host_menu_update(); }

void paste_enables() {
  if (auto f = undo_hooks().undo_paste_enables) f();
}

// Rubber band: the four sides between the window images of its corners.
void xor_band(TsryEditArea& area, Rect const& r) {
  int32_t const l = int32_t(r.left) << 16, t = int32_t(r.top) << 16;
  int32_t const rt = int32_t(r.right) << 16, b = int32_t(r.bottom) << 16;
  int32_t const c[4][2] = {{l, t}, {rt, t}, {rt, b}, {l, b}};
  std::vector<Point> w;
  for (auto const& p : c) w.push_back(picture_fixed_window_point(area, p));
  xor_window_polyline(xor_target(area), w, true, true);
}

short frisket_rt_select_down(DocEvent const& event) {
  canvas* doc = event.doc;
  TsryEditArea& area = *event.area;
  int32_t fixed[2];
  adjuster_picture_point(event, window_of(event), fixed);
  // The shift drops the fraction, so the band runs between whole picture pixels; fixed holds h
  // first, while Point takes v first.
  Point const anchor{short(fixed[1] >> 16), short(fixed[0] >> 16)};
  Point last = anchor;
  bool onscreen = false;
  state().select_rect = Rect{anchor.v, anchor.h, anchor.v, anchor.h};
  auto follow = [&](platform::Point screen) {
    adjuster_picture_point(event, local_of(event, screen), fixed);
    Point const at{short(fixed[1] >> 16), short(fixed[0] >> 16)};
    // Movement within one picture pixel changes nothing, so the band is not redrawn.
    if (at.h == last.h && at.v == last.v) return;
    last = at;
    if (onscreen) xor_band(area, state().select_rect);
    onscreen = false;
    // Back at the anchor the band is empty and stays undrawn; onscreen records this, so that
    // nothing is removed twice.
    if (at.h != anchor.h || at.v != anchor.v) {
      state().select_rect = Rect{std::min(anchor.v, at.v), std::min(anchor.h, at.h), std::max(anchor.v, at.v),
                                 std::max(anchor.h, at.h)};
      xor_band(area, state().select_rect);
      onscreen = true;
    }
    xor_show_now();
  };
  if (can_drag())
    platform::trackMouse(*window_object_hooks().backend,
                         platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  // A second drawing with the same rectangle removes the band.
  if (onscreen) xor_band(area, state().select_rect);
  xor_show_now();
  // The band is ignored only when both sides are under 3 pixels, so 2 by 40 still picks paths.
  if (!onscreen || (state().select_rect.bottom - state().select_rect.top < kMinimumBand &&
                    state().select_rect.right - state().select_rect.left < kMinimumBand))
    return 0;
  Bounds b;
  convert_rect(state().select_rect, &b);
  // The spots are collected from the paths at the moment they are shown, so hiding them before the
  // pick and showing them after it gives spots for the new set.
  set_frisket_hotspot_display(&area, false);
  pick_friskets_within(&doc->friskets, b);
  set_frisket_hotspot_display(&area, true);
  fri_reset(true);
  refresh_menus();
  return 0;
}

// The window rectangle of a member's bounds, rounded outwards to whole pixels, and its screen
// rectangle into the area to invalidate.

frisket* union_trans_rect(frisket* f) {
  Rect screen;
  // A nonzero result skips the member: it adds neither a window rectangle nor anything to the
  // invalid area.
  if (frisket_screen_rect(state().trans_area->GetCanvas(), f, &screen)) return nullptr;
  Bounds const& b = f->bounds;
  // Minimums round down and maximums round up: bounds from 2.25 to 5.25 become 2 to 6, while an
  // exact 5.0 stays 5.
  Rect const pixels{short(b.min_b >> 16), short(b.min_a >> 16), short((b.max_b + 0xFFFF) >> 16),
                    short((b.max_a + 0xFFFF) >> 16)};
  Rect r;
  Rect in = pixels;
  state().trans_area->picture_rect_to_window_rect(&in, &r);
  state().trans_rects->push_back(r);
  // The first rectangle replaces the stored one; a union with the initial zero rectangle would
  // stretch the area to the window's origin.
  if (state().trans_inval_virgin) state().trans_inval = screen;
  else
    state().trans_inval =
        Rect{std::min(state().trans_inval.top, screen.top), std::min(state().trans_inval.left, screen.left),
             std::max(state().trans_inval.bottom, screen.bottom),
             std::max(state().trans_inval.right, screen.right)};
  state().trans_inval_virgin = false;
  return nullptr;
}

// Right and bottom are exclusive, so one is taken off to put the lines on the last pixels inside.
void xor_trans_rgn(TsryEditArea& area, std::vector<Rect> const& rects) {
  XorTarget const t = xor_target(area);
  for (Rect const& r : rects)
    xor_window_polyline(t,
                        {Point{r.top, r.left}, Point{r.top, short(r.right - 1)},
                         Point{short(r.bottom - 1), short(r.right - 1)}, Point{short(r.bottom - 1), r.left}},
                        true, true);
}

// The set's window rectangles as they now lie.
std::vector<Rect> set_rects(TsryEditArea& area) {
  std::vector<Rect> rects;
  // trav_ss takes a bare function, so the list and the area are handed to union_trans_rect through
  // the shared state. The invalid area keeps growing over repeated calls until trans_inval_virgin
  // is set again.
  state().trans_rects = &rects;
  state().trans_area = &area;
  trav_ss(union_trans_rect, false);
  state().trans_rects = nullptr;
  return rects;
}

// The offset goes to trans_frisket through the shared point parameters. Bounds are recomputed
// after the walk, since set_rects and show_set_rect read them and not the points.
void translate_set(int32_t dx, int32_t dy, canvas* doc) {
  frisket_point_params().trans_delta[0] = dx;
  frisket_point_params().trans_delta[1] = dy;
  trav_ss(trans_frisket, false);
  frisket_bounds_queue(&doc->friskets, true);
}

frisket* closed_group_bounds(frisket* f) {
  if (f->group) frisket_bounds(f);
  return nullptr;
}

void show_set_rect() {
  Bounds b;
  set_bounds(&b);
  // Bounds with the minimum above the maximum enclose nothing, so the palette is left as it is.
  if (b.min_a > b.max_a) return;
  palette_update_selection_rect_info(Rect{short(b.min_b >> 16), short(b.min_a >> 16),
                                          short((b.max_b + 0xFFFF) >> 16), short((b.max_a + 0xFFFF) >> 16)},
                                     true);
}

// `copied`: the set was just duplicated, its undo frame saved before the copies were made.
short frisket_trans_down(DocEvent const& event, bool copied) {
  canvas* doc = event.doc;
  TsryEditArea& area = *event.area;
  bool const whole = doc->rectangle_selection != 0;
  int32_t anchor[2];
  adjuster_picture_point(event, window_of(event), anchor);
  // A rectangle selection moves by whole pixels: the anchor and each later point are rounded
  // alike, so their differences have no fraction.
  if (whole) anchor[0] = whole_pixel(anchor[0]), anchor[1] = whole_pixel(anchor[1]);
  set_frisket_hotspot_display(&area, false);
  state().trans_inval_virgin = true;
  std::vector<Rect> rects = set_rects(area);
  // Copied now because it covers the place the set is about to leave; every later set_rects call
  // widens trans_inval.
  Rect const inval_before = state().trans_inval;
  bool const had_inval = !state().trans_inval_virgin;
  set_cursor((event.modifiers & kOpt) ? kCopyCursor : kMoveCursor);
  bool onscreen = false, moved = false;
  int32_t total[2] = {0, 0};
  PortfolioDrop drop = find_portfolio_drop();
  auto follow = [&](platform::Point screen) {
    // Over the portfolio the moving outline gives way to the highlight. xor_sl_rect is called only
    // when the highlight differs from what is wanted, so repeated moves do not switch it back off.
    if (over_portfolio_drop(drop, screen)) {
      if (onscreen) xor_trans_rgn(area, rects);
      onscreen = false;
      if (!drop.highlighted) xor_sl_rect(drop);
      xor_show_now();
      return;
    }
    if (drop.highlighted) {
      xor_sl_rect(drop);
      // The outline is restored at its last place before the point is compared, as the early
      // return for an unchanged point would otherwise leave nothing on screen.
      xor_trans_rgn(area, rects);
      onscreen = true;
      xor_show_now();
    }
    int32_t p[2];
    adjuster_picture_point(event, local_of(event, screen), p);
    if (whole) p[0] = whole_pixel(p[0]), p[1] = whole_pixel(p[1]);
    if (p[0] == anchor[0] && p[1] == anchor[1]) return;
    int32_t const dx = p[0] - anchor[0], dy = p[1] - anchor[1];
    // Each step moves the set by its own difference while total keeps the sum: going from 10 to 13
    // to 11 adds 3 and -2, leaving 1. The sum lets the whole move be reversed later.
    total[0] += dx;
    total[1] += dy;
    anchor[0] = p[0];
    anchor[1] = p[1];
    // The old outline must go before rects is replaced, as these are the points it was drawn with.
    if (onscreen) xor_trans_rgn(area, rects);
    translate_set(dx, dy, doc);
    rects = set_rects(area);
    xor_trans_rgn(area, rects);
    onscreen = true;
    show_set_rect();
    moved = true;
    xor_show_now();
  };
  if (can_drag())
    platform::trackMouse(*window_object_hooks().backend,
                         platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  if (onscreen) xor_trans_rgn(area, rects);
  bool const dropped = drop.highlighted;
  if (dropped) xor_sl_rect(drop);
  xor_show_now();
  bool const went = moved;
  if (dropped) {
    // Let go over the portfolio: the paths go back where they were and are stored instead.
    if (moved) translate_set(-total[0], -total[1], doc);
    // A drop does not count as a move, so the undo save below is skipped; went still remembers
    // that the screen needs repainting.
    moved = false;
    store_dropped_selection(doc);
  }
  trav_ss(closed_group_bounds, true);
  if (moved && !copied) {
    // The undo frame keeps the paths as they were before the move.
    translate_set(-total[0], -total[1], doc);
    save_frisket_only_undo(doc, kMoveMenuText);
    // Puts the set back at its new place, once the undo frame has been taken at the old one.
    translate_set(total[0], total[1], doc);
  }
  if (moved || copied) {
    // The starting place is invalidated separately, because the paths no longer lie there when
    // invalidate_friskets runs.
    if (had_inval) area.InvalidateWindow(inval_before);
    invalidate_friskets();
    area.Invalidate();
    doc->changed = true;
    rec_frisket_selection(true);
  } else if (went) {
    // Moved and put back: only the screen follows.
    if (had_inval) area.InvalidateWindow(inval_before);
    invalidate_friskets();
    area.Invalidate();
  }
  // The walk reports through this shared flag, so it is cleared first; a value left by an earlier
  // walk would otherwise count as found.
  frisket_set_state.ar_found = false;
  trav_ss(are_rendered, false);
  if (frisket_set_state.ar_found) change_friskets(doc);
  set_frisket_hotspot_display(&area, true);
  fri_reset(true);
  if (auto f = picture_hooks().update_layer_corner_info) f(false);
  refresh_menus();
  paste_enables();
  return 0;
}

}  // namespace

// Snapping changes only the local copy of the window point, which is taken by value. The event
// must have an area.
void adjuster_picture_point(DocEvent const& event, Point window, int32_t* out) {
  if (event.doc && guides_snap(event.doc)) snap_to_guides(event.doc, &window);
  event.area->window_point_to_picture_fixed(&window, out);
}

// Points into the static state, so it stays valid, but its contents change with the next rubber
// band.
Rect* frisket_rubber_band_rect() { return &state().select_rect; }

bool frisket_hotspots_shown() { return state().hotspots.shown; }

void toggle_frisket_hotspot_display(TsryEditArea* area) {
  if (state().hotspots.shown) {
    // An area that went away, or an overlay cleared by a new size, holds nothing to take off.
    if (state().hotspots.window &&
        TsryEditArea::GetFromWindow(state().hotspots.window) == state().hotspots.area &&
        !state().hotspots.window->overlay().empty())
      invert(state().hotspots);
    // Forgets the area, window and points and clears shown, even when there was nothing left to
    // remove.
    state().hotspots = Hotspots{};
    xor_show_now();
    return;
  }
  // Without an area, document or window the call returns with shown still false, so a later call
  // can try again.
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !area->GetWindow()) return;
  state().hotspots.area = area;
  state().hotspots.window = area->GetWindow();
  std::pair<TsryEditArea*, std::vector<Point>*> context{area, &state().hotspots.at};
  for_each_hotspot_owner(&doc->friskets, collect_spots, &context);
  invert(state().hotspots);
  state().hotspots.shown = true;
  xor_show_now();
}

void set_frisket_hotspot_display(TsryEditArea* area, bool show) {
  if (show == state().hotspots.shown) return;
  if (!show) {
    // Hiding goes by the remembered area and ignores the caller's, which may be a different one.
    toggle_frisket_hotspot_display(state().hotspots.area);
    return;
  }
  toggle_frisket_hotspot_display(area);
}

// Hiding and showing again recomputes the window points from the current view; spots belonging to
// another area are left alone.
void refresh_frisket_hotspots(TsryEditArea& area) {
  if (!state().hotspots.shown || state().hotspots.area != &area) return;
  set_frisket_hotspot_display(&area, false);
  set_frisket_hotspot_display(&area, true);
}

short frisket_hotspot_under(TsryEditArea* area, int32_t const* p) {
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || emptyqueue(&doc->friskets)) return kNoFrisketHotspot;
  return frisket_hotspot_at(&doc->friskets, p, area->one_pixel());
}

short rt_frisket_hotspots(TsryEditArea* area, Point doc) {
  // Whole document pixels become 16.16: 3 turns into 0x30000.
  int32_t const p[2] = {int32_t(doc.h) << 16, int32_t(doc.v) << 16};
  return frisket_hotspot_under(area, p);
}

// Returns 1 when a hot spot drag was started and passes on the result of sel_trans_down; the other
// ways out return 0.
short frisket_pointer_down(DocEvent const& event, bool use_hotspots) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return 0;
  TsryEditArea& area = *event.area;
  uint32_t const m = event.modifiers & (kCmd | kShift | kOpt);
  // With no paths in the document, a press acts on the selection itself, and only if the point
  // lies inside it.
  if (emptyqueue(&doc->friskets)) {
    if (!in_a_selection(doc, Point(event.docPoint), nullptr)) return 0;
    if (m == (kCmd | kOpt)) {
      do_selection_to_path(doc);
      update_rt_corner_info(false);
      return 0;
    }
    return sel_trans_down(event);
  }
  int32_t p[2];
  Point const window = window_of(event);
  // Hot spots are tested against the unsnapped point, since a nearby guide could pull the press
  // off the spot. The conversion gets a copy, leaving window unchanged for the snapped one later.
  Point unsnapped = window;
  area.window_point_to_picture_fixed(&unsnapped, p);
  if (use_hotspots) {
    short const handle = frisket_hotspot_under(&area, p);
    if (handle != kNoFrisketHotspot) {
      if (!(m & kCmd)) {
        frisket_adjust_down(event, handle);
        return 1;
      }
      // With Command held, odd handles skew and even ones rotate: 3 skews, 4 rotates.
      if (handle & 1) frisket_skew_down(event, handle);
      else frisket_rot_down(event);
      // With this cleared, later moves of the set are no longer rounded to whole pixels.
      doc->rectangle_selection = 0;
      return 0;
    }
  }
  adjuster_picture_point(event, window, p);
  int32_t const one = area.one_pixel();
  frisket* found = pick_frisket_at(doc, p, one);
  bool const was_selected = found && (found->flags & kFrisketSelected);
  bool const extend = (m & kShift) != 0;
  // A press on a path that is already selected, without Shift, keeps the set as it is, so that all
  // its members can be dragged together.
  if (!found || !was_selected || extend) {
    set_frisket_hotspot_display(&area, false);
    pickstart(doc, extend);
    if (!found) {
      set_frisket_hotspot_display(&area, true);
      return frisket_rt_select_down(event);
    }
    selfrisket(found);
    set_frisket_hotspot_display(&area, true);
    inval_frisket(found);
  }
  refresh_menus();
  // Shift only changes the set; no move follows it.
  if (extend) return 0;
  bool const copies = (m & kOpt) != 0;
  if (copies) {
    // One undo step takes the copies and their move away together.
    set_frisket_hotspot_display(&area, false);
    save_frisket_only_undo(doc, kMoveMenuText);
    copy_selected_friskets(&doc->friskets);
  }
  // The flag tells frisket_trans_down that the undo frame exists already, and makes it record the
  // set even when the copies were not moved.
  return frisket_trans_down(event, copies);
}
