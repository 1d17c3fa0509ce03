/*
 * Decides which mask a picture currently shows and with what overlay. A visible layer mask comes
 * before the mask channels; its entry is looked for in the picture's own list and then in the
 * current document's. When neither list has one, the first visible channel is used.
 */
#include "selection/MaskDisplay.h"

#include "picture/hooks/BandImagingHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/UserMask.h"

namespace {

// The item whose layer mask `p` shows: `p` itself, or for the document its current layer.
cruiser* layer_mask_holder(picture* p, bool* visible) {
  // A null item is harmless here, since dynamic_cast of null gives null and `c` is tested first.
  auto shown = [](cruiser* c) {
    auto* l = dynamic_cast<layer*>(c);
    return c && c->layer_mask && l && l->layer_mask_visible;
  };
  *visible = true;
  if (shown(p)) return p;
  auto* doc = dynamic_cast<canvas*>(p);
  if (doc && doc->is_document && shown(doc->current_layer)) return doc->current_layer;
  *visible = false;
  return nullptr;
}

// Matches by the layer mask's address, so entries of plain channels are passed over.
user_mask* entry_of(queue* list, layer_mask const* lm) {
  for (queue* q = list->next; q != list; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    if (m->type == kLayerMaskEntry && m->lm == lm) return m;
  }
  return nullptr;
}

}  // namespace

bool is_layer_mask_visible(picture* p) {
  bool visible = false;
  layer_mask_holder(p, &visible);
  return visible;
}

user_mask* get_visible_user_mask(picture* p) {
  if (!p) return nullptr;
  bool visible = false;
  if (cruiser* holder = layer_mask_holder(p, &visible)) {
    if (user_mask* m = entry_of(&p->user_masks, holder->layer_mask)) return m;
    if (canvas* doc = canvas::main_buffer; doc && doc != p) {
      if (user_mask* m = entry_of(&doc->user_masks, holder->layer_mask)) return m;
    }
  }
  for (queue* q = p->user_masks.next; q != &p->user_masks; q = q->next) {
    auto* m = static_cast<user_mask*>(q);
    if (m->type == kMaskChannel && m->visible) return m;
  }
  return nullptr;
}

// On false both outputs keep their old values; layer mask entries have no overlay here.
bool mask_overlay(user_mask* m, uint32_t* colour, uint16_t* opacity) {
  if (!m || !m->visible || m->type != kMaskChannel) return false;
  *colour = m->overlay_colour;
  *opacity = m->overlay_opacity;
  return true;
}
