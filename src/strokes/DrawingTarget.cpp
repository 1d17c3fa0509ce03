#include "strokes/DrawingTarget.h"

#include "brushlibrary/BrushComposite.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"
#include "picture/model/Cruiser.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/LayerKinds.h"
#include "picture/hooks/BandImagingHooks.h"
#include "picture/pixels/MaskReads.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/BrushState.h"
#include "selection/StrokeSelection.h"
#include "strokes/StrokeHooks.h"

namespace {

constexpr unsigned kImpastoDrawing = 0x02;  // bit of z-drawing-mask
constexpr short kBuildUpMethod = 1;         // the layer composite method of build-up paint
constexpr short kFirstDepthMethod = 1;

mask_entry* SelectedMask(canvas const* doc) { return doc ? doc->selected_mask : nullptr; }

// A layer mask over a group, a shape or a text item paints into the item's cached picture.
bool PaintsIntoCache(cruiser const* item) { return !item || kind_of(item).group || kind_of(item).vector; }

// The picture of a mask stroke; null when the kind's picture does not exist.
picture* MaskStrokePicture(canvas* doc, short kind) {
  cruiser* item = doc->current_layer;
  switch (kind) {
    case kMaskUser:
      return doc;
    case kMaskFloaterUser:
      return item ? dynamic_cast<picture*>(item) : doc;
    default:
      // No current layer: the document, rather than a cache nobody has.
      if (!item) return doc;
      return PaintsIntoCache(item) ? item->GetCachedPicture() : dynamic_cast<picture*>(item);
  }
}

bool Locked(cruiser const* item) { return item && (item->flags & kCruiserLocked) != 0; }

}  // namespace

short stroke_mask_kind(mask_entry const* entry) {
  if (!entry || !entry->mask || !mask_type_has_store(entry->type)) return 0;
  return entry->type;
}

bool is_mask_stroke_kind(short kind) { return mask_type_has_store(kind); }

bool is_any_mask_kind(short kind) { return kind >= 1 && kind <= 4; }

LayerKind const& current_target_kind(canvas* doc) {
  return kind_of(doc->current_layer ? doc->current_layer : doc);
}

bool stroke_mask_visible(canvas* doc, mask_entry const* entry) {
  if (!entry || entry->type != kMaskUser) return true;
  auto visible = band_imaging_hooks().get_visible_user_mask;
  return !visible || visible(doc) == entry->mask;
}

picture* get_drawing_buffer() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  const short kind = stroke_mask_kind(SelectedMask(doc));
  if (is_mask_stroke_kind(kind)) return MaskStrokePicture(doc, kind);
  if (auto* p = dynamic_cast<picture*>(doc->current_layer)) return p;
  return doc;
}

bool IsLayerLocked() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return true;
  if (is_mask_stroke_kind(stroke_mask_kind(SelectedMask(doc)))) return false;
  return Locked(doc->current_layer);
}

void clear_drawing_buffer() {
  main_drawing_picture = nullptr;
  main_drawing_buffer = nullptr;
  main_drawing_mask = nullptr;
}

bool set_drawing_buffer() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  mask_entry* entry = SelectedMask(doc);
  const short kind = stroke_mask_kind(entry);
  picture* target = nullptr;
  if (is_mask_stroke_kind(kind)) {
    target = MaskStrokePicture(doc, kind);
  } else if (cruiser* item = doc->current_layer) {
    if (Locked(item)) return false;
    target = dynamic_cast<picture*>(item);
    if (auto base = stroke_hooks().plugin_layer_base; base && kind_of(item).plugin_item) target = base(item);
    if (!kind_of(item).plugin_item && target) {
      if (drop_floater_on_layer(doc, target, false) && doc->current_layer)
        target = dynamic_cast<picture*>(doc->current_layer);
      // The first build-up stroke on a new layer switches it to the build-up method.
      StrokeHooks const& h = stroke_hooks();
      auto* l = dynamic_cast<layer*>(target);
      if (l && h.layer_is_new && h.layer_is_new(l) && brush_is_subtractive()) {
        // The controls show the method; the layer takes it without a script token of its own.
        set_composite_method(kBuildUpMethod);
        l->layer_composite_method = kBuildUpMethod;
      }
    }
  } else {
    target = doc;
  }
  if (!target) return false;
  main_drawing_mask = is_mask_stroke_kind(kind) ? entry : nullptr;
  main_drawing_buffer = doc;
  main_drawing_picture = target;

  // Impasto brushes give the document its lighting and depth planes; a layer takes their relief by
  // the first depth method.
  const bool impasto = (bdef.z_drawing_mask & kImpastoDrawing) != 0;
  const bool on_layer = target != doc;
  if (auto planes = stroke_hooks().give_impasto_planes; planes && impasto && !on_layer) planes(doc);
  if (impasto && on_layer)
    if (auto* l = dynamic_cast<layer*>(target); l && l->depth_method == 0) {
      set_composite_depth_method(kFirstDepthMethod);
      l->depth_method = kFirstDepthMethod;
    }
  BSR.layer_alpha_write = on_layer && !pref_preserve_transparency() ? 1 : 0;
  BSR.pick_up_underlying = on_layer && pref_pick_up_underlying_color() ? 1 : 0;
  if (impasto && !on_layer) BSR.layer_alpha_write = BSR.pick_up_underlying = 0;
  return true;
}
