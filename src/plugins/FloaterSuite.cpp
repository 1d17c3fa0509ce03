/*
 * Lets plug-ins create layers that they draw themselves, and read, write, resize and undo them.
 * Most calls take an opaque layer pointer, which Checked accepts only while the layer is still in
 * its document's tree. A new layer either replaces the current image layer, which it keeps as its
 * base picture, or stands alone. Undo is built in order: kdwInitUndo opens a step, then kdwPicUndo
 * and kdwTileUndoRect add pixels to the newest step. Pack data and private data are handles held
 * by the layer, and defaults go to a store the program supplies.
 */
#include "plugins/FloaterSuite.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "picture/commands/LayerListCommands.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/CruiserIterator.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerNaming.h"
#include "plugins/CommitLayer.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginRegistry.h"
#include "plugins/PluginResults.h"
#include "plugins/Suites.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/SelectionQueries.h"
#include "selection/hooks/SelectionViewHooks.h"

namespace {

constexpr short kAlertNotAPluginLayer = 589;
constexpr short kAlertNoMemoryForLayer = 11;  // the program's out-of-memory message
constexpr short kUndoPluginLayerMade = 283;
constexpr short kUndoPluginStep = 264;
constexpr uint32_t kEmptyLayerFill = 0xFF000000;
constexpr short kPluginLayerCompositeMethod = 8;
constexpr short kBrushTool = 2;

void StopAlert(short id) {
  if (auto alert = plugin_shell_hooks().stop_alert) alert(id, nullptr, nullptr);
}

// Callers need only return an error on null: the alert has already been requested by
// is_valid_pfloater.
cruiser_plugin* Checked(void* layer) {
  return is_valid_pfloater(layer) == kPluginOK ? static_cast<cruiser_plugin*>(static_cast<cruiser*>(layer))
                                               : nullptr;
}

short Height(Rect const& r) { return short(r.bottom - r.top); }
short Width(Rect const& r) { return short(r.right - r.left); }

// The first byte is the length: 3, 'a', 'b', 'c' gives "abc". A null name gives an empty string.
std::string PascalName(const unsigned char* name) {
  return name ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) : std::string();
}

// The one base a layer made from the current layer or selection may have; 0 or a result code.
int32_t ChooseBase(canvas* doc, layer*& base) {
  base = nullptr;
  if (!is_floating(doc)) {
    // Nothing floats: the selection is lifted into a layer of its own, which becomes the base.
    bool rectangular = false;
    // With neither a floating layer nor a selection there is nothing to build on.
    if (!is_selection(doc, &rectangular)) return kPluginCannot;
    if (!float_selection(doc, doc, false, false, false, true) || !doc->current_layer) return kPluginCannot;
    base = static_cast<layer*>(doc->current_layer);
    return kPluginOK;
  }
  // Only selected groups, shapes and image layers are counted; items of other kinds leave all
  // three counts at zero and go on to the question below.
  int groups = 0, shapes = 0, images = 0;
  CruiserIterator walk(&doc->members, true, false);
  for (cruiser* item = walk.next_item(); item; item = walk.next_item()) {
    if (!item->selected) continue;
    LayerKind const& k = kind_of(item);
    if (k.group) ++groups;
    else if (k.shape_item) ++shapes;
    else if (k.real_picture) ++images;
  }
  // Two counted items are refused, and so is a single group, since one base picture is needed. A
  // single shape passes and may be committed below.
  if (groups + shapes + images > 1 || groups == 1) return kPluginCannot;
  if (images == 1) {
    // A reference layer is turned into pixels without a question, unlike the other kinds, which go
    // through the dialog.
    if (static_cast<layer*>(doc->current_layer)->reference_kind != 0) commit_to_floater(doc->current_layer);
  } else if (!commit_to_floater_dialog(doc->current_layer)) {
    return kPluginCancelled;
  }
  // The current layer is read again because committing may have put another item in its place.
  if (!kind_of(doc->current_layer).real_picture) return kPluginCannot;
  base = static_cast<layer*>(doc->current_layer);
  return kPluginOK;
}

// A whole copy of a plane, for the undo record that exchanges it with the live one.
bool CopyWholePlane(picture_database& live, picture_database& saved, canvas* owner) {
  IPictureDatabase* from = live;
  if (!from) return false;
  // The size is counted in whole tiles, so the copy includes the parts of edge tiles that lie
  // beyond the picture.
  int const w = from->GetXTiles() * kTileSide, h = from->GetYTiles() * kTileSide;
  picture_database::new_database(saved, owner, short(std::min(w, 32767)), short(std::min(h, 32767)), live);
  if (!saved.valid()) return false;
  std::vector<uint32_t> row;
  try {
    // Running out of memory for the row becomes a plain false, so the exception does not pass
    // through the plug-in call.
    row.resize(size_t(w));
  } catch (std::bad_alloc const&) {
    return false;
  }
  for (int v = 0; v < h; ++v) {
    from->pb_get(v, 0, w, row.data());
    saved->pb_put(v, 0, w, row.data());
  }
  // The exchange takes only tiles marked as undone: every tile of a whole copy is.
  IPictureDatabase* to = saved;
  for (int ty = 0; ty < to->GetYTiles(); ++ty)
    for (int tx = 0; tx < to->GetXTiles(); ++tx) to->ControlAt(tx, ty)->SetUndone();
  return true;
}

// The pixel step of a plug-in layer's undo: the planes asked for, kept whole in a record of the
// current frame; false (and no record) when a copy cannot be made.
bool AddPictureStep(canvas* doc, PFloaterPictureUndo const& p) {
  // Needs a step that is already open; the record joins the newest one. Whole planes are kept,
  // whatever area the request names.
  undo_stack_entry* f = top_undo_frame(doc);
  if (!f) return false;
  auto* r = new (std::nothrow) undo_record;
  if (!r) return false;
  r->rec_kind = kRecPluginPicture;
  r->item = static_cast<cruiser*>(p.layer);
  r->pict = p.pict;
  r->offset_h = p.pict->origin_h, r->offset_v = p.pict->origin_v;
  r->bounds = p.pict->bounds;
  bool ok = true;
  // A plane that was asked for but does not exist is skipped and is no failure. The flag beside
  // each copy tells which planes the record really holds.
  if (p.save_colour && p.pict->color_db.valid())
    ok = r->has_colour = CopyWholePlane(p.pict->color_db, r->colour, doc);
  if (ok && p.save_temporary && p.pict->wet_db.valid())
    ok = r->has_wet = CopyWholePlane(p.pict->wet_db, r->wet, doc);
  if (ok && p.save_third && p.pict->depth_db.valid())
    ok = r->has_depth = CopyWholePlane(p.pict->depth_db, r->depth, doc);
  if (!ok) {
    delete r;
    return false;
  }
  // Linked only after every copy has succeeded, so the undo stack never holds a half-filled
  // record.
  insqueue(f->records.prev, r);
  return true;
}

}  // namespace

// A layer that has been taken out of its document, for instance one replaced and kept only for
// undo, is not found in the walk and answers false.
bool is_live_pfloater(void* layer) {
  // Every layer a plug-in is handed is an item of a layer tree; its kind is asked before its class.
  auto* item = static_cast<cruiser*>(layer);
  auto* l = item && kind_of(item).plugin_item ? static_cast<cruiser_plugin*>(item) : nullptr;
  bool found = false;
  if (l && l->parent_canvas) {
    // From the bottom: a forward walk started at the top would see the top item alone.
    CruiserIterator walk(&l->parent_canvas->members, false, true);
    for (cruiser* item = walk.next_item(); item && !found; item = walk.next_item())
      found = item == l && kind_of(item).plugin_item;
  }
  return found;
}

// The checking form of is_live_pfloater for calls from plug-ins: it also asks for an alert, so use
// the other one for a silent test.
int32_t is_valid_pfloater(void* layer) {
  if (is_live_pfloater(layer)) return kPluginOK;
  StopAlert(kAlertNotAPluginLayer);
  return kPluginBadParameter;
}

void make_plugin_floater_name(cruiser_plugin* l, const TKVStringUTF8& name) {
  std::string const base = name.ToUTF8();
  if (canvas* doc = canvas::main_buffer) {
    std::string format = base;
    // A percent sign of the kind's name is text, not a number field.
    for (size_t at = 0; (at = format.find('%', at)) != std::string::npos; at += 2) format.insert(at, "%");
    // The number field is added after the doubling, so it stays a real field: "50% Grey" becomes
    // "50%% Grey %d".
    format += " %d";
    unsigned char pformat[256];
    // The length must fit in one byte, so a longer format is cut at 255 bytes.
    pformat[0] = uint8_t(std::min<size_t>(format.size(), 255));
    std::memcpy(pformat + 1, format.data(), pformat[0]);
    set_cruiser_name_to_highest_number(doc, pformat, l->name);
  } else {
    // With no document to search for numbers, the running layer count is used: "Glass" with a
    // count of 3 gives "Glass 3".
    l->name = TKVStringUTF8(base + " " + std::to_string(npfloaters));
  }
}

// Works in stages: choose a base, allocate the layer and its pixels, fill in its fields, then open
// the undo step and link it into the document. Failures are returned before the linking stage, so
// a layer that could not be completed never enters the tree.
int32_t kdwNewFloater(_t_AIPluginOpaque*, void** out, const TKVStringUTF8& name, long options, short height,
                      short width, char** pack_data) {
  if (out) *out = nullptr;
  canvas* doc = canvas::main_buffer;
  if (!doc) return kPluginNoDocument;
  // The layer's kind comes from the plug-in call in progress; the plugin argument is not used.
  AI_plugin_instance* kind = plugin_calls().gPcp;
  if (!kind || kind->kind != kPluginFloaterKind) return kPluginBadParameter;
  layer* base = nullptr;
  if (options & kPluginFromCurrent) {
    if (int32_t const r = ChooseBase(doc, base); r != kPluginOK) return r;
  }
  cruiser_plugin* l = pf_allocate();
  if (!l) return kPluginNoMemory;
  bool from_selection = false;
  // Only when both are zero is a size chosen. Selection bounds of top 10, left 20, bottom 110,
  // right 220 give a height of 100 and a width of 200; without a selection the document's size is
  // used.
  if (height == 0 && width == 0) {
    bool rectangular = false;
    from_selection = is_selection(doc, &rectangular);
    Rect const& size = from_selection ? doc->selection_bounds : Rect{0, 0, doc->height, doc->width};
    height = Height(size), width = Width(size);
  }
  // A base decides the size, place and compositing, so the requested height and width are not used
  // on this path.
  if (base) {
    if (!make_picture_scrap(l, base->height, base->width, kEmptyLayerFill)) {
      dispose_picture(l);
      return kPluginNoMemory;
    }
    l->selected = base->selected;
    l->origin_h = base->origin_h, l->origin_v = base->origin_v;
    l->bounds = base->bounds;
    l->flags = base->flags;
    l->AddNote(base->note);
    l->layer_composite_method = base->layer_composite_method;
    l->use_mask = base->use_mask;
    l->depth_method = base->depth_method;
    l->opacity = base->opacity;
    // A lens starts with the whole layer as its area of interest, other kinds with an empty one
    // until kdwSetInterestRect is called.
    l->interest_rect = (options & kPluginIsLens) ? Rect{0, 0, base->height, base->width} : Rect{0, 0, 0, 0};
  } else {
    if (options & kPluginOwnBase) {
      l->base_picture = make_picture_scrap(height, width, kEmptyLayerFill);
      if (!l->base_picture) {
        dispose_picture(l);
        StopAlert(kAlertNoMemoryForLayer);
        return kPluginNoMemory;
      }
    }
    if (!make_picture_scrap(l, height, width, kEmptyLayerFill)) {
      StopAlert(kAlertNoMemoryForLayer);
      return kPluginNoMemory;
    }
    short top = 0, left = 0;
    // This is true only if the size came from the selection. A layer given its own size is centred
    // in the view, and one of exactly the document's size stays at 0, 0.
    if (from_selection) {
      top = doc->selection_bounds.top, left = doc->selection_bounds.left;
    } else if (height != doc->height || width != doc->width) {
      // The view's centre rounded to whole pixels, less half the size (halves towards zero).
      int const ch = int((int64_t(doc->picture_center[0]) + 0x8000) >> 16);
      int const cv = int((int64_t(doc->picture_center[1]) + 0x8000) >> 16);
      // A vertical centre of 300.5 has been rounded to 301; a height of 101 then gives a top of
      // 301 - 50 = 251.
      top = short(cv - height / 2), left = short(ch - width / 2);
    }
    l->origin_h = left, l->origin_v = top;
    l->bounds = Rect{top, left, short(top + height), short(left + width)};
    // The layer's own base is placed exactly under it, so the same coordinates fit both pictures.
    if (l->base_picture) {
      l->base_picture->origin_h = left, l->base_picture->origin_v = top;
      l->base_picture->bounds = l->bounds;
    }
    l->layer_composite_method = kPluginLayerCompositeMethod;
    // What the plug-in leaves transparent (its empty fill among it) shows the image beneath.
    l->use_mask = 1;
    l->depth_method = 0;
    l->opacity = 65535;
    l->interest_rect = (options & kPluginIsLens) ? Rect{0, 0, height, width} : Rect{0, 0, 0, 0};
  }
  l->instance = kind;
  l->pack_data = pack_data;
  l->options = uint32_t(options);
  l->parent_canvas = doc;
  pf_hold_plugin(l);
  ++npfloaters;
  // Opened only now that the pixels exist, so a creation that fails for lack of memory adds no
  // step of this name.
  init_operations_undo(kUndoPluginLayerMade);
  if (base) {
    l->name = base->name;
    // Inserted while the base is still linked: base->prev gives the place in the stack, so the new
    // layer appears where the base was.
    insqueue(base->prev, l);
    add_undo_delete(base, doc);
    if (base->next) remqueue(base);
    // The undo step that puts it back and the layer both hold it (a count of 0 or 1 is one holder).
    base->ref_count = short(std::max<short>(base->ref_count, 1) + 1);
    // Kept for later use: pf_revert_to_original brings this picture back, and
    // kdwGetBaseFloaterRect reads the source pixels from it.
    l->base_picture = base;
  } else {
    make_plugin_floater_name(l, name);
    insqueue(doc->members.prev, l);
  }
  add_undo_insert(l, doc);
  doc->changed = true;
  view_set_tool(kBrushTool);
  selection_select_floater(doc, l, true, false, true);
  Rect area = l->bounds;
  inval_back(doc, l, &area, true, true);
  host_menu_update();
  // Only a layer that is in its document reaches the plug-in.
  if (out) *out = l;
  return kPluginOK;
}

int32_t kdwAddMenuItem(_t_AIPluginOpaque* plugin, AddFloaterData* data, long options) {
  if (!data) return kPluginBadParameter;
  // The name ends at the first zero or after kPluginNameChars characters, so a name that fills the
  // field needs no terminator.
  size_t length = 0;
  while (length < kPluginNameChars && data->name[length]) ++length;
  std::u32string const name(data->name, length);
  std::u32string const category;
  add_AIplugin(0, 0, kPluginFloaterKind, &category, &name, data->identifier, 0, long(data->file_type), plugin,
               options, data->icon);
  return kPluginOK;
}

// Replaces the layer's pack data in one of two ways. Without an undo text the old handle is freed
// at once; with one, the old handle and copies of the pixels go into a new undo step, so call it
// before drawing the new state.
int32_t kdwPack(void* layer, char** data, const char* undo_text) {
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  if (l->parent_canvas) l->parent_canvas->changed = true;
  if (!undo_text) {
    // A plug-in may pass back the handle the layer already holds; freeing it then would leave the
    // layer with dead data.
    if (l->pack_data && l->pack_data != data) FullDisposeHandle(l->pack_data);
    l->pack_data = data;
    return kPluginOK;
  }
  PFloaterControlUndo u;
  u.layer = l;
  u.pack_data = l->pack_data;
  // The size before the change is packed into one word, height above width: 300 by 400 gives
  // 0x012C0190.
  u.words[1] = (uintptr_t(uint16_t(l->height)) << 16) | uint16_t(l->width);
  u.text = undo_text;
  // Must come before the picture records, which are added to the step opened here.
  if (int32_t const r = kdwInitUndo(&u); r != kPluginOK) return r;
  // The control record was appended last, so it is the one before the list head. The pointer is
  // kept to detach the data if a pixel copy fails.
  auto* step = static_cast<undo_record*>(top_undo_frame(canvas::main_buffer)->records.prev);
  Rect const all{0, 0, l->height, l->width};
  int32_t result = kPluginOK;
  // Saved only for a layer that both has a base and declares it in its options.
  if (l->base_picture && (l->options & kPluginHasBase)) {
    PFloaterPictureUndo p;
    // A base may keep data in its temporary plane too (a lens keeps half its field there).
    p.layer = l, p.pict = l->base_picture, p.area = all, p.copy_now = 1, p.save_colour = 1;
    p.save_temporary = 1;
    result = kdwPicUndo(&p, nullptr);
  }
  if (result == kPluginOK) {
    PFloaterPictureUndo p;
    p.layer = l, p.pict = l, p.area = all, p.copy_now = 1, p.record_geometry = 1, p.save_colour = 1;
    result = kdwPicUndo(&p, nullptr);
  }
  if (result != kPluginOK) {
    // The layer keeps its pack data: the step must not free it with the frame.
    step->private_data = nullptr;
    // With the data detached, only a nonzero undo word still makes this a private undo. The new
    // data is not taken over either and stays with the caller.
    step->private_undo = step->plugin_undo_word != 0;
    return result;
  }
  l->pack_data = data;  // the old handle stays with the undo step
  return kPluginOK;
}

// Hands out the layer's own handle and not a copy, so it is no longer valid once kdwPack has
// replaced and freed it.
int32_t kdwGetPackData(void* layer, char*** out) {
  if (!out) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  *out = l->pack_data;
  return kPluginOK;
}

int32_t kdwSetInterestRect(void* layer, Rect* r) {
  if (!r) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  l->interest_rect = *r;
  return kPluginOK;
}

int32_t kdwGetInterestRect(void* layer, Rect* r) {
  if (!r) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  *r = l->interest_rect;
  return kPluginOK;
}

// Copies a finished block into the layer's colour plane. It asks for no redraw itself; that is the
// work of kdwRedraw.
int32_t kdwRender(void* layer, PFloaterPicture* block) {
  if (!block || !block->pixels) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  // A block not marked as filled counts as success and leaves the layer's pixels alone.
  if (!block->filled) return kPluginOK;
  if (block->height != Height(l->bounds) || block->width != Width(l->bounds)) return kPluginCannot;
  std::vector<uint32_t> row;
  try {
    row.resize(size_t(block->width));
  } catch (std::bad_alloc const&) {
    return kPluginNoMemory;
  }
  for (int y = 0; y < block->height; ++y) {
    // Rows lie in the block without padding: at a width of 200, row 3 starts at pixel 600.
    std::memcpy(row.data(), block->pixels + size_t(y) * size_t(block->width), row.size() * sizeof(uint32_t));
    l->color_db->pb_put(y, 0, block->width, row.data());
  }
  return kPluginOK;
}

int32_t kdwRedraw(void* layer, Rect* r) {
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  Rect area = l->bounds;
  // A given rectangle is in the layer's own coordinates and must be moved into the document's; the
  // bounds used for null are there already. With origin_h 20 and origin_v 10, left 5 and top 5
  // become 25 and 15.
  if (r) {
    area = *r;
    offset_rect(area, l->origin_h, l->origin_v);
  }
  canvas* doc = l->parent_canvas;
  inval_back(doc, l, &area, false, false);
  if (auto screen = plugin_shell_hooks().invalidate_screen) screen(doc, &area, l);
  return kPluginOK;
}

// The rectangle is in the base's coordinates and may reach past its edges. Only the overlap is
// written, so the rest of the block keeps what the caller put there.
int32_t kdwGetBaseFloaterRect(void* layer, Rect* r, PFloaterPicture* block) {
  if (!r || !block || !block->pixels) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  if (block->height != Height(*r) || block->width != Width(*r)) return kPluginBadParameter;
  picture* base = l->base_picture;
  if (base && base->color_db.valid()) {
    Rect clipped{std::max<short>(r->top, 0), std::max<short>(r->left, 0), std::min(r->bottom, base->height),
                 std::min(r->right, base->width)};
    for (int y = clipped.top; y < clipped.bottom && clipped.left < clipped.right; ++y) {
      // For a rectangle from top -2, left -3 with a block width of 10, the base's first pixel
      // lands at 2 * 10 + 3 = 23.
      uint32_t* to =
          block->pixels + size_t(y - r->top) * size_t(block->width) + size_t(clipped.left - r->left);
      base->color_db->pb_get(y, clipped.left, clipped.right - clipped.left, to);
    }
  }
  // Set even when there is no base or no overlap, so it says the request was handled, not that
  // pixels were copied.
  block->filled = 1;
  return kPluginOK;
}

int32_t kdwSetSize(void* layer, Rect* margins) {
  cruiser_plugin* l = Checked(layer);
  if (!l || !margins) return kPluginBadParameter;
  // Looked up before the options are touched, so the early return leaves the resizing flag as it
  // was.
  auto resize = layer_command_hooks().canvas_size;
  if (!resize) return kPluginNotImplemented;
  // The plug-in asks for it: the flag that keeps the host from resizing the layer is set aside.
  uint32_t const fixed = l->options & kPluginResizing;
  l->options &= ~kPluginResizing;
  resize(true, margins->top, margins->left, margins->bottom, margins->right);
  // Puts back only what was there: a layer without the flag does not gain it.
  l->options |= fixed;
  if (l->parent_canvas) l->parent_canvas->changed = true;
  return kPluginOK;
}

// Answers in the layer's own coordinates, starting at 0, 0; kdwGetGlobalRect gives its place in
// the document.
int32_t kdwGetSize(void* layer, Rect* r) {
  if (!r) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  *r = Rect{0, 0, l->height, l->width};
  return kPluginOK;
}

int32_t kdwGetGlobalRect(void* layer, Rect* r) {
  if (!r) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  *r = l->bounds;
  return kPluginOK;
}

// Answers 1 or 0 and not a result code. The length byte is compared too, so "ab" does not match
// "abc".
int32_t kdwCurrentFloaterIsMine(const unsigned char* identifier) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !identifier || !doc->current_layer || !kind_of(doc->current_layer).plugin_item) return 0;
  auto* l = static_cast<cruiser_plugin*>(doc->current_layer);
  if (!l->instance) return 0;
  unsigned char const* mine = l->instance->identifier;
  // The length byte and the characters it counts.
  return std::memcmp(mine, identifier, size_t(mine[0]) + 1) == 0 ? 1 : 0;
}

int32_t kdwSetPrivateData(void* layer, char** data) {
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  // The layer holds this handle, so the one it replaces is freed, except when the same handle is
  // set again. No undo step keeps the old data.
  if (l->private_data && l->private_data != data) FullDisposeHandle(l->private_data);
  l->private_data = data;
  return kPluginOK;
}

int32_t kdwGetPrivateData(void* layer, char*** out) {
  if (!out) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  *out = l->private_data;
  return kPluginOK;
}

int32_t kdwInitUndo(PFloaterControlUndo* u) {
  if (!u || !u->text) return kPluginBadParameter;
  size_t const length = std::strlen(u->text);
  // A longer text is refused, not cut.
  if (length > 255) return kPluginBadParameter;
  if (!canvas::main_buffer) return kPluginNoDocument;
  if (!init_operations_undo(kUndoPluginStep)) return kPluginNoMemory;
  undo_stack_entry* f = top_undo_frame(canvas::main_buffer);
  // Cleared in full, so nothing of an earlier text follows a shorter one.
  std::fill(std::begin(f->menu_text), std::end(f->menu_text), L'\0');
  // The cast keeps bytes above 127 positive: 0xE9 becomes the character 0xE9 and not a
  // sign-extended value.
  for (size_t i = 0; i < length; ++i) f->menu_text[i] = wchar_t(static_cast<unsigned char>(u->text[i]));
  auto* r = new (std::nothrow) undo_record;
  if (!r) return kPluginNoMemory;
  r->rec_kind = kRecPluginPrivate;
  r->item = static_cast<cruiser*>(u->layer);
  // The handle itself goes into the record, with no copy made, so the caller must not free it
  // while the step holds it.
  r->private_data = u->pack_data;
  r->plugin_undo_word = u->private_word;
  r->plugin_words[0] = u->words[0];
  r->plugin_words[1] = u->words[1];
  r->private_undo = u->private_word != 0 || u->pack_data != nullptr;
  // Only the low byte counts: 1 asks for a new rendering, 0x100 does not.
  r->plugin_rerender = (u->rerender & 0xFF) != 0;
  insqueue(f->records.prev, r);
  return kPluginOK;
}

// Call kdwInitUndo first, since the record joins the newest step. If there is none, the answer is
// kPluginNoMemory, the same as for a failed copy.
int32_t kdwPicUndo(PFloaterPictureUndo* p, void** step) {
  if (!p || !p->pict) return kPluginBadParameter;
  if (step) *step = nullptr;
  canvas* doc = canvas::main_buffer;
  if (!doc) return kPluginNoDocument;
  if (!AddPictureStep(doc, *p)) return kPluginNoMemory;
  // The step handed out is the picture itself, which kdwTileUndoRect casts back, so it must not be
  // freed or treated as a separate object.
  if (step) *step = p->pict;
  return kPluginOK;
}

int32_t kdwTileUndoRect(void* step, short plane, Rect* r) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return kPluginNoDocument;
  if (!top_undo_frame(doc)) return kPluginCannot;
  // Another plane, or a missing step or rectangle, is accepted and saves nothing.
  if (!step || !r || (plane != kColourPlane && plane != kWetPlane)) return kPluginOK;
  return save_pixels_for_undo(doc, static_cast<picture*>(step), r, false) ? kPluginOK : kPluginNoMemory;
}

// Returns a reference so that the program can put its store here. Until then, setting defaults
// answers kPluginCannot and reading them kPluginNoCode.
DefaultsStore*& defaults_store() {
  static DefaultsStore* store = nullptr;
  return store;
}

int32_t kdwSetDefaults(const unsigned char* name, char** data) {
  if (!name || !data) return kPluginBadParameter;
  DefaultsStore* store = defaults_store();
  if (!store) return kPluginCannot;
  std::string const key = PascalName(name);
  long const size = GetHandleSize(data);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0) std::memcpy(bytes.data(), *data, size_t(size));
  // Collected before the new entry is added, so the removal below cannot take the new one with it.
  std::vector<int> const old = store->ids_of(key);
  // The new entry is written before the old ones go, so a failed write keeps the defaults there were.
  int id = 0;
  if (!store->add(key, bytes, id)) return kPluginCannot;
  for (int stale : old) store->remove(stale);
  return store->flush() ? kPluginOK : kPluginCannot;
}

int32_t kdwGetDefaults(const unsigned char* name, char*** out) {
  if (!name || !out) return kPluginBadParameter;
  *out = nullptr;
  DefaultsStore* store = defaults_store();
  std::vector<uint8_t> bytes;
  // No store and no entry under this name give the same answer, so a plug-in can simply fall back
  // to its built-in values.
  if (!store || !store->find(PascalName(name), bytes)) return kPluginNoCode;
  // A new handle for each call, which nothing here keeps, so the caller must dispose of it. An
  // empty entry gives a handle of size 0.
  char** h = FullNewHandle(long(bytes.size()));
  if (!h) return kPluginNoMemory;
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  *out = h;
  return kPluginOK;
}

int32_t kdwGetParentCanvas(void* layer, void** out) {
  if (!out) return kPluginBadParameter;
  cruiser_plugin* l = Checked(layer);
  if (!l) return kPluginBadParameter;
  *out = l->parent_canvas;
  return kPluginOK;
}

void* kdwFloaterInit() {
  // The entries are matched by position, so their order must follow the fields of FloaterSuite.
  static FloaterSuite const suite{kdwNewFloater,
                                  kdwAddMenuItem,
                                  kdwPack,
                                  kdwGetPackData,
                                  kdwSetInterestRect,
                                  kdwGetInterestRect,
                                  kdwRender,
                                  kdwRedraw,
                                  kdwGetBaseFloaterRect,
                                  kdwSetSize,
                                  kdwGetSize,
                                  kdwGetGlobalRect,
                                  kdwCurrentFloaterIsMine,
                                  kdwSetPrivateData,
                                  kdwGetPrivateData,
                                  kdwInitUndo,
                                  kdwPicUndo,
                                  kdwTileUndoRect,
                                  kdwSetDefaults,
                                  kdwGetDefaults,
                                  kdwGetParentCanvas};
  // The cast only fits the common return type: the table is constant and shared by all callers, so
  // nobody may write to it.
  return const_cast<FloaterSuite*>(&suite);
}
