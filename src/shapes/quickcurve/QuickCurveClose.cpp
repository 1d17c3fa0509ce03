/*
 * Turns open outlines into closed ones and walks a single selected control point along its
 * outline. Closing works on one selected shape at a time: the undo record comes first, then
 * geometry and paint, then bounds, the recorded step and the redraw. Script playback enters
 * through the same function as the command. Both halves rely on one rule: after a change to record
 * 0, the copy of it at the end of the array is written again.
 */
#include "shapes/quickcurve/QuickCurveClose.h"

#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerVisitors.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"
#include "shapes/selection/ControlPointSelection.h"
#include "shapes/selection/ShapeWalks.h"

namespace {

constexpr short kTokenQuickCurveClose = 188;
constexpr short kCloseMenuText = 188;

void paint_closed(shape* s) {
  uint32_t const flags = shapes_preferences.tool_flags;
  // Both bits are cleared first, so with neither preference on the closed shape has no fill and no
  // stroke.
  s->flags &= ~(kCruiserFilled | kCruiserStroked);
  if (flags & kClosingFills) s->flags |= kCruiserFilled;
  if (flags & kClosingStrokes) s->flags |= kCruiserStroked;
  if (shape_defaults) {
    s->fill_color = shape_defaults->fill_color;
    s->stroke_color = shape_defaults->stroke_color;
  }
}

enum class Step { kStart, kEnd, kNext, kPrev };

void step_point(Step step) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  SelectedPointCount& count = selected_point_count();
  // The scan adds to a shared counter; a count left by an earlier scan would make one selected
  // point look like several.
  count.cps_count = 0;
  control_point_scan(doc);
  if (count.cps_count != 1) return;
  shape* s = count.cps_shape[0];
  short const at = count.cps_index[0], n = s->point_count;
  short to = at;
  switch (step) {
    case Step::kStart:
      to = 0;
      break;
    case Step::kEnd:
      to = short(n - 1);
      break;
    case Step::kNext:
      to = at + 1 < n ? short(at + 1) : at;
      break;
    case Step::kPrev:
      to = at > 0 ? short(at - 1) : at;
      break;
  }
  // Clear before set: when a step stays on the same record, the reverse order would leave nothing
  // selected.
  s->points[size_t(at)].flags &= ~kAnchorSelected;
  s->points[size_t(to)].flags |= kAnchorSelected;
  rewrite_closing_copy(s);
  shape_inval_with_wings(s);
}

}  // namespace

bool close_open_path(shape* s) {
  short const n = s ? s->point_count : 0;
  if (!s || !s->is_open_path() || n < 2 || !s->has_points()) return false;
  bool const took = lock_shape(s);
  control_point& last = s->points[size_t(n - 1)];
  // One handle sits on the last anchor and the other on the first, which makes the Bezier
  // straight. From (10,0) back to (0,0) its four points are (10,0), (10,0), (0,0), (0,0).
  for (int k = 0; k < 2; ++k) {
    last.wing1[k] = last.anchor[k];
    last.wing2[k] = s->points[0].anchor[k];
  }
  last.flags = (last.flags & ~kSegmentKindMask) | kSegmentBezier;
  s->flags &= ~kShapeOpen;
  rewrite_closing_copy(s);
  unlock_shape(s, took);
  return true;
}

void close_curve_proc(cruiser* item) {
  if (!is_shape_item(item)) return;
  auto* s = static_cast<shape*>(item);
  // The same test as in close_open_path, made early so that a shape that can't be closed opens no
  // undo step.
  if (!s->is_open_path() || s->point_count < 2 || !s->has_points()) return;
  init_operations_undo(kCloseMenuText);
  add_shape_data_swap(s);
  close_open_path(s);
  paint_closed(s);
  shape_bounds(s);
  rec_quick_curve_close();
  shape_inval_with_wings(s);
}

void quick_curve_close() {
  if (!canvas::main_buffer) return;
  for_all_selected_shapes(close_curve_proc);
  canvas::main_buffer->changed = true;
  host_menu_update();
}

void quick_curve_start_point() { step_point(Step::kStart); }
void quick_curve_end_point() { step_point(Step::kEnd); }
void quick_curve_next_point() { step_point(Step::kNext); }
void quick_curve_prev_point() { step_point(Step::kPrev); }

void rec_quick_curve_close() {
  token_header const header{uint16_t(kTokenQuickCurveClose), 0, uint32_t(kTokenHeaderSize)};
  token_put(&header, sizeof header, kValueHeader);
}

bool proc_quick_curve_close(short mode, session_channel* channel, token_header* header, char**, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenQuickCurveClose, proc_quick_curve_close);
      return true;
    case kHandlerParseText: {
      token_header const made{uint16_t(kTokenQuickCurveClose), 0, uint32_t(kTokenHeaderSize)};
      if (channel) token_put_to(channel, &made, sizeof made, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      // A step is a bare header, so another length is refused; a null header passes.
      if (header && header->length != kTokenHeaderSize) return false;
      script_output("quick_curve_close\n");
      return true;
    case kHandlerPlayBack:
      if (header && header->length != kTokenHeaderSize) return false;
      quick_curve_close();
      return true;
    default:
      return true;
  }
}
