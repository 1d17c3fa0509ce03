/*
 * Decides what a press means on shapes or on a text's path, and runs the selection marquee and the
 * drag of the selected points. Selection lives in the flags of the shapes' points, so each route
 * that changes it rescans it, and the selecting routes also redraw and record it before a drag may
 * begin. The drags work in 16.16 picture coordinates and draw in exclusive-or, so what was drawn
 * has to be drawn again before the points under it change.
 */
#include "docwindow/shapetools/ShapesPointer.h"

#include <algorithm>

#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/shapetools/ShapeDragTracking.h"
#include "docwindow/shapetools/ShapeMarquee.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "docwindow/shapetools/ShapePointDrags.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/SelectionPathTokens.h"
#include "shapes/selection/ShapeWalks.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/TextCruiser.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "selection/marquee/DragGeometry.h"
#include "text/TextCurveDrags.h"
#include "textui/TextCurveToken.h"

namespace {

constexpr std::uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

// The current layer when it is a text that follows a path.
text_cruiser* TextOnPath(canvas* doc) {
  // The kind is tested before the cast, which checks nothing itself. A null result sends the press
  // on to the shape code.
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).text_item) return nullptr;
  auto* t = static_cast<text_cruiser*>(doc->current_layer);
  return t->text && t->text->curve && t->text->GetCurveMode() != 0 ? t : nullptr;
}

// Converts a window position to picture pixels with their fraction: 0x18000 becomes 1.5. Point
// takes v before h.
Vector2D PictureOf(TsryEditArea& area, short h, short v) {
  Point window{v, h};
  int32_t fixed[2];
  area.window_point_to_picture_fixed(&window, fixed);
  return Vector2D(float(fixed[0]) / 65536.0f, float(fixed[1]) / 65536.0f);
}

// The "only" keys compare the whole set: Command with Shift sets command_or_control but not
// command_or_control_only, and so does Command with Control.
TextCurveKeys KeysOf(std::uint32_t modifiers) {
  const std::uint32_t held = modifiers & kKeys;
  TextCurveKeys keys;
  keys.shift_only = held == kDocShiftKey;
  keys.command_or_control_only = held == kDocCommandKey || held == kDocControlKey;
  keys.command_or_control = (held & (kDocCommandKey | kDocControlKey)) != 0;
  return keys;
}

void SetCursor(int id) {
  if (auto f = docwindow_hooks().set_cursor) f(id);
}

// The path has changed: its step, and the document and menus told.
void text_path_changed(canvas* doc, text_cruiser* layer) {
  rec_text_curve_change(layer);
  if (doc) doc->changed = true;
  host_menu_update();
}

// A press on a text layer that follows a path: its path's points are moved, or a point is added
// there and moved. `add` picks which.
bool text_path_press(DocEvent const& event, text_cruiser* layer, bool add) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  platform::Backend* backend = window_object_hooks().backend;
  if (!area || !backend) return false;
  const short h = short(event.localPoint.x), v = short(event.localPoint.y);
  const float scale = float(screen_pixel_picture_width(area)) / 65536.0f;
  TextCurveDrag drag;
  const Vector2D at = PictureOf(*area, h, v);
  const TextCurveKeys keys = KeysOf(event.modifiers);
  // A press that starts no drag still counts as taken by the text.
  if (!(add ? text_curve_add_down(layer, at, h, v, scale, keys, &drag)
            : text_curve_point_down(layer, at, h, v, scale, keys, &drag)))
    return true;
  SetCursor(kPointDragCursor);
  auto follow = [&](platform::Point screen) {
    DocEvent const at(event.window, WinPoint(screen.x, screen.y), false,
                      doc_modifiers(backend->events().lastModifiers()));
    const short x = short(at.localPoint.x), y = short(at.localPoint.y);
    if (text_curve_point_step(drag, PictureOf(*area, x, y), x, y)) {
      if (platform::Backend* b = window_object_hooks().backend) b->present();
    }
  };
  platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y}, follow);
  // The step is recorded once, after the release, and only when the drag reports a change.
  if (text_curve_point_up(drag)) text_path_changed(doc, layer);
  return true;
}

bool text_path_pointer_down(DocEvent const& event, text_cruiser* layer) {
  return text_path_press(event, layer, false);
}

// The affected segments of every shape, in exclusive-or.
void xor_affected_curves(TsryEditArea* area, cruiser_group* group) {
  // A second call with the same points takes the lines away again, so calls come in pairs around
  // each move of the points.
  each_shape_in_list(group, [area](shape* top) {
    each_outline(top, [area](shape& s) {
      if (!s.has_points()) return;
      control_point const* cp = s.points.data();
      for (short i = 0; i < s.point_count; ++i) {
        short const next = next_anchor(s, i);
        // Segment i runs from record i to the next anchor; where there is none, as at the end of
        // an open path, nothing is drawn.
        if (next >= 0 && (cp[i].flags & kSegmentAffected)) draw_a_curve(area, &cp[i], &cp[next], true);
      }
    });
  });
}

// The picture box from two 16.16 points.
void box_of(int32_t const* a, int32_t const* b, int32_t* box) {
  box[0] = std::min(a[0], b[0]);
  box[1] = std::min(a[1], b[1]);
  box[2] = std::max(a[0], b[0]);
  box[3] = std::max(a[1], b[1]);
}

// Left and top round down, right and bottom round up: 1.5 to 3.25 becomes 1 to 4. The sum is done
// in 64 bits so that a far edge can't overflow, and the limit of 32000 leaves a short room for the
// 4 pixels inval_box adds.
Rect pixel_rect(int32_t const* box) {
  auto clamp = [](int64_t v) { return short(std::clamp<int64_t>(v, -32000, 32000)); };
  return Rect{clamp(box[1] >> 16), clamp(box[0] >> 16), clamp((int64_t(box[3]) + 0xffff) >> 16),
              clamp((int64_t(box[2]) + 0xffff) >> 16)};
}

void record_selection_path() {
  if (auto rec = layer_ops_hooks().rec_item_selection_path) rec(true);
}

// Redraws a 16.16 picture box grown by 4 pixels in the window and in the picture.
void inval_box(TsryEditArea* area, canvas* doc, int32_t const* box) {
  Rect r = pixel_rect(box);
  r = Rect{short(r.top - 4), short(r.left - 4), short(r.bottom + 4), short(r.right + 4)};
  Rect window{};
  area->picture_rect_to_window_rect(&r, &window);
  area->InvalidateWindow(window);
  inval_picture_rect(doc, &r);
}

}  // namespace

bool text_path_add_point_down(DocEvent const& event) {
  text_cruiser* layer = TextOnPath(event.doc);
  if (!layer) return false;
  text_path_press(event, layer, true);
  return true;
}

bool text_path_remove_point_down(DocEvent const& event) {
  text_cruiser* layer = TextOnPath(event.doc);
  if (!layer) return false;
  // Without a view the point can't be placed, but the press still belongs to the text.
  if (!event.area) return true;
  const short h = short(event.localPoint.x), v = short(event.localPoint.y);
  const float scale = float(screen_pixel_picture_width(event.area)) / 65536.0f;
  if (text_curve_remove_down(layer, PictureOf(*event.area, h, v), scale)) text_path_changed(event.doc, layer);
  return true;
}

// Tries its targets in order and stops at the first that takes the press: the text's path, a wing
// or anchor to drag, an anchor to select, a segment, a shape's outline, a shape's inside, and last
// the marquee. Only a press that ends on something selected goes on to drag the selection.
bool shapes_pointer_down(DocEvent const& event) {
  canvas* doc = event.doc;
  if (text_cruiser* layer = TextOnPath(doc)) return text_path_pointer_down(event, layer);
  TsryEditArea* area = event.area;
  if (!doc || !area) return false;
  // This drag is complete in itself, so only the selection scan is left to do.
  if (shapes_vertex_down(event, false)) {
    control_point_shape_selection_scan(doc);
    return true;
  }
  bool const shift = (event.modifiers & kDocShiftKey) != 0;
  bool now_selected = false;
  if (!hit_in_control_point(event, &now_selected)) {
    if (shapes_curve_down(event)) {
      control_point_shape_selection_scan(doc);
      return true;
    }
    int32_t press[2];
    press_point(event, press);
    int32_t const one = area->one_pixel();
    PathHit path;
    shape* picked = nullptr;
    bool keep = false;
    // The outline is tried before the inside, so a press near an edge picks the path it touches
    // even when it lies within another shape.
    if (rt_pick_path(doc, press, 2 * one, one, &path)) {
      picked = path.member;
    } else if (shape* inside = rt_pick_inside_shape(doc, press)) {
      picked = inside;
      // Asked before shape_pickstart, which may change the selection the answer depends on.
      keep = all_points_selected(inside);
    }
    shape_pickstart(shift, keep, doc);
    if (picked) {
      selshape(picked);
      // Asked again after selshape, so a shape left without all its points selected starts no
      // drag.
      now_selected = all_points_selected(picked);
    } else {
      shapes_rt_select_down(event, false);
    }
  }
  control_point_shape_selection_scan(doc);
  pick_inval(doc);
  record_selection_path();
  // After a marquee this is still false, so the same press can't also move points.
  if (now_selected) control_point_trans_down(event);
  return true;
}

void shapes_object_down(DocEvent const& event) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  if (!doc || !area) return;
  int32_t press[2];
  press_point(event, press);
  int32_t const one = area->one_pixel();
  bool const shift = (event.modifiers & kDocShiftKey) != 0;
  shape* found = nullptr;
  AnchorHit anchor;
  PathHit path;
  // The hit's owner is taken here, where shapes_pointer_down takes the path's member. Anchors come
  // first, then outlines, then insides.
  if (search_control_points(doc, press, one, &anchor)) found = anchor.owner;
  else if (rt_pick_path(doc, press, 2 * one, one, &path)) found = path.owner;
  else found = rt_pick_inside_shape(doc, press);
  if (!found) {
    shape_pickstart(shift, false, doc);
    shapes_rt_select_down(event, true);
    control_point_shape_selection_scan(doc);
    pick_inval(doc);
    record_selection_path();
    host_menu_update();
    return;
  }
  // The argument is worked out before the call, so it tells whether the shape was wholly selected
  // before this press.
  shape_pickstart(shift, all_points_selected(found), doc);
  selshape(found);
  control_point_shape_selection_scan(doc);
  pick_inval(doc);
  record_selection_path();
  if (all_points_selected(found)) control_point_trans_down(event);
  host_menu_update();
}

void shapes_rt_select_down(DocEvent const& event, bool objects) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  if (!doc || !area) return;
  int32_t anchor[2];
  press_point(event, anchor);
  put_sel_point(anchor);
  // The box starts with no size, so a click without a drag fails the size test below.
  int32_t box[4] = {anchor[0], anchor[1], anchor[0], anchor[1]};
  bool shown = false;
  TrackOptions const options{false, false, false, 0};
  track_point_drag(event, options, [&](PointerStep const& at) {
    box_of(anchor, at.fixed, box);
    put_sel_point(at.fixed);
    shape_xor_marquee(area, pixel_rect(box), false, kShapeRectangle);
    shown = true;
  });
  if (shown) shape_xor_marquee(area, Rect{}, true, kShapeRectangle);
  // At least 1, so that even with a pixel size of 0 an empty box is under the limit.
  int64_t const one = std::max<int32_t>(area->one_pixel(), 1);
  // Both sides must be under three screen pixels to be ignored; a marquee 1 wide and 40 high still
  // selects. The 64-bit differences can't overflow.
  if ((int64_t(box[2]) - box[0]) < 3 * one && (int64_t(box[3]) - box[1]) < 3 * one) return;
  if (objects) pick_shapes_within(doc, box);
  else pick_control_points_within(doc, box);
  host_menu_update();
}

// Moves the points as the pointer moves and records the whole drag as one step. The old extent and
// the undo data are taken before the first move, because the points themselves are changed while
// dragging.
void control_point_trans_down(DocEvent const& event) {
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  if (!doc || !area) return;
  // Must come first: the outline drawing below picks its segments by the flag set here.
  set_affected_curves(doc);
  int32_t before[4];
  bool const any = compute_affected_shape_inval(doc, before);
  bool const framed = init_operations_undo(kOperationPointMove);
  add_affected_shape_data_swaps(doc);
  int32_t previous[2];
  press_point(event, previous);
  int32_t total[2] = {0, 0};
  bool drawn = false;
  TrackOptions const options{false, true, true, kPointDragCursor};
  track_point_drag(event, options, [&](PointerStep const& at) {
    // Each step moves by the difference from the last position. From 10 to 12 to 15 the points
    // move by 2 and then 3, and the total is 5.
    int32_t const d[2] = {at.fixed[0] - previous[0], at.fixed[1] - previous[1]};
    if (!d[0] && !d[1]) return;
    // The old lines can only be taken away while the points are still where they were drawn.
    if (drawn) xor_affected_curves(area, doc);
    move_selected_control_points(doc, d);
    total[0] += d[0];
    total[1] += d[1];
    previous[0] = at.fixed[0];
    previous[1] = at.fixed[1];
    xor_affected_curves(area, doc);
    drawn = true;
  });
  if (drawn) xor_affected_curves(area, doc);
  show_overlay_now();
  // This also holds when the pointer went away and came back, since the steps then add up to 0.
  if (!total[0] && !total[1]) {
    // Nothing moved: the step just opened is not kept.
    if (framed) undo(true);
    update_undo_redo_state();
    host_menu_update();
    return;
  }
  update_cp_bounds(doc);
  // The press may have changed the selection without a step of its own: it is named first.
  rec_full_selection_path();
  rec_control_point_move(total);
  int32_t after[4];
  // The old and the new extent are both redrawn, else the shapes would stay visible where they
  // were.
  if (any) inval_box(area, doc, before);
  if (compute_affected_shape_inval(doc, after)) inval_box(area, doc, after);
  doc->changed = true;
  update_undo_redo_state();
  host_menu_update();
}
