/*
 * Turns a freehand drag into a fitted shape. The pointer is traced into the shared entry path and
 * a curve is fitted to its points; the lasso turns that curve into the selection, while the quick
 * curve tool joins it to a selected open end or keeps it as a shape of its own. Shapes are packed
 * and recorded before they are attached, so playback can unpack the same curve and go through the
 * same attach step, finding its target again from the selected anchor.
 */
#include "docwindow/shapetools/QuickCurveTool.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/shapetools/ShapesPointer.h"
#include "docwindow/tools/LassoDrag.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoSave.h"
#include "picture/records/Frisket.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"
#include "selection/StrokeSelection.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/paths/FrisketFreehand.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "shapes/quickcurve/QuickCurveClose.h"
#include "shapes/quickcurve/QuickCurveFit.h"
#include "shapes/ShapeConvert.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeMemory.h"
#include "shapes/ShapePack.h"
#include "shapes/ShapePrefs.h"
#include "shapes/ShapesState.h"
#include "shapes/selection/ControlPointSelection.h"

namespace {

constexpr short kLassoTool = 5;
constexpr short kDeselectMenuText = 30;
constexpr uint32_t kKeys = kDocCommandKey | kDocShiftKey | kDocOptionKey | kDocControlKey;
// The longest packed shape a step carries, as its text form allows.
constexpr uint32_t kMostData = 100000000u;

// How the lasso's curve combines with the selection (0 new, 1 add, 2 subtract).
short& selection_style() {
  static short style = 0;
  return style;
}
short& sel_style = selection_style();

bool lasso_current() { return CToolSelector::CurrentTool() == kLassoTool; }

void paint_as(shape* s, bool fill, bool stroke) {
  s->flags &= ~(kCruiserFilled | kCruiserStroked);
  if (fill) s->flags |= kCruiserFilled;
  if (stroke) s->flags |= kCruiserStroked;
  if (shape_defaults) {
    s->fill_color = shape_defaults->fill_color;
    s->stroke_color = shape_defaults->stroke_color;
  }
}

// Tests each axis by itself and strictly: with one_pixel 10, a difference of 39 is near and 40 is
// not. The differences are taken in 64 bits so that anchors far apart cannot overflow.
bool within_four_pixels(int32_t one_pixel, int32_t const* a, int32_t const* b) {
  int64_t const near = 4 * int64_t(one_pixel);
  return std::llabs(int64_t(a[0]) - b[0]) < near && std::llabs(int64_t(a[1]) - b[1]) < near;
}

// The drawn curve's target: the selected end anchor of an open shape.
struct Target {
  shape* s = nullptr;
  bool at_start = false;
  int32_t anchor[2] = {0, 0};
};
Target find_target(canvas* doc) {
  Target t;
  short index = 0;
  // A failed search answers a null shape, which makes the attach step keep the curve separate.
  if (!selected_open_end(doc, &t.s, &index)) return Target{};
  t.at_start = index == 0;
  // The anchor is copied by value, so it stays valid when the target's points are reversed or
  // resized later.
  t.anchor[0] = t.s->points[size_t(index)].anchor[0];
  t.anchor[1] = t.s->points[size_t(index)].anchor[1];
  return t;
}

// The lasso's fitted curve, closed when left open, becomes its selection path and goes.
void lasso_selects(canvas* doc, shape* made, bool had) {
  close_open_path(made);
  // The outline has to be taken while the shape still exists and after it is closed; the shape is
  // disposed of below, and callers must not touch it again.
  frisket* outline = shape_to_frisket(made, false);
  host_floater_inval(made);
  remqueue(made);
  dispose_cruiser(made);
  host_mask_list_reset();
  lasso_takes_outline(doc, outline, sel_style, had);
}

// A floating image layer (the first of its own items when it carries some) goes down onto the
// layer that holds it before a curve is drawn.
void drop_floating_image(canvas* doc) {
  auto* current = dynamic_cast<layer*>(doc->current_layer);
  // The cast gives null both for no current layer and for one of another class, so this one test
  // covers both.
  if (!current || !kind_of(current).real_picture) return;
  cruiser* target = emptyqueue(&current->members) ? current : static_cast<cruiser*>(current->members.next);
  if (auto* p = dynamic_cast<picture*>(target)) drop_floater_on_layer(doc, p, false);
}

void write_data(session_channel* channel, std::vector<uint8_t> const& data) {
  auto const size = uint32_t(data.size());
  // The length is 12 more than the data, so 100 bytes give 112, and playback checks the size
  // against the same sum. Header, size and body must go out in the order the reader takes them in.
  token_header const header{uint16_t(kTokenQuickCurveData), 0, 12 + size};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  token_put_to(channel, &size, 4, kValueLongs);
  put_body_bytes(channel, data);
}

}  // namespace

void set_selstyle(short style) {
  // A value outside 0 to 2 is ignored and the former style stays.
  if (style >= 0 && style <= 2) sel_style = style;
}

shape* attach_quick_curve_data(shape* made, shape* target, bool at_start, int32_t const* end_anchor) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !made) return nullptr;
  bool const lasso = lasso_current();
  uint32_t const flags = shapes_preferences.tool_flags;
  shape* result = made;
  // Only the curve's first point is tested, so a curve joins when it starts at the selected end,
  // not when it finishes there. The target is tested before the hotspot, which keeps a missing one
  // from being compared.
  bool const joined = made->is_open_path() && target && made->has_points() &&
                      shape_pt_in_hotspot(area, made->points[0].anchor, end_anchor);
  bool const was_suspended = temp_suspend_broadcasting();
  if (joined) {
    init_operations_undo(kOperationQuickCurveJoin);
    add_shape_data_swap(target);
    save_frisket_undo(doc);
    deselect_floater(doc, false);
    do_selection_none(doc);
    clear_all_selected_bits(doc);
    // The copy below appends after the last anchor, so a target selected at its start has to be
    // turned round first.
    if (at_start) reverse_open_path(target);
    short const nt = target->point_count, nn = made->point_count;
    // The curve's first anchor overwrites the target's old end, so the join holds one anchor and
    // not two. Four anchors and three give six, in seven entries with the closing copy.
    target->points.resize(size_t(nt + nn));
    std::copy(made->points.begin(), made->points.begin() + nn, target->points.begin() + (nt - 1));
    target->point_count = short(nt + nn - 1);
    rewrite_closing_copy(target);
    // Its points now live in the target, so the curve is disposed of, and from here on only the
    // result may be used.
    remqueue(made);
    dispose_cruiser(made);
    result = target;
  } else {
    init_operations_undo(kOperationQuickCurve);
    add_undo_insert(made, doc);
    save_frisket_undo(doc);
    if (!lasso) deselect_floater(doc, false);
    do_selection_none(doc);
    clear_all_selected_bits(doc);
  }
  temp_resume_broadcasting(was_suspended);
  short const n = result->point_count;
  // The last anchor is left selected, which is what lets the next curve continue from it.
  if (n > 0) result->points[size_t(n - 1)].flags |= kAnchorSelected;
  if (joined) {
    // When the joined path's two ends nearly meet, the last anchor is dropped and its place
    // becomes the closing copy: six anchors turn into five in six entries.
    if (n > 1 && within_four_pixels(area->one_pixel(), result->points[0].anchor,
                                    result->points[size_t(n - 1)].anchor)) {
      result->point_count = short(n - 1);
      result->flags &= ~kShapeOpen;
      result->points.resize(size_t(n));
      rewrite_closing_copy(result);
    }
  } else {
    // Only a separate curve is painted here; a joined target keeps its own fill and stroke unless
    // it has just closed.
    paint_as(result, flags & kPenShapesFill, flags & kPenShapesStroke);
  }
  shape_bounds(result);
  shape_inval_with_wings(result);
  doc->changed = true;
  if (!result->is_open_path() && !lasso) {
    paint_as(result, flags & kClosingFills, flags & kClosingStrokes);
    shape_bounds(result);
  }
  return result;
}

void quick_curve_down(DocEvent const& event, short style) {
  set_selstyle(style);
  canvas* doc = event.doc;
  TsryEditArea* area = event.area;
  if (!doc || !area) return;
  drop_floating_image(doc);
  bool const lasso = lasso_current();
  // The lasso's outline never joins a shape: its curve becomes the selection, not the shape's.
  Target const target = lasso ? Target{} : find_target(doc);
  // Asked before the trace, so it tells of the selection as it was at the press.
  bool const had = is_selection(doc, nullptr);
  if (!trace_entry_path(event)) return;
  frisket* entry = frisket_set_state.entry_frisket;
  int const count = entry ? entry->npoints : 0;
  if (count > 1) {
    // Points are stored as pairs of coordinates, so a count of 50 copies 100 values, while the
    // pressures need one each.
    std::vector<int32_t> points(entry->points, entry->points + 2 * count);
    std::vector<int32_t> pressures(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) pressures[size_t(i)] = entry_point_pressure(i);
    shape* made = points2shape(doc, area->one_pixel(), points.data(), pressures.data(), count);
    if (made && lasso) {
      inval_bounds(doc, entry->bounds);
      lasso_selects(doc, made, had);
    } else if (made) {
      // Recorded before attaching, because joining disposes of the shape.
      rec_quick_curve_data(made);
      attach_quick_curve_data(made, target.s, target.at_start, target.anchor);
    }
  } else {
    // A click: the selection and the selected points go.
    if (entry && entry->npoints > 0) inval_bounds(doc, entry->bounds);
    if (!lasso) deselect_floater(doc, true);
    if (had && save_frisket_only_undo(doc, kDeselectMenuText)) save_selection_state_undo(doc);
    if (had) do_selection_none(doc);
    SelectedPointCount& selected = selected_point_count();
    selected.cps_count = 0;
    control_point_scan(doc);
    // Selected points are cleared only when the scan found some; its count is shared, hence the
    // reset before it.
    if (selected.cps_count > 0) clear_all_selected_bits(doc);
  }
  // Both the curve and the click come through here, so the entry path is unlocked whichever it
  // was.
  if (entry) unlock_frisket(entry);
  if (!lasso) control_point_shape_selection_scan(doc);
  host_menu_update();
}

void rec_quick_curve_data(shape const* s) {
  std::vector<uint8_t> data;
  if (s && pack_shapes(s, 1, data)) write_data(nullptr, data);
}

// One function serves registering, parsing, printing and playing, chosen by mode; a mode it does
// not know reports success and does nothing.
bool proc_quick_curve_data(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenQuickCurveData, proc_quick_curve_data);
      return true;
    case kHandlerParseText: {
      int32_t size = 0;
      if (!kw_long(text, "size", &size, 0, int32_t(kMostData)) || !assure_eol(text)) return false;
      std::vector<uint8_t> data;
      // A size of 0 skips the hex data and still writes a step, with an empty body.
      if (size > 0 && !input_hex_data(size_t(size), data, true)) return false;
      if (channel) write_data(channel, data);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      // A shorter length would wrap round in the unsigned subtraction below.
      if (!header || header->length < 12) return false;
      uint32_t size = 0;
      if (session_get_long(channel, &size) != kReadOk) return false;
      // A size reaching past the step is damage: nothing is read for it.
      if (size != header->length - 12) return false;
      std::vector<uint8_t> data;
      int const got = session_get_body(channel, size, data);
      if (got == kBodyNoMemory) host_stop_alert(11);
      if (got != kReadOk) return false;
      if (mode == kHandlerPrintText) {
        char line[64];
        std::snprintf(line, sizeof line, "quick_curve_data size %ld\n", long(size));
        script_output(line);
        if (size >= 1) output_hex_data(data);
        return true;
      }
      // Goes to the null channel just as a drawn curve's step does, and does so before the data is
      // unpacked.
      write_data(nullptr, data);
      canvas* doc = canvas::main_buffer;
      if (!doc) return false;
      queue unpacked;
      initqueue(&unpacked);
      bool const ok = unpack_shapes(data, &unpacked);
      // Unpacking can fail after some shapes are already in the queue, so whatever is there is
      // disposed of before giving up.
      if (!ok || emptyqueue(&unpacked)) {
        while (!emptyqueue(&unpacked)) {
          queue* q = unpacked.next;
          remqueue(q);
          dispose_cruiser(static_cast<cruiser*>(q));
        }
        return false;
      }
      auto* made = static_cast<shape*>(unpacked.next);
      remqueue(made);
      // One step stands for one curve, so shapes after the first are disposed of.
      while (!emptyqueue(&unpacked)) {
        queue* q = unpacked.next;
        remqueue(q);
        dispose_cruiser(static_cast<cruiser*>(q));
      }
      Target const target = find_target(doc);
      // The curve must be in the document's queue before it is attached, since joining takes it
      // out of its queue again.
      insqueue(doc->members.prev, made);
      if (shape* result = attach_quick_curve_data(made, target.s, target.at_start, target.anchor))
        shape_inval_with_wings(result);
      control_point_shape_selection_scan(doc);
      host_mask_list_reset();
      host_flo_reset(true);
      host_menu_update();
      return true;
    }
    default:
      return true;
  }
}

void CShapesQuickCurveTool::OnMouseDown(DocEvent const& event) {
  CTool::OnMouseDown(event);
  if (DropperDownIfOptionKey(event)) return;
  if (event.modifiers & kDocCommandKey) {
    shapes_pointer_down(event);
    return;
  }
  // Passing 0 also clears an add or subtract style left by an earlier call.
  quick_curve_down(event, 0);
}

void CShapesQuickCurveTool::OnTrackCursor(DocEvent const& event) {
  if (event.modifiers & kDocCommandKey) {
    if (auto f = docwindow_hooks().set_cursor) f(144);
    return;
  }
  if ((event.modifiers & kKeys) == kDocOptionKey) {
    if (auto f = docwindow_hooks().set_cursor) f(204);
    return;
  }
  set_shapes_cursor(event, true);
}
