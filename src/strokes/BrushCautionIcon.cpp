/*
 * Keeps one global that says whether the current brush's way of mixing clashes with the current
 * layer's composite method, and refreshes the palette icon only when the answer flips. Each update
 * overwrites the stored answer, so a caller that updates without displaying must act on the
 * returned change itself: the next display call finds nothing new.
 */
#include "strokes/BrushCautionIcon.h"

#include "brushlibrary/BrushComposite.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Picture.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeHooks.h"

bool show_brush_caution_icon = false;

namespace {

constexpr short kCoverMethod = 0;
constexpr short kBuildUpMethod = 1;

bool IconWanted() {
  canvas* doc = canvas::main_buffer;
  StrokeHooks const& h = stroke_hooks();
  if (!doc || is_mask_stroke_kind(stroke_mask_kind(doc->selected_mask))) return false;
  auto* l = dynamic_cast<layer*>(doc->current_layer);
  if (!l || !kind_of(l).real_picture || pref_preserve_transparency()) return false;
  if (!h.current_tool || h.current_tool() != kBrushTool) return false;
  if (h.layer_is_new && h.layer_is_new(l)) return false;
  setup_brush_buildup_cover_flags();
  // A brush that needs lerp on a layer whose method is 1 shows the icon; with method 0 that first
  // test fails.
  return (layer_needs_lerp && l->layer_composite_method != kCoverMethod) ||
         (layer_needs_gel && l->layer_composite_method != kBuildUpMethod);
}

}  // namespace

bool update_show_brush_caution_icon() {
  const bool wanted = IconWanted();
  const bool changed = wanted != show_brush_caution_icon;
  show_brush_caution_icon = wanted;
  return changed;
}

void display_brush_caution_icon() {
  if (update_show_brush_caution_icon()) palette_update_void(kUpdateBrushCautionIcon, false);
}
