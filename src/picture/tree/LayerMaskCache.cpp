/*
 * Draws an item into a new floating layer and keeps that layer as the item's cached picture. The
 * old cache is disposed of first, and the new one is attached to the item once drawing has
 * succeeded. An image layer is answered as it stands, so the caller gets the item itself and not a
 * copy.
 */
#include "picture/tree/LayerMaskCache.h"

#include "picture/tree/LayerCollapse.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/model/Picture.h"

namespace {

constexpr uint32_t kTransparentBlack = 0xFF000000;
constexpr short kDepthMethodRelief = 1;
// Bits 26-31 of a shape's flags: its stroke's composite method.
constexpr int kStrokeMethodShift = 26;
constexpr uint32_t kStrokeMethodMask = 0x3F;

}  // namespace

picture* create_lm_cache(cruiser* item) {
  if (!item) return nullptr;
  destroy_lm_cache(item);
  if (kind_of(item).real_picture) return dynamic_cast<picture*>(item);
  canvas* doc = canvas::main_buffer;
  layer* l = make_floating_picture(doc, &item->bounds, kTransparentBlack);
  if (!l) return nullptr;
  // The mask view is off while the item is drawn and is put back before the failure exit, so both
  // outcomes leave it as it was.
  bool const view_mask = item->view_mask;
  item->view_mask = false;
  // With bounds starting at 100 and content starting at 4 inside the layer, the origin becomes 96,
  // so the content lands at 100.
  l->origin_h = short(item->bounds.left - l->content_left);
  l->origin_v = short(item->bounds.top - l->content_top);
  l->bounds = item->bounds;
  l->painted_mask = true;
  l->use_mask = 1;
  if (doc && doc->depth_db.valid()) {
    auto create = layer_collapse_hooks().create_impasto_db;
    if (create && create(l)) l->depth_method = kDepthMethodRelief;
  }
  collapse_object = 0;
  collapse_n_objects = -1;
  bool const drawn = collapse_proc(item, l, false, false);
  item->view_mask = view_mask;
  if (!drawn) {
    dispose_picture(l);
    return nullptr;
  }
  if (kind_of(item).shape_item)
    l->layer_composite_method = short((item->flags >> kStrokeMethodShift) & kStrokeMethodMask);
  take_item_attributes(l, item);
  item->SetCacheDirty(false);
  item->cached_picture = l;
  return l;
}

void destroy_lm_cache(cruiser* item) {
  if (!item || !item->cached_picture) return;
  picture* cached = item->cached_picture;
  // The mask the display lent the cache belongs to the item.
  cached->layer_mask = nullptr;
  dispose_picture(cached);
  item->cached_picture = nullptr;
  item->cache_dirty = true;
}
