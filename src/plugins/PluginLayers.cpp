/*
 * Carries the host's calls to plug-in layers and keeps the state around them: load holds, lens
 * counts, copies, conversion to image layers and the saved chunk. Each call fills a fresh
 * PFloaterMessage and goes through Send. Lenses are refreshed in two steps: inval_back asks the
 * lenses above a change what they need and gathers it in update_rect, and pf_update_lens later
 * renders and clears it. pf_hold_plugin and pf_release_layer share lensCount and the module's
 * layer_count, so each hold needs one matching release.
 */
#include "plugins/PluginLayers.h"

#include <algorithm>
#include <cstring>

#include "base/BigEndian.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"
#include "selection/masks/MaskList.h"

// Lens layers currently held. At 0, inval_back skips its walk and pf_update_lens returns at once,
// so a missed count would leave lenses stale.
uint16_t lensCount = 0;
uint16_t npfloaters = 0;

namespace {

bool IsEmpty(Rect const& r) { return r.bottom <= r.top || r.right <= r.left; }

bool IsLens(cruiser_plugin const* l) { return (l->options & kPluginIsLens) != 0; }

// Sends a selector to the layer's plug-in, keeping the call in progress around it.
int32_t Send(cruiser_plugin* l, const char* selector, PFloaterMessage* message) {
  PluginCallState& s = plugin_calls();
  // A layer call may be made from inside another plug-in's call; putting the outer instance back
  // lets that call go on with its own.
  AI_plugin_instance* const outer = s.gPcp;
  int32_t const result = call_AIplugin(l->instance, selector, message);
  s.gPcp = outer;
  return result;
}

// A copy of a handle's bytes; none for none, or when memory runs out.
char** CopyHandle(char** h) {
  if (!h) return nullptr;
  long const size = GetHandleSize(h);
  char** copy = FullNewHandle(size);
  if (copy && size > 0) std::memcpy(*copy, *h, size_t(size));
  return copy;
}

void UpdateLensList(queue* list, Rect* area, bool moving, short dh, short dv);

}  // namespace

cruiser_plugin* pf_allocate() { return new (std::nothrow) cruiser_plugin; }

// Answers false for null, which the calls below rely on as their null check.
bool is_plugin_layer(cruiser const* item) { return item && kind_of(item).plugin_item; }

// Clears the whole message first, so words a selector does not use reach the plug-in as 0.
void pf_create_message(cruiser_plugin* layer, const char*, PFloaterMessage* message) {
  *message = PFloaterMessage{};
  message->layer = layer;
}

int32_t pf_options(cruiser_plugin* l) {
  if (!is_plugin_layer(l) || !l->instance) return kPluginBadParameter;
  PFloaterMessage m;
  pf_create_message(l, kSelFloaterOptions, &m);
  return Send(l, kSelFloaterOptions, &m);
}

int32_t pf_render(cruiser_plugin* l, Rect* area) {
  if (!is_plugin_layer(l) || !l->instance) return kPluginBadParameter;
  PFloaterMessage m;
  pf_create_message(l, kSelFloaterRender, &m);
  // The word holds the address of the caller's rectangle, not a copy, so the rectangle must last
  // until the call returns.
  m.words[0] = reinterpret_cast<uintptr_t>(area);
  return Send(l, kSelFloaterRender, &m);
}

int32_t pf_update_rect(cruiser_plugin* l, Rect* changed, Rect* needed) {
  if (!is_plugin_layer(l) || !l->instance) return kPluginBadParameter;
  PFloaterMessage m;
  pf_create_message(l, kSelFloaterUpdateRect, &m);
  m.words[0] = reinterpret_cast<uintptr_t>(changed);
  m.words[1] = reinterpret_cast<uintptr_t>(needed);
  return Send(l, kSelFloaterUpdateRect, &m);
}

// The four values travel as packed 16-bit numbers in the order a, c, d, b: a call with 1, 2, 3, 4
// stores 1, 3, 4, 2. The answer is true whatever the plug-in returns, and also when there is no
// plug-in to ask.
bool pf_resize(cruiser_plugin* l, short a, short b, short c, short d) {
  if (!is_plugin_layer(l) || !l->instance) return true;
  PFloaterMessage m;
  pf_create_message(l, kSelFloaterResize, &m);
  int16_t const values[4] = {a, c, d, b};
  std::memcpy(&m.words[0], values, sizeof values);
  Send(l, kSelFloaterResize, &m);
  return true;
}

int32_t pf_lock(cruiser* item) {
  auto* l = static_cast<cruiser_plugin*>(item);
  if (!is_plugin_layer(item) || !l->instance) return kPluginBadParameter;
  PFloaterMessage m;
  pf_create_message(l, kSelLock, &m);
  return Send(l, kSelLock, &m);
}

int32_t pf_unlock(cruiser* item) {
  auto* l = static_cast<cruiser_plugin*>(item);
  if (!is_plugin_layer(item) || !l->instance) return kPluginBadParameter;
  PFloaterMessage m;
  pf_create_message(l, kSelUnlock, &m);
  return Send(l, kSelUnlock, &m);
}

void pf_private_undo(undo_record* rec, bool redo) {
  auto* l = static_cast<cruiser_plugin*>(rec->item);
  if (!is_plugin_layer(l) || !l->instance) return;
  const char* selector = redo ? kSelFloaterRedo : kSelFloaterUndo;
  PFloaterMessage m;
  pf_create_message(l, selector, &m);
  // The first word is the address of the record's own word, so the plug-in can change it there;
  // the next two are passed by value, and the last only tells whether the record has private data.
  m.words[0] = reinterpret_cast<uintptr_t>(&rec->plugin_undo_word);
  m.words[1] = rec->plugin_words[0];
  m.words[2] = rec->plugin_words[1];
  m.words[3] = rec->private_data ? 1 : 0;
  Send(l, selector, &m);
}

AI_plugin_instance* lookup_plugin_floater(const unsigned char* identifier) {
  // Stored identifiers hold at most 31 characters: a longer one matches none, and is not compared
  // past the stored ones' end.
  if (!identifier || identifier[0] > kPluginIdentifierChars) return nullptr;
  for (AI_plugin_instance* p : plugin_registry().plugin_floater_pcps)
    if (std::memcmp(p->identifier, identifier, size_t(identifier[0]) + 1) == 0) return p;
  return nullptr;
}

// The instance and the options must be set before this, and still be the same at release, because
// both functions decide by them what to count. With two holding layers of one module, the first
// takes layer_count from 0 to 1 and loads the code, the second only counts to 2.
void pf_hold_plugin(cruiser_plugin* l) {
  if (!l->instance) return;
  if (l->options & kPluginHoldsLoad) {
    AI_code_module* m = l->instance->module;
    if (m && m->layer_count++ == 0) load_AIplugin(l->instance, true);
  }
  if (IsLens(l)) ++lensCount;
}

// The mirror of pf_hold_plugin: the code is unloaded when the last holding layer of the module
// goes. The checks above 0 keep the unsigned lens count from wrapping and the layer count from
// going negative.
void pf_release_layer(cruiser_plugin* l) {
  if (!l->instance) return;
  if (IsLens(l) && lensCount > 0) --lensCount;
  if (l->options & kPluginHoldsLoad) {
    AI_code_module* m = l->instance->module;
    if (m && m->layer_count > 0 && --m->layer_count == 0) unload_AIplugin(l->instance);
  }
}

// Grows the changed area by what the lenses above `from` need, in document coordinates, and hands
// the grown area back through `given`. Without `given` the area starts as the bounds of `from`, or
// as the whole document when there is no `from`.
void inval_back(canvas* doc, cruiser* from, Rect* given, bool invalidate_screen, bool include_from) {
  if (!doc) doc = canvas::main_buffer;
  if (!doc) return;
  // The document standing for itself has no layers below it: the whole of it is meant.
  if (from == doc) from = nullptr;
  Rect area = given ? *given : from ? from->bounds : Rect{0, 0, doc->height, doc->width};
  if (lensCount != 0) {
    // Bottom to top, so that every lens above `from` is met.
    CruiserIterator walk(&doc->members, false, true);
    // With no `from`, every lens in the document counts as above the change.
    bool reached = from == nullptr;
    for (cruiser* item = walk.next_item(); item; item = walk.next_item()) {
      if (!reached) {
        if (item != from) continue;
        reached = true;
        if (!include_from) continue;
      }
      if (!is_plugin_layer(item)) continue;
      auto* l = static_cast<cruiser_plugin*>(item);
      if (!IsLens(l) || l->is_hidden() || !l->instance) continue;
      Rect interest = l->interest_rect;
      // Interest rectangles are kept in layer coordinates. For a layer with origin_h 100 and
      // origin_v 40, the interest 0, 0, 20, 30 (top, left, bottom, right) becomes 40, 100, 60, 130
      // in the document.
      offset_rect(interest, l->origin_h, l->origin_v);
      if (!rects_overlap(interest, area)) continue;
      Rect changed = area;
      offset_rect(changed, short(-l->origin_h), short(-l->origin_v));
      Rect needed{0, 0, 0, 0};
      pf_update_rect(l, &changed, &needed);
      // The rectangle went in empty, so one that is still empty means that this lens is not
      // affected.
      if (IsEmpty(needed)) continue;
      // Gathered in layer coordinates over several changes, until the next rendering clears it.
      if (IsEmpty(l->update_rect)) l->update_rect = needed;
      else merge_rect(needed, l->update_rect);
      offset_rect(needed, l->origin_h, l->origin_v);
      // The area grows before the next lens is tested, so a lens higher up also answers for what
      // this one will redraw.
      merge_rect(needed, area);
    }
  }
  if (given) *given = area;
  if (invalidate_screen) {
    if (auto screen = plugin_shell_hooks().invalidate_screen) screen(doc, &area, from);
  }
}

void pf_update_lens(picture* p, Rect* area, bool moving) {
  if (lensCount == 0 || !p || !area) return;
  short dh = 0, dv = 0;
  if (auto drag = plugin_shell_hooks().drag_offset) drag(dh, dv);
  UpdateLensList(&p->members, area, moving, dh, dv);
}

namespace {

void UpdateLensList(queue* list, Rect* area, bool moving, short dh, short dv) {
  bool const dragging = dh != 0 || dv != 0;
  // The list is a ring through its head, so reaching the head again ends the walk; an empty list
  // ends at once.
  for (auto* q = list->next; q != list; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (kind_of(item).group) {
      // A selected group carries its members along in a drag, whether or not they are selected
      // themselves.
      UpdateLensList(&as_group(item)->members, area, moving || item->selected, dh, dv);
      continue;
    }
    if (!is_plugin_layer(item)) continue;
    auto* l = static_cast<cruiser_plugin*>(item);
    if (!IsLens(l) || !l->instance) continue;
    bool const carried = dragging && (moving || l->selected);
    Rect render = l->update_rect;
    // A lens with nothing pending is still rendered while it is dragged, since what lies beneath
    // it changes.
    if (IsEmpty(render) && !carried) continue;
    if (carried) {
      // Rendered where the drag has taken it: the whole layer, in its own coordinates.
      render = Rect{0, 0, short(l->bounds.bottom - l->bounds.top), short(l->bounds.right - l->bounds.left)};
      // The layer is moved only for the time of the render, so that the plug-in sees it at its
      // dragged position; the same offsets are taken off again below.
      offset_rect(l->bounds, dh, dv);
      l->origin_h = short(l->origin_h + dh), l->origin_v = short(l->origin_v + dv);
    }
    pf_render(l, &render);
    l->update_rect = Rect{0, 0, 0, 0};
    // Has to come before the origin is put back, so that the area added for the caller is where
    // the lens was rendered.
    offset_rect(render, l->origin_h, l->origin_v);
    merge_rect(render, *area);
    if (carried) {
      offset_rect(l->bounds, short(-dh), short(-dv));
      l->origin_h = short(l->origin_h - dh), l->origin_v = short(l->origin_v - dv);
    }
  }
}

}  // namespace

cruiser_plugin* pf_copy(cruiser_plugin* source) {
  if (!is_plugin_layer(source)) return nullptr;
  cruiser_plugin* copy = pf_allocate();
  if (!copy) return nullptr;
  if (source->base_picture) {
    // The base is an image layer of its own; its duplicate is too.
    copy->base_picture = static_cast<picture*>(duplicate_cruiser(source->base_picture, nullptr));
    if (!copy->base_picture) {
      dispose_picture(copy);
      return nullptr;
    }
  }
  // Both stand as image layers while the general duplication copies pixels and attributes.
  source->kind = kCruiserImageLayer;
  copy->kind = kCruiserImageLayer;
  cruiser* made = duplicate_cruiser(copy, source, nullptr);
  // Both kinds go back before the result is looked at, so a failed duplication does not leave the
  // source standing as an image layer.
  source->kind = kCruiserPlugin;
  copy->kind = kCruiserPlugin;
  if (!made) {
    dispose_picture(copy);
    return nullptr;
  }
  copy->flags = source->flags;
  copy->selected = source->selected;
  copy->origin_h = source->origin_h, copy->origin_v = source->origin_v;
  copy->bounds = source->bounds;
  copy->name = source->name;
  copy->options = source->options;
  copy->parent_canvas = source->parent_canvas;
  copy->interest_rect = source->interest_rect;
  copy->update_rect = Rect{0, 0, source->bounds.bottom, source->bounds.right};
  // The copy gets handles of its own, so neither layer depends on the other's memory.
  copy->pack_data = CopyHandle(source->pack_data);
  copy->private_data = CopyHandle(source->private_data);
  copy->instance = source->instance;
  // Comes after the options and the instance are copied, since the hold reads both.
  pf_hold_plugin(copy);
  return copy;
}

// Replaces the plug-in layer by an image layer made from its own pixels (`from_self`) or from its
// base picture. False when that source is missing or cannot be duplicated; the layer then stays in
// the list.
bool pf_to_floater(cruiser_plugin* l, bool from_self) {
  if (!is_plugin_layer(l)) return false;
  picture* source = from_self ? l : l->base_picture;
  if (!source) return false;
  unsigned short const kind = source->kind;
  uint32_t const flags = source->flags;
  source->kind = kCruiserImageLayer;
  if (source != l) {
    source->selected = l->selected;
    // The hidden flag is cleared for the duplication, so the new layer starts out visible even if
    // the old one was not.
    source->flags = l->flags & ~kCruiserHidden;
    source->origin_h = l->origin_h, source->origin_v = l->origin_v;
    source->bounds = l->bounds;
    source->name = l->name;
    source->AddNote(l->note);
  } else {
    source->flags = flags & ~kCruiserHidden;
  }
  cruiser* made = duplicate_cruiser(source, nullptr);
  source->kind = kind;
  if (source == l) source->flags = flags;
  source->selected = false;
  if (!made) return false;
  canvas* doc = l->parent_canvas ? l->parent_canvas : canvas::main_buffer;
  // Remembered before the undo call, which may unlink the layer; the new layer goes in behind this
  // neighbour and so takes the old one's place.
  queue* before = l->prev;
  add_undo_delete(l, doc);
  if (l->next) remqueue(l);  // the undo record may have taken it out already
  insqueue(before, made);
  add_undo_insert(made, doc);
  if (doc) {
    Rect area = made->bounds;
    inval_back(doc, made, &area, true, true);
    // The document must not keep the removed layer as its current one.
    if (doc->current_layer == l) set_floating_picture(doc, made);
  }
  mask_list_reset();
  flo_reset(true);
  host_menu_update();
  return true;
}

std::string pf_allocate_save_obj(cruiser_plugin* l) {
  if (!l) return {};
  long const n = l->pack_data ? GetHandleSize(l->pack_data) : 0;
  return std::string(kPgflFixedBytes + size_t(n), '\0');
}

// Layout: bytes 0 and 1 are the two flags, 2 to 33 the identifier, 34 to 37 the options, 38 to 45
// the interest rectangle, 46 to 49 the data length, and the data starts at 50. Numbers are
// big-endian, and pf_unpack_save_obj reads the same offsets.
bool pf_pack_save_obj(cruiser_plugin* l, std::string& block, bool rendered_follows, bool base_follows) {
  if (!l) return false;
  long const n = l->pack_data ? GetHandleSize(l->pack_data) : 0;
  block.assign(kPgflFixedBytes + size_t(n), '\0');
  auto* b = reinterpret_cast<uint8_t*>(block.data());
  b[0] = rendered_follows ? 1 : 0;
  b[1] = base_follows ? 1 : 0;
  if (l->instance) {
    // The length byte and the identifier, up to a zero byte, zero-padded to 32 bytes.
    unsigned char const* id = l->instance->identifier;
    for (size_t i = 0; i < 32 && (i == 0 || id[i]); ++i) b[2 + i] = id[i];
  }
  platform::storeBE<uint32_t>(b + 34, l->options);
  platform::storeBE<int16_t>(b + 38, l->interest_rect.top);
  platform::storeBE<int16_t>(b + 40, l->interest_rect.left);
  platform::storeBE<int16_t>(b + 42, l->interest_rect.bottom);
  platform::storeBE<int16_t>(b + 44, l->interest_rect.right);
  platform::storeBE<uint32_t>(b + 46, uint32_t(n));
  if (n > 0) std::memcpy(b + 50, *l->pack_data, size_t(n));
  return true;
}

PgflResult pf_unpack_save_obj(const std::string& block, cruiser_plugin* l, bool& rendered_follows,
                              bool& base_follows) {
  rendered_follows = base_follows = false;
  // The size is checked before the length is read, which also keeps the subtraction below from
  // wrapping.
  if (!l || block.size() < kPgflFixedBytes) return PgflResult::kDamaged;
  auto const* b = reinterpret_cast<uint8_t const*>(block.data());
  uint32_t const n = platform::loadBE<uint32_t>(b + 46);
  // The length must fit the chunk: a longer one is damage, never a reason to read past the end.
  if (n > block.size() - kPgflFixedBytes) return PgflResult::kDamaged;
  rendered_follows = b[0] != 0;
  base_follows = b[1] != 0;
  l->options = platform::loadBE<uint32_t>(b + 34);
  l->interest_rect = Rect{platform::loadBE<int16_t>(b + 38), platform::loadBE<int16_t>(b + 40),
                          platform::loadBE<int16_t>(b + 42), platform::loadBE<int16_t>(b + 44)};
  unsigned char identifier[33] = {};
  std::memcpy(identifier, b + 2, 32);
  // The field holds a length byte and 31 characters, so a larger length byte is cut to what is
  // really there.
  identifier[0] = uint8_t(std::min<int>(identifier[0], 31));
  auto keep_pack = [&] {
    if (n == 0) return true;
    l->pack_data = FullNewHandle(long(n));
    if (!l->pack_data) return false;
    std::memcpy(*l->pack_data, b + 50, n);
    return true;
  };
  l->instance = lookup_plugin_floater(identifier);
  if (l->instance) {
    // The options were read from the block above, so the hold already knows whether this layer is
    // a lens or keeps its code loaded.
    pf_hold_plugin(l);
    keep_pack();
    return PgflResult::kInstalled;
  }
  static constexpr char kDynamicText[] = "WQN Dynamic Text Floater";
  // Reached only when no installed plug-in has this identifier. The data is kept for the caller,
  // and without data the layer counts as not installed.
  if (n != 0 && identifier[0] == sizeof kDynamicText - 1 &&
      std::memcmp(identifier + 1, kDynamicText, sizeof kDynamicText - 1) == 0) {
    keep_pack();
    return PgflResult::kDynamicText;
  }
  // The options and the interest rectangle have been set from the block by now, and the instance
  // is null.
  return PgflResult::kNotInstalled;
}
