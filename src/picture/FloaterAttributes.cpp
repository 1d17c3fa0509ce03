/*
 * Applies new attribute values to layers and shapes and has the host redraw what changed. For
 * pixel layers, opacity and feather can first store the old value in an undo frame of the main
 * document. change_float_item handles name, position and composite method together. In the other
 * direction, flo_reset brings the opacity control in line with the current layer.
 */
#include "picture/FloaterAttributes.h"

#include <algorithm>

#include "picture/Canvas.h"
#include "picture/Cruiser.h"
#include "picture/Picture.h"
#include "picture/PictureHost.h"
#include "picture/Shape.h"
#include "picture/UndoFrame.h"
#include "picture/UndoSave.h"

namespace {

// The menu texts of the undo frames these attributes open.
constexpr short kOpacityMenuText = 212;
constexpr short kFeatherMenuText = 188;
// The layers list redraws.
constexpr short kLayersListCategory = 192;

// Guards the casts to layer below: a kind added here must really be a layer.
bool holds_pixels(cruiser const* item) {
  return item->kind == kCruiserImageLayer || item->kind == kCruiserWatercolour ||
         item->kind == kCruiserLiquidInk;
}

// Moves an item and, for a container, its members.
void move_item(cruiser* item, short dh, short dv) {
  item->origin_h = short(item->origin_h + dh);
  item->origin_v = short(item->origin_v + dv);
  item->bounds.left = short(item->bounds.left + dh);
  item->bounds.right = short(item->bounds.right + dh);
  item->bounds.top = short(item->bounds.top + dv);
  item->bounds.bottom = short(item->bounds.bottom + dv);
  if (is_container(item)) {
    queue* head = &as_group(item)->members;
    // Members carry their own coordinates, so each moves by the same offset, through nested
    // containers too, and keeps its place in the container.
    for (queue* q = head->next; q != head; q = q->next) move_item(static_cast<cruiser*>(q), dh, dv);
  }
}

void mark_changed() {
  if (canvas* doc = canvas::main_buffer) doc->changed = true;
}

}  // namespace

void FloaterOpacity::Set(long value) {
  value_ = value;
  // Called after the value is stored, so a listener that reads it back gets the new one.
  if (on_change) on_change();
}

FloaterOpacity& floater_opacity() {
  static FloaterOpacity opacity;
  return opacity;
}

void new_opacity_value(cruiser* element, long value) {
  if (!element) return;
  // The clamp comes before the narrowing: 65536 becomes 65535, where a bare 16-bit cast would wrap
  // it to 0, fully transparent.
  const auto opacity = static_cast<std::uint16_t>(std::clamp<long>(value, 0, 65535));
  if (holds_pixels(element)) {
    auto* l = static_cast<layer*>(element);
    canvas* doc = canvas::main_buffer;
    if (doc && init_other_undo(doc, kUndoOpacity, kOpacityMenuText, false)) {
      undo_stack_entry* frame = top_undo_frame(doc);
      frame->layer_b = element;
      // The old opacity must be saved before the assignment below. If no frame opens, the change
      // is made all the same.
      frame->saved_value_1 = l->opacity;
    }
    l->opacity = opacity;
    host_floater_inval(element);
  } else if (element->kind == kCruiserShape) {
    auto* s = static_cast<shape*>(element);
    // A shape has no single opacity, so fill and stroke both take the value.
    s->fill_opacity = opacity;
    s->stroke_opacity = opacity;
    host_floater_inval(element);
  }
}

void new_feather_value(picture* layer, long value, bool record) {
  if (!layer || !holds_pixels(layer)) return;
  canvas* doc = canvas::main_buffer;
  if (record && doc && init_other_undo(doc, kUndoFeather, kFeatherMenuText, false)) {
    undo_stack_entry* frame = top_undo_frame(doc);
    frame->layer_b = layer;
    frame->saved_long = layer->feather;
  }
  // Negative values count as 0, and the flag follows the stored value: -5 gives feather 0 and
  // feathered false.
  layer->feather = static_cast<int32_t>(std::max<long>(value, 0));
  layer->feathered = layer->feather != 0;
  host_floater_inval(layer);
}

void new_linewidth_value(shape* s, long value) {
  if (!s) return;
  s->stroke_width = static_cast<int32_t>(std::max<long>(value, 0));
  host_floater_inval(s);
}

void change_float_item(cruiser* element, unsigned char const* name, short vertical, short horizontal,
                       short method) {
  if (!element) return;
  if (name) element->name = TKVStringUTF8(name);
  const bool pixels = holds_pixels(element);
  // The method matters only for items that hold pixels; for others the argument is ignored.
  const bool method_differs = pixels && static_cast<layer*>(element)->layer_composite_method != method;
  if (vertical != 0 || horizontal != 0 || method_differs) {
    // Invalidated before and after the change: first the area the item leaves, then the one it now
    // covers.
    host_floater_inval(element);
    move_item(element, horizontal, vertical);
    if (pixels) static_cast<layer*>(element)->layer_composite_method = method;
    host_floater_inval(element);
  }
  // Done even when nothing moved, since a new name alone changes the list and the document.
  host_update_void(kLayersListCategory);
  mark_changed();
}

void flo_reset(bool full) {
  // The opacity control follows the current layer without answering back.
  canvas* doc = canvas::main_buffer;
  if (doc && doc->current_layer && holds_pixels(doc->current_layer)) {
    const long opacity = static_cast<layer*>(doc->current_layer)->opacity;
    // The counterpart of the clamp in new_opacity_value: a full 65535 goes back to the control as
    // 65536, while 32768 passes unchanged.
    floater_opacity() = opacity == 65535 ? 65536 : opacity;
  }
  host_flo_reset(full);
}
