/*
 * Edits the path of a text by mouse, with a TextCurveDrag carrying the state from press to
 * release. A press fills it, each step moves the handle it names, and the release resets it and
 * reports whether the path changed. Undo saves the path as it stood, so a frame is opened ahead of
 * the first change and only once per drag. Adding a point enters the same drag with its frame
 * already open, while removing one is finished at the press.
 */
#include "text/TextCurveDrags.h"

#include <cmath>
#include <cstdlib>

#include "picture/model/TextCruiser.h"
#include "picture/model/UndoSave.h"
#include "shapes/float/CurveTransformation.h"
#include "text/TextObject.h"

namespace {

DTCurveTransformation* CurveOf(text_cruiser* layer) {
  return layer && layer->text ? layer->text->curve : nullptr;
}

// Drops the fraction and limits the value to the range of a short. The comparisons are negated so
// that a NaN also lands on -32768 and is never cast.
short Whole(float f) {
  if (!(f > -32768.0f)) return -32768;
  if (!(f < 32767.0f)) return 32767;
  return short(f);
}
Point PointOf(Vector2D p) { return Point{Whole(p.y), Whole(p.x)}; }

// The point under `p`, searched with the handles' radius in window pixels.
int PointUnder(DTCurveTransformation& curve, Vector2D p, float scale) {
  // The curve's view scale is borrowed for the search and put back afterwards; a scale that is not
  // finite or not positive counts as 1.
  const float before = curve.GetViewScale();
  curve.SetViewScale(std::isfinite(scale) && scale > 0 ? scale : 1.0f);
  const int id = curve.FindHandle(PointOf(p));
  curve.SetViewScale(before);
  return id;
}

// Saves the path as it is at the call and closes the frame at once, so it has to run before the
// change.
void OpenUndo(text_cruiser* layer, short menu_text) {
  init_operations_undo(menu_text);
  add_undo_text_curve_parameters(layer);
  done_with_undo();
}

bool StrictlyInside(DTBounds const& b, Vector2D p) {
  return !b.Null() && p.x > b.left && p.x < b.right && p.y > b.top && p.y < b.bottom;
}

void Start(text_cruiser* layer, int point, bool whole, int h, int v, TextCurveKeys const& keys,
           TextCurveDrag* drag) {
  *drag = TextCurveDrag{};
  drag->layer = layer;
  drag->point = point;
  drag->whole = whole;
  // Carrying the whole text turns on both mirror and toggle, whatever keys were held.
  drag->mirror = whole || keys.shift_only;
  drag->toggle = whole || keys.command_or_control_only;
  drag->press_h = h;
  drag->press_v = v;
}

}  // namespace

bool text_curve_point_down(text_cruiser* layer, Vector2D p, int window_h, int window_v, float scale,
                           TextCurveKeys const& keys, TextCurveDrag* drag) {
  *drag = TextCurveDrag{};
  DTCurveTransformation* curve = CurveOf(layer);
  if (!curve) return false;
  const int id = PointUnder(*curve, p, scale);
  // A press that hits no point passes -1, which clears the selection; the redraw happens only when
  // the selection really changed.
  if (curve->SelectBezierPoint(id < 0 ? -1 : id)) text_object(layer)->RedrawFloater();
  if (id >= 0) {
    Start(layer, id, false, window_h, window_v, keys, drag);
    return true;
  }
  DTBounds shown;
  text_object(layer)->GetDisplayBounds(&shown);
  if (!keys.command_or_control || !StrictlyInside(shown, p)) return false;
  curve->SetMoveCurveTextFlag(true);
  Start(layer, 0, true, window_h, window_v, keys, drag);
  // The text keeps its place under the pointer: the path's start follows at the press's offset
  // (taking the pointer itself as the start would make the text jump there).
  Vector2D start;
  curve->GetCenter(start);
  // With the start at (10, 20) and a press at (50, 25) the offset is (-40, -5), so an unmoved
  // pointer maps back to the start.
  drag->offset = start - p;
  return true;
}

bool text_curve_point_step(TextCurveDrag& drag, Vector2D p, int window_h, int window_v) {
  DTCurveTransformation* curve = CurveOf(drag.layer);
  if (!curve || drag.point < 0) return false;
  // A distance of 3 window pixels is still ignored, 4 on either axis is accepted. Acceptance lasts
  // for the drag, so the point can later return close to the press.
  if (!drag.accepted) {
    if (std::abs(window_h - drag.press_h) <= kTextCurveDeadZone &&
        std::abs(window_v - drag.press_v) <= kTextCurveDeadZone)
      return false;
    drag.accepted = true;
  }
  const Point to = PointOf(p + drag.offset);
  // A move onto the handle's own point changes nothing, and opens no step.
  const int index = curve->FindIndex(drag.point);
  DTHandle const* handle = index < 0 ? nullptr : curve->HandleAt(uint32_t(index));
  if (!handle || (handle->where.h == to.h && handle->where.v == to.v)) return false;
  if (!drag.undo_open) {
    OpenUndo(drag.layer, kUndoTextCurveMove);
    drag.undo_open = true;
  }
  CTextObject& text = *text_object(drag.layer);
  DTBounds before;
  text.GetDisplayBounds(&before);
  // A single point toggles only on its first successful move, as repeating it would flip the
  // corner back and forth; the whole text passes it on each move.
  const bool toggle = drag.whole || (drag.toggle && !drag.moved);
  if (!curve->MoveHandle(drag.point, to, drag.mirror, toggle)) return false;
  drag.moved = true;
  text.RedrawCompletelyFloaterImmediate(before);
  return true;
}

bool text_curve_point_up(TextCurveDrag& drag) {
  DTCurveTransformation* curve = CurveOf(drag.layer);
  if (curve) curve->SetMoveCurveTextFlag(false);
  // Read before the drag is reset below, which clears `moved`.
  const bool record = curve && drag.moved;
  if (record) text_object(drag.layer)->UpdateFloaterBounds();
  drag = TextCurveDrag{};
  return record;
}

bool text_curve_add_down(text_cruiser* layer, Vector2D p, int window_h, int window_v, float scale,
                         TextCurveKeys const& keys, TextCurveDrag* drag) {
  *drag = TextCurveDrag{};
  DTCurveTransformation* curve = CurveOf(layer);
  if (!curve) return false;
  if (PointUnder(*curve, p, scale) >= 0) return false;
  OpenUndo(layer, kUndoTextCurveEdit);
  const int id = curve->AddBezierPoint(PointOf(p));
  if (id < 0) return false;
  curve->SelectBezierPoint(id);
  text_object(layer)->RedrawCompletelyFloater();
  Start(layer, id, false, window_h, window_v, keys, drag);
  // Tells the steps that follow that the path is already saved, so adding and dragging stay one
  // undo step.
  drag->undo_open = true;
  drag->moved = true;  // the added point is recorded even without a move
  return true;
}

bool text_curve_remove_down(text_cruiser* layer, Vector2D p, float scale) {
  DTCurveTransformation* curve = CurveOf(layer);
  if (!curve) return false;
  // Only points are removed: the selected point's wings, which would be found first, go away
  // for the search (and come back when nothing is hit).
  const int selected = curve->GetSelected();
  curve->SelectBezierPoint(-1);
  const int id = PointUnder(*curve, p, scale);
  // A path without segments is left alone, even when a point is hit.
  if (id < 0 || curve->SegmentCount() == 0) {
    curve->SelectBezierPoint(selected);
    return false;
  }
  DTBounds before;
  text_object(layer)->GetDisplayBounds(&before);
  OpenUndo(layer, kUndoTextCurveEdit);
  curve->RemoveBezierPoint(id);
  text_object(layer)->RedrawCompletelyFloaterImmediate(before);
  return true;
}
