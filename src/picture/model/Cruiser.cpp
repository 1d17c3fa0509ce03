/*
 * Manages the life of layer-tree items: how they are built, copied, assigned and freed, and which
 * one is current. Construction by copy and assignment share copy_fields, while id, links, note and
 * mask are handled apart from it. A group owns the items linked in its queue and disposes them
 * when it is destroyed. The selection functions at the end write a canvas's current layer and, for
 * the main buffer, the shared active_cruiser.
 */
#include "picture/hooks/PaletteUpdates.h"
#include "picture/model/Cruiser.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "picture/model/LayerMask.h"
#include "picture/hooks/LayersModel.h"
#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"

cruiser* cruiser::active_cruiser = nullptr;

namespace {
constexpr int kNoteBytes = 256;
constexpr int kCursorBusy = 4;
constexpr int kCursorArrow = -1;
}  // namespace

cruiser::cruiser() {
  next = prev = nullptr;
  assign_fresh_id();
}

// The id is the item's address in decimal: unique among living items, stable for its life.
void cruiser::assign_fresh_id() { id = TKVStringUTF8(std::to_string(uintptr_t(this))); }

// Note and mask pointers start out null here, so a failed note allocation simply leaves the copy
// without a note.
cruiser::cruiser(cruiser const& other) : queue(other) {
  copy_fields(other);
  assign_fresh_id();
  if (other.note) {
    note = new (std::nothrow) unsigned char[kNoteBytes];
    if (note) std::memcpy(note, other.note, kNoteBytes);
  }
  if (other.layer_mask) copy_layer_mask(const_cast<cruiser*>(&other), this, other.layer_mask->GetFullRect());
}

cruiser& cruiser::operator=(cruiser const& other) {
  if (this == &other) return *this;
  // The links stay this item's own: it may stand in a list whose neighbours point at it.
  copy_fields(other);
  if (other.note) {
    AddNote(other.note);
  } else if (note) {
    // The buffer is kept and only its length byte is cleared, so a later AddNote needs no
    // allocation.
    note[0] = 0;
  }
  dispose_layer_mask(this);
  if (other.layer_mask) copy_layer_mask(const_cast<cruiser*>(&other), this, other.layer_mask->GetFullRect());
  return *this;
}

void cruiser::copy_fields(cruiser const& o) {
  kind = o.kind;
  depth = o.depth;
  selected = o.selected;
  open = o.open;
  is_document = o.is_document;
  origin_h = o.origin_h;
  origin_v = o.origin_v;
  bounds = o.bounds;
  flags = o.flags;
  name = o.name;
  reserved = o.reserved;
  view_mask = o.view_mask;
  view_mask_only = o.view_mask_only;
  view_mask_overlay = o.view_mask_overlay;
  // Assignment also comes through here, so a cache made for the target's old mask must be dropped
  // and marked dirty.
  cached_picture = nullptr;
  cache_dirty = true;
}

cruiser::~cruiser() {
  if (flags & kCruiserCloneSource) host_update_void(kUpdateCloneSource);
  delete[] note;
  note = nullptr;
  dispose_layer_mask(this);
  // Without this the static pointer would go on naming a freed item.
  if (active_cruiser == this) active_cruiser = nullptr;
}

void cruiser::Dispose() { delete this; }

void cruiser::AddNote(unsigned char const* text) {
  if (!note) {
    note = new (std::nothrow) unsigned char[kNoteBytes];
    if (!note) {
      host_stop_alert(kAlertOutOfMemory);
      return;
    }
  }
  if (!text) {
    note[0] = 0;
    return;
  }
  // The length byte is copied along with the text: a length of 5 copies 6 bytes, and the largest,
  // 255, copies 256 and fills the buffer exactly.
  std::memcpy(note, text, size_t(text[0]) + 1);
}

void cruiser::CleanLMAttr() {
  dispose_layer_mask(this);
  cached_picture = nullptr;
  cache_dirty = true;
}

void cruiser::SetCacheDirty(bool dirty) {
  cache_dirty = dirty;
  Layers::getInstance()->UpdateLayerThumb(this);
}

bool cruiser::GetCacheDirty() {
  // Having no cached picture counts as dirty, so SetCacheDirty(false) lasts only while there is
  // one.
  if (!cached_picture) cache_dirty = true;
  return cache_dirty;
}

cruiser_group::cruiser_group() { initqueue(&members); }

// The new list starts empty because members linked into two groups would be disposed twice.
cruiser_group::cruiser_group(cruiser_group const& other) : cruiser(other) { initqueue(&members); }

cruiser_group::~cruiser_group() {
  while (!emptyqueue(&members)) {
    queue* first = members.next;
    // Unlinking is what moves members.next on, and it must come before the item is deleted. A
    // nested group empties itself in the same way through its virtual destructor.
    remqueue(first);
    dispose_cruiser(static_cast<cruiser*>(first));
  }
}

bool is_container(cruiser const* item) {
  if (!item) return false;
  LayerKind const& kind = kind_of(item);
  if (kind.group) return true;
  if (!kind.carries_members) return false;
  auto const* g = dynamic_cast<cruiser_group const*>(item);  // a bare item of such a kind holds nothing
  return g && g->has_members();
}

void dispose_cruiser(cruiser* item) {
  if (item) item->Dispose();
}

cruiser_group* make_empty_cruiser_group() {
  host_set_cursor(kCursorBusy);
  auto* group = new (std::nothrow) cruiser_group;
  if (group) group->kind = kCruiserGroup;
  host_set_cursor(kCursorArrow);
  return group;
}

void set_floating_picture(canvas* doc, cruiser* item) {
  if (!doc) return;
  if (item && (item->flags & kCruiserCloneSource)) {
    auto& host = picture_hooks();
    if (host.clone_tracing && host.clone_tracing() && host.toggle_tracing_paper)
      host.toggle_tracing_paper(false);
    doc->InvalidateEmbeddedCloneSource();
  }
  // The item that was current before keeps its selected mark; only the new item and the document
  // are changed here.
  doc->current_layer = item;
  doc->layers_changed = true;
  if (item) {
    item->selected = true;
    doc->selected = false;
  } else {
    doc->selected = true;
    doc->layer_drag = false;
    doc->layer_drag_copy = false;
  }
  if (doc == canvas::main_buffer) cruiser::active_cruiser = item;
}

void reset_active_cruiser() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  // With no current layer the document itself becomes active, whereas set_floating_picture stores
  // null in that case.
  cruiser::active_cruiser = doc->current_layer ? doc->current_layer : static_cast<cruiser*>(doc);
}
