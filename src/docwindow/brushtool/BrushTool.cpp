#include "docwindow/brushtool/BrushTool.h"

#include "brushengine/core/BrushUsePredicates.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "docwindow/brushtool/BrushToolModifiers.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/brushtool/DrawPointProcessor.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/tools/ToolCursors.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/view/ClonePointOverlay.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "strokes/CloneControlPoints.h"
#include "strokes/DrawingTarget.h"
#include "base/hooks/HooksRegistry.h"

namespace {

// Update categories the tool switches while it is current with a cloning brush.
constexpr short kCategory136 = 136, kCategory4 = 4, kCloneSampleCategory = 401;

void EnableCategory(bool enable, short category) {
  if (auto f = picture_hooks().enable_disable_objects_in_updt_cat) f(enable, category, false);
}
void ShowCategory(short category, bool on) {
  if (auto f = tool_tracking_hooks().update_bool_dispatcher) f(category, on);
}

}  // namespace

JOT_HOOKS_RECORD(BrushToolHooks, brush_tool_hooks)

void activate_proper_layer(canvas* doc) {
  // New liquid-ink and watercolour layers are made for such brushes here once they can be made.
  BrushDefinition const& brush = brush_in_use();
  if (brush.is_liquid_ink_brush() || brush.is_wet_brush() || !doc) return;
  doc->current_layer = nullptr;  // the image itself
  set_drawing_buffer();
}

CBrushTool::~CBrushTool() { RestoreEraserDab(); }

void CBrushTool::OnMouseDown(DocEvent const& event) {
  // Layer-palette updates are suspended here until the release once the layers palette takes it.
  const BrushClickAction action = classify_brush_click(event.modifiers, is_cloning_brush(brush_in_use()),
                                                       toolId, event.area && event.area->IsBrushLab());
  // A wheel resize still open takes effect before the click does anything.
  if (brush_resize_scrolling()) CompleteBrushResizeWheel();
  switch (action) {
    case BrushClickAction::kLayerAdjust: {
      layerAdjust = true;
      DocEvent copy = event;
      if ((copy.modifiers & kBrushModifierMask) == (kDocCommandKey | kDocShiftKey | kDocOptionKey))
        copy.modifiers &= ~kDocShiftKey;
      AdjustLayer(copy);
      return;
    }
    case BrushClickAction::kDropper:
      if (auto dropper = tool_hooks().dropper_down) {
        dropper(event, use_multi_color_loading());
        active = true;
      }
      return;
    // Brush resizing takes this click; without it the click paints nothing.
    case BrushClickAction::kResize:
      if (auto resize = brush_tool_hooks().resize_brush) active = resize(event);
      return;
    // A press near a placed point's marker drags that point; elsewhere it places a new one.
    case BrushClickAction::kCloneSource:
    case BrushClickAction::kCloneDest: {
      const bool source = action == BrushClickAction::kCloneSource;
      if (const int near = source ? cursor_near_clone_source(event) : cursor_near_clone_dest(event);
          near >= 0) {
        clone_point_drag_start(source, near);
        active = true;
        return;
      }
      const Point at{short(event.docPoint.y), short(event.docPoint.x)};
      if (source) clone_src_down(event.doc, at);
      else clone_dest_down(event.doc, at);
      show_clone_control_points(source, !source);
      show_tool_cursor(kResizeCursor);
      if (event.doc) event.doc->Invalidate();
      active = true;
      return;
    }
    case BrushClickAction::kPaint:
      break;
  }
  if (!PaintChecks(event)) return;
  if (!track_down(event)) return;
  active = true;
  CTool::OnMouseDown(event);
}

void CBrushTool::OnMouseMove(DocEvent const& event) {
  clone_source_move(event);
  clone_dest_move(event);
  if (brush_stroke_state().tracking) track_move(event);
}

void CBrushTool::OnMouseUp(DocEvent const& event) {
  clone_source_up();
  clone_dest_up();
  if (brush_stroke_state().tracking) track_up(event);
  active = false;
  CTool::OnMouseUp(event);
}

void CBrushTool::BeginTool(short) {
  CClonerTool::SwitchOut();
  if (!brush_in_use().clone_sample) return;
  EnableCategory(false, kCategory136);
  EnableCategory(false, kCategory4);
  ShowCategory(kCloneSampleCategory, true);
}

void CBrushTool::EndTool(short) {
  show_clone_control_points(false, false);
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) {
    EraseGhost(area, true);
    remove_segment_origin(*area);
  }
  EnableCategory(true, kCategory136);
  EnableCategory(true, kCategory4);
  ShowCategory(kCloneSampleCategory, false);
}

void CBrushTool::AbortAction() {
  BrushStrokeState& s = brush_stroke_state();
  const bool wasTracking = s.tracking;
  active = false;
  s.tracking = false;
  if (!wasTracking || !main_drawing_picture) return;
  Vonti::Tessary::Tools::DrawPointProcessor::Instance().Clear();
  DocEvent front(nullptr);  // the front window's edit area, now
  if (front.IsValid()) track_up(front);
}
