/*
 * Turns a press on a handle of shape or text layers into a drag that redraws the layers while the
 * pointer moves. The entry functions at the end choose a transform and hand it to shape_drag or
 * text_drag; both follow the pointer through track, which passes on picture points in 16.16 fixed
 * point. Shape drags rebuild one ShapeTransformState per move, apply it between
 * begin_shape_handles and end_shape_handles, and record the last state. Text drags change the text
 * object directly and record nothing here.
 */
#include "docwindow/layertools/LayerHandleDrags.h"

#include <algorithm>

#include "docwindow/layertools/FloaterHandlesTool.h"
#include "docwindow/ShowToolCursor.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "picture/model/TextCruiser.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "shapes/ShapeHandleTokens.h"
#include "shapes/ShapeHandles.h"
#include "text/TextHandleDrags.h"
#include "textui/TextSettings.h"
#include "transform_layers/FloaterHandles.h"
#include "text/TextObject.h"

namespace {

// Masks out other event bits, so that text_drag can ask whether Shift is the one modifier held.
constexpr std::uint32_t kModifierKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;

void show_now() {
  if (platform::Backend* b = window_object_hooks().backend) b->present();
}

void fixed_point(TsryEditArea& area, Point window, int32_t* out) {
  area.window_point_to_picture_fixed(&window, out);
}

// Point takes the vertical coordinate first, hence y before x.
Point local_of(DocEvent const& event) { return Point{short(event.localPoint.y), short(event.localPoint.x)}; }

// Runs the drag's tracking: `step` gets the pointer's window point and 16.16 picture point for
// every move to a new window point; with `snap` the point follows the document's guides.
template <typename Step>
void track(DocEvent const& event, short cursor, Step const& step, bool snap = false) {
  platform::Backend* backend = window_object_hooks().backend;
  // With no backend or edit area the step never runs, so callers see a drag without changes.
  if (!backend || !event.area) return;
  show_tool_cursor(cursor);
  // Starting from the press point means a click without movement never reaches the step.
  Point last = local_of(event);
  platform::trackMouse(*backend, platform::Point{event.globalPoint.x, event.globalPoint.y},
                       [&](platform::Point screen) {
                         DocEvent const at(event.window, WinPoint(screen.x, screen.y), false,
                                           doc_modifiers(backend->events().lastModifiers()));
                         Point const window = local_of(at);
                         if (window.h == last.h && window.v == last.v) return;
                         // The unsnapped point is remembered; snapping works on a copy, so a
                         // guide's pull never affects the test for a new window point.
                         last = window;
                         Point pulled = window;
                         if (snap && guides_snap(event.doc)) snap_to_guides(event.doc, &pulled);
                         int32_t fixed[2];
                         fixed_point(*event.area, pulled, fixed);
                         step(fixed);
                         show_now();
                       });
}

// The handles of the transformed box, drawn by inversion while a shape drag runs.
struct BoxHandles {
  TsryEditArea* area;
  // Window points of the last Draw. Erase must invert exactly these squares again, since a second
  // inversion at the same place restores the pixels.
  Point at[8]{};
  bool shown = false;
  void Draw(int32_t const* box, shape_point_proc proc, ShapeTransformState const& state) {
    int32_t points[8][2];
    shape_box_handle_points(box, proc, &state, points);
    for (int i = 0; i < 8; ++i) area->picture_fixed_to_window_point(points[i], &at[i]);
    invert_handle_squares(*area, at);
    shown = true;
  }
  // Does nothing while no handles are shown, so it can be called before the first Draw and again
  // after the last round.
  void Erase() {
    if (shown) invert_handle_squares(*area, at);
    shown = false;
  }
};

Rect grown(Rect r, short by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

// One drag of the selected shapes: `setup` places the fixed point from the box, `step` sets the
// transform for the pointer (false: skip the round), `record` writes the token at the end.
template <typename Setup, typename Step, typename Record>
void shape_drag(DocEvent const& event, short operation, short cursor, shape_point_proc proc,
                Setup const& setup, Step const& step, Record const& record) {
  canvas* doc = event.doc;
  if (!doc || !event.area) return;
  ShapeRefList list;
  if (!begin_shape_handles(doc, operation, &list)) {
    // The list is closed even when begin_shape_handles fails, so each begin is paired with an end.
    end_shape_handles(doc, list);
    return;
  }
  ShapeTransformState state;
  setup(list.ref_bounds, &state);
  int32_t press[2];
  fixed_point(*event.area, local_of(event), press);
  BoxHandles handles{event.area};
  bool applied = false;
  track(event, cursor, [&](int32_t const* p) {
    // A refused step leaves the shapes and the handles of the previous round on screen.
    if (!step(&state, press, p)) return;
    handles.Erase();
    Rect changed;
    apply_shape_handles(list, proc, state, &changed);
    Rect area = grown(changed, 4);
    inval_picture_rect(doc, &area);
    // The handles are computed from the box at the press plus the whole transform, not from the
    // previous round, so rounding does not build up.
    handles.Draw(list.ref_bounds, proc, state);
    applied = true;
  });
  handles.Erase();
  show_now();
  // A click, or a drag whose steps were all refused, records no token and leaves the document's
  // changed flag alone.
  if (applied) {
    record(state);
    doc->changed = true;
  }
  end_shape_handles(doc, list);
}

void text_drag(DocEvent const& event, text_cruiser* layer, TextDrag drag, short handle) {
  CTextObject* text = text_object(layer);
  if (!text || !event.area || !event.doc) return;
  int32_t press[2];
  fixed_point(*event.area, local_of(event), press);
  TextDragStart start;
  bool const shift = (event.modifiers & kDocShiftKey) != 0;
  short const cursor = text_drag_start(*text, drag, handle, layer->bounds,
                                       Vector2D(press[0] / 65536.0f, press[1] / 65536.0f), shift, &start);
  // Handed to text_rotate_step by address, so it lasts from one move to the next.
  float previous = start.angle;
  // False just when Shift alone is held at the press; no modifier, or Shift with Option, gives
  // true. Later key changes have no effect.
  bool const turn_curve = (event.modifiers & kModifierKeys) != kDocShiftKey;
  canvas* doc = event.doc;
  track(
      event, cursor,
      [&](int32_t const* p) {
        Vector2D const m(p[0] / 65536.0f, p[1] / 65536.0f);
        // Copied by value, because UpdateFloaterBounds below changes the layer's bounds and the
        // old place needs redrawing too.
        Rect const before = layer->bounds;
        bool changed = false;
        switch (drag) {
          case TextDrag::kAdjust:
            changed = text_adjust_step(*text, start, m);
            break;
          case TextDrag::kSkew:
            changed = text_skew_step(*text, start, m);
            break;
          case TextDrag::kRotate:
            changed = text_rotate_step(*text, start, m, &previous, turn_curve);
            break;
        }
        if (!changed) return;
        // The property bar shows the size after a scale or slant, the angle after a slant or turn.
        if (drag != TextDrag::kRotate) update_text_point_size(layer);
        if (drag != TextDrag::kAdjust) text_angle_update_proc(false);
        text->UpdateFloaterBounds();
        Rect area = before;
        Rect const& after = layer->bounds;
        // Union of old and new bounds: a left edge going from 10 to 14 keeps 10, so the strip the
        // text has left is redrawn.
        area.left = std::min(area.left, after.left), area.top = std::min(area.top, after.top);
        area.right = std::max(area.right, after.right), area.bottom = std::max(area.bottom, after.bottom);
        area = grown(area, 2);
        inval_picture_rect(doc, &area);
        doc->changed = true;
      },
      drag != TextDrag::kRotate);
}

}  // namespace

void shapes_adjust_down(DocEvent const& event, short handle) {
  // Read once at the press, so pressing or releasing Shift during the drag changes nothing.
  bool const proportional = (event.modifiers & kDocShiftKey) != 0;
  int32_t box[4] = {0, 0, 0, 0};
  shape_drag(
      event, kOperationScaleShapes, kFloaterHandles[handle & 7].cursor, adjust_proc,
      [&](int32_t const* b, ShapeTransformState* s) {
        // Kept outside shape_drag's own list because the step needs the box at the press in every
        // round, and shape_drag passes it to the setup alone.
        std::copy(b, b + 4, box);
        shape_scale_setup(handle, b, s);
      },
      [&](ShapeTransformState* s, int32_t const* press, int32_t const* p) {
        return shape_scale_step(s, box, press, p, proportional);
      },
      [](ShapeTransformState const& s) {
        rec_adjust_shape_handles(s.float_x_apply, s.float_y_apply, s.float_x_factor, s.float_y_factor,
                                 s.float_anchor[0], s.float_anchor[1]);
      });
}

void shapes_rot_down(DocEvent const& event) {
  shape_drag(
      event, kOperationRotateShapes, 217, rot_proc,
      [](int32_t const* b, ShapeTransformState* s) { shape_rotate_setup(b, s); },
      [](ShapeTransformState* s, int32_t const* press, int32_t const* p) {
        return shape_rotate_step(s, press, p);
      },
      [](ShapeTransformState const& s) {
        // The four matrix terms and the anchor are those of the last applied step, so one token
        // stands for the whole turn.
        int32_t const* m = s.rot_matrix;
        rec_shape_rots(m[0], m[1], m[2], m[3], s.float_anchor[0], s.float_anchor[1]);
      });
}

void shapes_skew_down(DocEvent const& event, short handle) {
  int32_t box[4] = {0, 0, 0, 0};
  // Handles 1 and 5 get a cursor of their own; the others share one.
  short const cursor = (handle == 1 || handle == 5) ? 123 : 122;
  shape_drag(
      event, kOperationSkewShapes, cursor, skew_proc,
      [&](int32_t const* b, ShapeTransformState*) { std::copy(b, b + 4, box); },
      [&](ShapeTransformState* s, int32_t const* press, int32_t const* p) {
        // Takes the displacement since the press, not the two points: from 655360 to 819200 is
        // 163840, or 2.5 pixels.
        return shape_skew_step(s, handle, box, p[0] - press[0], p[1] - press[1]);
      },
      [](ShapeTransformState const& s) {
        int32_t const* m = s.rot_matrix;
        rec_shape_skews(m[0], m[1], m[2], m[3], s.float_anchor[0], s.float_anchor[1]);
      });
}

void text_adjust_down(DocEvent const& event, text_cruiser* text, short handle) {
  text_drag(event, text, TextDrag::kAdjust, handle);
}
void text_skew_down(DocEvent const& event, text_cruiser* text, short handle) {
  // Even handles do nothing: handle 4 returns at once, handle 5 starts the drag.
  if (handle & 1) text_drag(event, text, TextDrag::kSkew, handle);
}
void text_rotate_down(DocEvent const& event, text_cruiser* text) {
  // Turning does not depend on which handle was pressed, so 0 is passed.
  text_drag(event, text, TextDrag::kRotate, 0);
}
