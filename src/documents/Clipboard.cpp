#include "documents/Clipboard.h"

#include <algorithm>
#include <vector>

#include "picture/hooks/PictureHooks.h"
#include "platform/ClipboardText.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerNaming.h"
#include "raster/PictureDatabase.h"
#include "raster/Queue.h"
#include "selection/FloaterSelection.h"
#include "selection/KillFloater.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionQueries.h"

ClipboardState clipboard_state;

namespace {

constexpr std::uint32_t kTransparent = 0xFF000000;
constexpr std::uint32_t kMaskByte = 0xFF000000;
constexpr std::uint32_t kInsideLimit = 127;  // a selection mask byte of 127 or less is inside

std::uint32_t maskOf(std::uint32_t pixel) { return pixel >> 24; }

// What the selection commands act on now.
struct Target {
  bool selection = false;
  bool rectangular = false;
  bool onLayer = false;  // the current layer, else the document
  cruiser* layer = nullptr;
};

Target targetOf(canvas* doc) {
  Target t;
  t.selection = is_selection(doc, &t.rectangular);
  is_selection_effect(doc, nullptr, &t.onLayer, nullptr, nullptr, true);
  t.layer = doc->current_layer;
  if (!t.layer) t.onLayer = false;
  return t;
}

// The selection's rectangle in document coordinates, within the document.
Rect selectionRect(canvas* doc) {
  Rect r = doc->effect_rect;
  r.top = std::max<short>(r.top, 0), r.left = std::max<short>(r.left, 0);
  r.bottom = std::min<short>(r.bottom, doc->height), r.right = std::min<short>(r.right, doc->width);
  return r;
}

// A new layer holding the selected pixels of `source` (the document or an image layer).
layer* copySelection(canvas* doc, picture* source, cruiser* sourceItem, Rect const& r, bool rectangular) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return nullptr;
  layer* scrap = make_picture_scrap(short(height), short(width), kTransparent);
  if (!scrap) {
    host_stop_alert(kAlertScrapNotMade);
    return nullptr;
  }
  if (sourceItem) scrap->kind = sourceItem->kind;
  scrap->origin_v = r.top, scrap->origin_h = r.left;
  scrap->bounds = r;
  scrap->use_mask = 1;
  scrap->opacity = 65535;
  scrap->resolution = doc->resolution;
  const short dv = sourceItem ? sourceItem->origin_v : 0, dh = sourceItem ? sourceItem->origin_h : 0;
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> row(columns, kTransparent), selection(columns);
  for (int v = 0; v < height; ++v) {
    std::fill(row.begin(), row.end(), kTransparent);
    // The part of the row the source covers.
    int sh = r.left - dh, sv = r.top + v - dv, w = width, h = 1, th = 0, tv = 0;
    clip_boxes(sh, sv, w, h, th, tv, source->width, source->height, width, 1);
    if (w > 0 && h > 0) RIP_pb_get(source->plane(kColourPlane), sv, sh, w, row.data() + th);
    if (sourceItem && !rectangular) {
      // A layer's pixel outside the selection is not copied: the larger transparency wins.
      RIP_pb_get(doc->plane(kColourPlane), r.top + v, r.left, width, selection.data());
      for (int i = 0; i < width; ++i) {
        const std::uint32_t m = std::max(maskOf(row[std::size_t(i)]), maskOf(selection[std::size_t(i)]));
        row[std::size_t(i)] = (row[std::size_t(i)] & ~kMaskByte) | (m << 24);
      }
    }
    RIP_pb_put(scrap->plane(kColourPlane), v, 0, width, row.data());
  }
  return scrap;
}

// Empties the selected area of the document (paper colour, the selection mask kept) or of an
// image layer (transparent).
void emptySelection(canvas* doc, cruiser* item, Rect const& r, bool rectangular) {
  picture* target = item ? static_cast<picture*>(static_cast<layer*>(item)) : doc;
  const short dv = item ? item->origin_v : 0, dh = item ? item->origin_h : 0;
  const int width = r.right - r.left;
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> row(columns), selection(columns);
  for (int v = r.top; v < r.bottom; ++v) {
    int sh = r.left - dh, sv = v - dv, w = width, h = 1, th = 0, tv = 0;
    clip_boxes(sh, sv, w, h, th, tv, target->width, target->height, width, 1);
    if (w <= 0 || h <= 0) continue;
    RIP_pb_get(target->plane(kColourPlane), sv, sh, w, row.data());
    RIP_pb_get(doc->plane(kColourPlane), v, r.left + th, w, selection.data());
    for (int i = 0; i < w; ++i) {
      std::uint32_t& pixel = row[std::size_t(i)];
      if (!rectangular && maskOf(selection[std::size_t(i)]) > kInsideLimit) continue;
      pixel = item ? kTransparent : (pixel & kMaskByte) | (doc->paper_color & ~kMaskByte);
    }
    RIP_pb_put(target->plane(kColourPlane), sv, sh, w, row.data());
  }
}

bool saveAreaForUndo(canvas* doc, cruiser* item, Rect const& r, short text) {
  if (!item) return save_for_undo(doc, &r, text);
  Rect local = r;
  local.top = short(local.top - item->origin_v), local.bottom = short(local.bottom - item->origin_v);
  local.left = short(local.left - item->origin_h), local.right = short(local.right - item->origin_h);
  return save_floating_for_undo(doc, item, &local, text);
}

void replaceScrap(cruiser* fresh) {
  if (clipboard_state.scrap_cruiser) dispose_cruiser(clipboard_state.scrap_cruiser);
  clipboard_state.scrap_cruiser = fresh;
}

}  // namespace

bool copy() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  const Target t = targetOf(doc);
  if (!t.selection && !t.onLayer) return false;
  // The new scrap is made first: a copy that fails keeps the old one.
  cruiser* fresh = nullptr;
  const bool pixelCopy = t.selection && (!t.onLayer || kind_of(t.layer).real_picture);
  if (pixelCopy) {
    layer* source = t.onLayer ? static_cast<layer*>(t.layer) : nullptr;
    fresh = copySelection(doc, source ? static_cast<picture*>(source) : doc, source, selectionRect(doc),
                          t.rectangular);
  } else {
    fresh = duplicate_cruiser(t.layer, nullptr);
    if (!fresh && !host_test_abort()) host_stop_alert(kAlertClipboardNoMemory);
  }
  if (!fresh) return false;
  fresh->selected = false;
  replaceScrap(fresh);
  return true;
}

bool cut() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  const Target t = targetOf(doc);
  if (t.selection && (!t.onLayer || kind_of(t.layer).real_picture)) {
    if (!copy()) return false;
    cruiser* item = t.onLayer ? t.layer : nullptr;
    const Rect r = selectionRect(doc);
    if (saveAreaForUndo(doc, item, r, kUndoCut)) emptySelection(doc, item, r, t.rectangular);
    done_with_undo();
    doc->changed = true;
    if (item) host_floater_inval(item);
    else inval_picture_rect(doc, nullptr);
    return true;
  }
  if (!t.onLayer || kind_of(t.layer).real_picture) return false;
  if (!copy()) return false;
  kill_floating_selection(doc, t.layer, true);
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  return true;
}

bool paste(bool at_position, short left, short top) {
  canvas* doc = canvas::main_buffer;
  cruiser* scrap = clipboard_state.scrap_cruiser;
  if (!doc || !scrap) return false;
  const short width = short(scrap->bounds.right - scrap->bounds.left);
  const short height = short(scrap->bounds.bottom - scrap->bounds.top);
  Rect where = scrap->bounds;
  if (at_position) {
    where = Rect{top, left, short(top + height), short(left + width)};
  } else if (!clipboard_state.paste_in_register) {
    // Centred on the view's centre (16.16, rounded).
    const short cx = short((doc->picture_center[0] + 0x8000) >> 16);
    const short cy = short((doc->picture_center[1] + 0x8000) >> 16);
    where = Rect{short(cy - height / 2), short(cx - width / 2), 0, 0};
    where.bottom = short(where.top + height), where.right = short(where.left + width);
  }
  cruiser* copy = duplicate_cruiser(scrap, &where);
  if (!copy) return false;
  copy->origin_v = where.top, copy->origin_h = where.left;
  copy->bounds = where;
  name_this_layer(copy);
  init_operations_undo(kUndoPaste);
  if (cruiser* current = doc->current_layer) {
    deselect_floater(doc, false);
    insqueue(current, copy);
  } else {
    insqueue(doc->members.prev, copy);
  }
  add_undo_insert(copy, doc);
  done_with_undo();
  select_floater(doc, copy, false, false, true);
  set_floating_picture(doc, copy);
  host_floater_inval(copy);
  host_mask_list_reset();
  host_flo_reset(true);
  doc->changed = true;
  return true;
}

bool clear(canvas* doc) {
  if (!doc) return false;
  const Target t = targetOf(doc);
  if (!t.selection) return false;
  cruiser* item = t.onLayer ? t.layer : nullptr;
  if (item && !kind_of(item).real_picture) return false;
  const Rect r = selectionRect(doc);
  if (saveAreaForUndo(doc, item, r, kUndoClear)) emptySelection(doc, item, r, t.rectangular);
  done_with_undo();
  doc->changed = true;
  if (item) host_floater_inval(item);
  else inval_picture_rect(doc, nullptr);
  return item != nullptr;
}

void clear_selmask_rect(picture* p, Rect const* r) {
  if (!p || !r) return;
  const int top = std::max<int>(r->top, 0), bottom = std::min<int>(r->bottom, p->height);
  const int left = std::max<int>(r->left, 0), right = std::min<int>(r->right, p->width);
  if (right <= left) return;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(right - left));
  for (int v = top; v < bottom; ++v) {
    RIP_pb_get(p->plane(kColourPlane), v, left, right - left, row.data());
    for (std::uint32_t& pixel : row) pixel |= kMaskByte;
    RIP_pb_put(p->plane(kColourPlane), v, left, right - left, row.data());
  }
}

CutCopyPasteState cut_copy_paste_state() {
  CutCopyPasteState s;
  canvas* doc = canvas::main_buffer;
  if (!doc) return s;
  bool rectangular = false;
  s.copy = is_selection(doc, &rectangular) || doc->current_layer;
  s.cut = s.copy;
  s.paste = clipboard_state.scrap_cruiser != nullptr;
  return s;
}

void dispose_scrap() { replaceScrap(nullptr); }

bool write_text_scrap(char const* text) { return platform::SetClipboardText(text ? text : ""); }

std::string read_text_scrap() { return platform::ClipboardText(); }
