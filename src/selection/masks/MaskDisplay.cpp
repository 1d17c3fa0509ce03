#include "selection/masks/MaskDisplay.h"

#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/records/UserMask.h"

namespace {

bool Shown(cruiser const* c) { return c && c->layer_mask && c->layer_mask->visible; }

// The visible layer mask that p shows: its own, or for a document its current layer's.
layer_mask* VisibleLayerMask(picture* p) {
  if (!p) return nullptr;
  if (Shown(p)) return p->layer_mask;
  auto* doc = dynamic_cast<canvas*>(p);
  if (doc && doc->is_document && Shown(doc->current_layer)) return doc->current_layer->layer_mask;
  return nullptr;
}

}  // namespace

bool is_layer_mask_visible(picture* p) { return VisibleLayerMask(p) != nullptr; }

user_mask* get_visible_user_mask(picture* p) {
  if (!p) return nullptr;
  if (layer_mask* lm = VisibleLayerMask(p)) return lm;
  // Images and documents show their first visible channel.
  if (!kind_of(p).shows_mask_channels) return nullptr;
  for (queue* q = p->user_masks.next; q != &p->user_masks; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    if (m->visible) return m;
  }
  return nullptr;
}

bool mask_overlay(user_mask* m, uint32_t* colour, uint16_t* opacity) {
  if (!m || !m->visible) return false;
  *colour = m->color;
  *opacity = m->opacity;
  return true;
}
