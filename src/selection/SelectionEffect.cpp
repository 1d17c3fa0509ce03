#include "selection/SelectionEffect.h"

#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "selection/SelectionQueries.h"

namespace {

void set(bool* flag) {
  if (flag) *flag = true;
}

Rect moved(Rect r, short dv, short dh) {
  return Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

// The window rectangle of the working rectangle; it needs the document's view.
void compute_window_rect(canvas* doc) {
  if (doc->edit_area) doc->_screen_bounding_rect(&doc->effect_rect, &doc->effect_screen_rect);
}

bool has_mask_or_paths(canvas* doc) { return doc->mask_selection || are_rendered_friskets(doc); }

// The floater's own working rectangle follows the target, for the kinds an effect paints into.
void set_floater_target(canvas* doc, cruiser* floater) {
  LayerKind const& k = kind_of(floater);
  if (k.real_picture || k.medium != LayerMedium::kNone)
    static_cast<picture*>(floater)->effect_rect = doc->effect_rect_local;
}

// Step 3 of the decision: a current floater.
void on_current_floater(canvas* doc, bool* rectangle_only, bool* on_floater, bool* on_mask, bool* whole) {
  cruiser* floater = doc->current_layer;
  set(on_floater);
  // The current layer's own masks: its layer mask's row (a floater's mask has no row of its own).
  mask_entry* selected = doc->selected_mask;
  if (selected && selected->type == kMaskLayer) set(on_mask);
  // The layer's own coordinates count from its origin, where its stores begin.
  short const dv = short(-floater->origin_v), dh = short(-floater->origin_h);
  if (doc->selection_active && doc->rectangle_selection) {
    doc->effect_rect_local = moved(doc->effect_rect, dv, dh);
    set_floater_target(doc, floater);
    set(rectangle_only);
    return;
  }
  if (doc->selection_active && has_mask_or_paths(doc)) {
    doc->effect_rect = doc->selection_bounds;
    doc->effect_rect_local = moved(doc->effect_rect, dv, dh);
    set_floater_target(doc, floater);
    compute_window_rect(doc);
    return;
  }
  doc->effect_rect = floater->bounds;
  doc->effect_rect_local = moved(floater->bounds, dv, dh);
  set_floater_target(doc, floater);
  compute_window_rect(doc);
  set(rectangle_only);
  if (kind_of(floater).real_picture) {
    auto* l = dynamic_cast<layer*>(floater);
    bool const reference = l && l->floating && l->reference_kind > 0;
    if (!reference) set(whole);
  }
}

}  // namespace

void is_selection_effect(canvas* doc, bool* rectangle_only, bool* on_floater, bool* on_mask, bool* whole,
                         bool /*keep_floating_selection*/) {
  for (bool* flag : {rectangle_only, on_floater, on_mask, whole})
    if (flag) *flag = false;
  // Headless documents (no window) still get their rectangles; only the window one needs a view.
  if (!doc || !doc->is_document || !kind_of(doc).real_picture) return;
  mask_entry* selected = doc->selected_mask;
  bool const mask_channel = selected && selected->type == kMaskUser;
  if (mask_channel) {
    set(on_mask);
  } else if (doc->current_layer) {
    on_current_floater(doc, rectangle_only, on_floater, on_mask, whole);
    return;
  }
  if (doc->selection_active) {
    if (doc->rectangle_selection) {
      doc->effect_rect_local = doc->effect_rect;
      set(rectangle_only);
      return;
    }
    if (has_mask_or_paths(doc)) {
      doc->effect_rect = doc->selection_bounds;
      doc->effect_rect_local = doc->selection_bounds;
      compute_window_rect(doc);
      return;
    }
  }
  set(whole);
  doc->effect_rect = Rect{0, 0, doc->height, doc->width};
  doc->effect_rect_local = doc->effect_rect;
  compute_window_rect(doc);
  set(rectangle_only);
}

short rt_corner_display_kind() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return 0;
  if (doc->rectangle_selection) return 1;
  if (are_rendered_friskets(doc) && doc->selection_active) return 2;
  return 0;
}

Rect rt_corner_rect() {
  switch (rt_corner_display_kind()) {
    case 1:
      return canvas::main_buffer->effect_rect;
    case 2:
      return canvas::main_buffer->selection_bounds;
    default:
      return Rect{0, 0, 0, 0};
  }
}

void update_rt_corner_info(bool tracking) { palette_update_selection_rect_info(rt_corner_rect(), tracking); }
