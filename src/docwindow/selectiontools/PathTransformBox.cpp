/*
 * Runs a scale, skew or rotate drag on the selected paths by moving only an XOR outline of their
 * bounds and changing the paths at release. Each press puts neutral values in
 * frisket_point_params, chooses a point transform for the box and an operation for the paths, then
 * calls begin. Moves rewrite those shared parameters and redraw the box. Skew and rotation track
 * the pointer inside the press call, while scaling keeps its state between events. std_terminate
 * applies the operation with the last parameters.
 */
#include "docwindow/selectiontools/PathTransformBox.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/selectiontools/FrisketXor.h"
#include "docwindow/selectiontools/PathAdjuster.h"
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
#include "selection/paths/FrisketAdjust.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketSelectionRecorder.h"
#include "selection/paths/FrisketSet.h"
#include "selection/paths/FrisketTransform.h"

namespace {

constexpr short kRotateCursor = 217;
// Undo menu texts of a scale, a skew and a rotation of the paths.
constexpr short kScaleMenuText = 249, kSkewMenuText = 250, kRotateMenuText = 248;

struct TransformBox {
  Bounds std_bounds;
  int32_t corners[4][2] = {};  // std_p1 .. std_p4
  frisket_point_fn std_xform = nullptr;
  frisket_op std_proc = nullptr;
  bool std_do_orient = false;
  bool std_any_move = false;
  bool std_onscreen = false;
  // Union of the paths' screen rectangles at the press, so that std_terminate can redraw the place
  // they leave.
  Rect std_inval{0, 0, 0, 0};
  bool std_inval_virgin = true;
  TsryEditArea* area = nullptr;
  short undo_text = 0;
  // The scale drag.
  bool adjusting = false;  // frisket_adjusting
  FrisketScaleHandle scale{};
  int32_t mag_dbpt[2] = {0, 0};
  Point mag_last{0, 0};
};
TransformBox& box_state() {
  static TransformBox b;
  return b;
}

void set_cursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

void show_now() { xor_show_now(); }

Point window_of(DocEvent const& event) { return Point{short(event.localPoint.y), short(event.localPoint.x)}; }

// Rounds 16.16 to the nearest whole pixel, halves upward: 0x18000 (1.5) gives 2 and -0x18000 gives
// -1. The sum is made in 64 bits so that values near the int32_t limit don't overflow.
int32_t round_pixel(int32_t v) { return int32_t((int64_t(v) + 0x8000) >> 16); }

// The drag's values in frisket_point_params must be in place before begin, which runs this
// transform for the first time.
void compute_std_rect(frisket_point_fn xform, frisket_op proc, bool orient) {
  set_bounds(&box_state().std_bounds);
  box_state().std_xform = xform;
  box_state().std_proc = proc;
  box_state().std_do_orient = orient;
}

void xform_std_rect() {
  Bounds const& b = box_state().std_bounds;
  int32_t const c[4][2] = {{b.min_a, b.min_b}, {b.max_a, b.min_b}, {b.max_a, b.max_b}, {b.min_a, b.max_b}};
  for (int i = 0; i < 4; ++i) {
    box_state().corners[i][0] = c[i][0];
    box_state().corners[i][1] = c[i][1];
    if (box_state().std_xform) box_state().std_xform(box_state().corners[i]);
  }
  palette_update_selection_rect_info(
      Rect{short(round_pixel(box_state().corners[0][1])), short(round_pixel(box_state().corners[0][0])),
           short(round_pixel(box_state().corners[2][1])), short(round_pixel(box_state().corners[2][0]))},
      true);
}

// Drawing the same outline twice removes it, so corners must not change between the two calls.
// std_onscreen records which of the two came last.
void xor_std_rect() {
  if (!box_state().area) return;
  std::vector<Point> w;
  for (auto const& c : box_state().corners) w.push_back(picture_fixed_window_point(*box_state().area, c));
  xor_window_polyline(xor_target(*box_state().area), w, true, true);
  box_state().std_onscreen = !box_state().std_onscreen;
}

frisket* std_union_rect(frisket* f) {
  Rect r;
  canvas* doc = box_state().area ? box_state().area->GetCanvas() : nullptr;
  if (!doc || frisket_screen_rect(doc, f, &r)) return nullptr;
  if (box_state().std_inval_virgin) box_state().std_inval = r;
  else
    box_state().std_inval = Rect{
        std::min(box_state().std_inval.top, r.top), std::min(box_state().std_inval.left, r.left),
        std::max(box_state().std_inval.bottom, r.bottom), std::max(box_state().std_inval.right, r.right)};
  box_state().std_inval_virgin = false;
  return nullptr;
}

// What every drag does at its press once the transform is chosen.
void begin(DocEvent const& event, short undo_text) {
  box_state().area = event.area;
  box_state().undo_text = undo_text;
  box_state().std_any_move = false;
  box_state().std_onscreen = false;
  box_state().std_inval_virgin = true;
  set_frisket_hotspot_display(event.area, false);
  trav_ss(std_union_rect, false);
  xform_std_rect();
}

// A change of the factors: the undo frame before the first, then the box where it now lies.
void redraw_box() {
  // std_any_move also tells std_terminate that there is something to apply. It stays set even if
  // the pointer returns to the press point.
  if (!box_state().std_any_move) {
    if (canvas* doc = box_state().area->GetCanvas()) save_frisket_only_undo(doc, box_state().undo_text);
    box_state().std_any_move = true;
  }
  // The old outline must be erased before xform_std_rect overwrites the corners it was drawn from.
  if (box_state().std_onscreen) xor_std_rect();
  xform_std_rect();
  xor_std_rect();
  show_now();  // once the box stands where it now lies
}

// The pointer's 16.16 picture point and whether its window point moved since the last one.
bool track_point(DocEvent const& event, platform::Point screen, Point* last, int32_t* p) {
  DocEvent const at(event.window, WinPoint(screen.x, screen.y), false, event.modifiers);
  Point const w{short(at.localPoint.y), short(at.localPoint.x)};
  // An unmoved pointer leaves p unset, so callers must test the result before using it.
  if (w.h == last->h && w.v == last->v) return false;
  *last = w;
  adjuster_picture_point(event, w, p);
  return true;
}

// Returns at once when there is no backend or the left button is already up; the caller then
// reaches std_terminate with std_any_move still false, and the paths stay as they are.
void follow(DocEvent const& event, std::function<void(int32_t const*)> const& on_point) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !(backend->buttonState() & platform::kLeftButton)) return;
  Point last = window_of(event);
  platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
                       [&](platform::Point screen) {
                         int32_t p[2];
                         if (track_point(event, screen, &last, p)) on_point(p);
                       });
}

frisket* orient_clockwise(frisket* f) {
  orient_frisket(f, false);
  return nullptr;
}

frisket* owner_bounds(frisket* f) {
  frisket_bounds(f);
  return nullptr;
}

}  // namespace

bool frisket_adjusting() { return box_state().adjusting; }

void frisket_adjust_down(DocEvent const& event, short handle) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return;
  box_state().mag_last = window_of(event);
  Bounds b;
  set_bounds(&b);
  box_state().scale = frisket_scale_handle(b, handle);
  FrisketPointParams& params = frisket_point_params();
  params.mag_anchor[0] = box_state().scale.anchor[0];
  params.mag_anchor[1] = box_state().scale.anchor[1];
  params.mag_x_apply = box_state().scale.x_scales;
  params.mag_y_apply = box_state().scale.y_scales;
  // 0x10000 is 1.0 in 16.16, so begin starts from an unscaled box.
  params.mag_x_factor = params.mag_y_factor = 0x10000;
  set_cursor(box_state().scale.cursor);
  Point w = box_state().mag_last;
  event.area->window_point_to_picture_fixed(&w, box_state().mag_dbpt);
  // The box and the paths need transforms of the same kind, so both choices below hang on this one
  // flag.
  bool const whole = doc->rectangle_selection != 0;
  compute_std_rect(whole ? me_point_constrained : me_point,
                   whole ? magnify_frisket_constrained : magnify_frisket, false);
  begin(event, kScaleMenuText);
  box_state().adjusting = true;
}

void frisket_adjust_move(DocEvent const& event) {
  if (!box_state().adjusting || !event.area) return;
  Point const w = window_of(event);
  if (w.h == box_state().mag_last.h && w.v == box_state().mag_last.v) return;
  box_state().mag_last = w;
  int32_t p[2];
  adjuster_picture_point(event, w, p);
  bool const proportional = (event.modifiers & kDocShiftKey) != 0;
  int32_t xf, yf;
  // Without usable factors the last box and parameters stand, and a release would apply those.
  if (!frisket_scale_factors(box_state().scale, box_state().mag_dbpt, p, proportional, box_state().std_bounds,
                             &xf, &yf))
    return;
  frisket_point_params().mag_x_factor = xf;
  frisket_point_params().mag_y_factor = yf;
  redraw_box();
}

void frisket_skew_down(DocEvent const& event, short handle) {
  if (!event.doc || !event.area) return;
  Bounds b;
  set_bounds(&b);
  FrisketSkewHandle const h = frisket_skew_handle(b, handle);
  FrisketPointParams& params = frisket_point_params();
  params.skew_anchor[0] = h.anchor[0];
  params.skew_anchor[1] = h.anchor[1];
  params.skew_x_apply = h.x_apply;
  params.skew_x_factor = params.skew_y_factor = 0;
  set_cursor(h.cursor);
  // The last argument makes std_terminate run orient_clockwise over the paths after the skew;
  // scaling and rotation leave that step out.
  compute_std_rect(sk_point, skew_frisket, true);
  int32_t s[2];
  Point w = window_of(event);
  event.area->window_point_to_picture_fixed(&w, s);
  begin(event, kSkewMenuText);
  follow(event, [&](int32_t const* p) {
    int32_t xf, yf;
    if (!frisket_skew_factors(h, s, p, &xf, &yf)) return;
    frisket_point_params().skew_x_factor = xf;
    frisket_point_params().skew_y_factor = yf;
    redraw_box();
  });
  std_terminate(event.area);
}

void frisket_rot_down(DocEvent const& event) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return;
  // The middle of the selected top-level paths.
  Bounds b;
  for (queue* q = doc->friskets.next; q != &doc->friskets; q = q->next) {
    auto* f = static_cast<frisket*>(q);
    if (f->flags & kFrisketSelected) add_bounds_to_bounds(f->bounds, &b);
  }
  // A minimum above the maximum means no top-level path was selected and b is still empty; the
  // bounds then come from set_bounds.
  if (b.min_a > b.max_a) set_bounds(&b);
  FrisketPointParams& params = frisket_point_params();
  params.rot_anchor[0] = (b.min_a + b.max_a) / 2;
  params.rot_anchor[1] = (b.min_b + b.max_b) / 2;
  // The identity matrix in 16.16, so the box starts unturned.
  params.rot_matrix[0] = params.rot_matrix[3] = 0x10000;
  params.rot_matrix[1] = params.rot_matrix[2] = 0;
  set_cursor(kRotateCursor);
  compute_std_rect(re_point, rotate_frisket2, false);
  int32_t s[2];
  Point w = window_of(event);
  event.area->window_point_to_picture_fixed(&w, s);
  begin(event, kRotateMenuText);
  int32_t const anchor[2] = {params.rot_anchor[0], params.rot_anchor[1]};
  follow(event, [&](int32_t const* p) {
    if (!frisket_rotation_matrix(anchor, s, p, frisket_point_params().rot_matrix)) return;
    redraw_box();
  });
  std_terminate(event.area);
}

// Needed after a press that never moved as well, since it ends the drag state and brings the hot
// spots back. A null area means the one stored at the press.
void std_terminate(TsryEditArea* area) {
  box_state().adjusting = false;
  if (!area) area = box_state().area;
  canvas* doc = area ? area->GetCanvas() : nullptr;
  // The outline goes before the paths are redrawn, because XOR over changed pixels would no longer
  // cancel it.
  if (box_state().std_onscreen) xor_std_rect();
  show_now();
  if (!doc) return;
  // A press without movement leaves the paths, their flags and the undo list alone.
  if (box_state().std_any_move && box_state().std_proc) {
    trav_ss(box_state().std_proc, false);
    // Bounds are worked out again only after std_proc, as they describe the points it has just
    // changed.
    trav_ss(owner_bounds, true);
    frisket_bounds_queue(&doc->friskets, true);
    if (box_state().std_do_orient) trav_ss(orient_clockwise, false);
    area->InvalidateWindow(box_state().std_inval);
    invalidate_friskets();
    area->Invalidate();
    doc->changed = true;
    rec_frisket_selection(true);
  }
  set_frisket_hotspot_display(area, true);
  // are_rendered reports through this shared flag, so it is cleared first; a value left from an
  // earlier walk could otherwise trigger change_friskets.
  frisket_set_state.ar_found = false;
  trav_ss(are_rendered, false);
  if (box_state().std_any_move && frisket_set_state.ar_found) change_friskets(doc);
  if (auto f = picture_hooks().update_layer_corner_info) f(false);
  host_menu_update();
  if (auto f = undo_hooks().undo_paste_enables) f();
  // Cleared last, since the change_friskets test above still reads it.
  box_state().std_any_move = false;
}
