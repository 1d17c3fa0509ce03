#include "documents/Clipboard.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "picture/commands/LayerBounds.h"
#include "picture/hooks/ViewAbort.h"
#include "picture/hooks/PictureHooks.h"
#include "platform/backends/ClipboardText.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/model/LayerCombineSetup.h"
#include "raster/RIP.h"
#include "documents/DocumentsHooks.h"
#include "framework/DataSource.h"
#include "framework/DataSourceNames.h"
#include "documents/saving/NewDocumentSettings.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerNaming.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/Queue.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/floaters/FloatSelection.h"
#include "selection/paths/FrisketTransform.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketRendering.h"
#include "selection/floaters/KillFloater.h"
#include "selection/masks/MaskStore.h"
#include "picture/records/CanvasRecords.h"
#include "picture/records/DigitalWet.h"
#include "selection/SelectionEffect.h"
#include "selection/SelectionQueries.h"
#include "text/TextObject.h"

ClipboardState clipboard_state;

namespace Framework = Vonti::Tessary::Framework;
namespace DataSourceNames = Vonti::Tessary::Framework::DataSourceNames;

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

// The layer kinds whose pixels a selection copies row by row: image and wet-media layers.
bool copiesPixels(cruiser const* item) {
  LayerKind const& k = kind_of(item);
  return k.real_picture || k.medium != LayerMedium::kNone;
}

// The auxiliary planes a scrap takes along with the colour plane.
constexpr PictureLayerType kAuxiliaryPlanes[] = {kMaskPlane, kWetPlane, kDepthPlane};

// Row `v` of `r` (document coordinates) from a plane of a picture placed at (dv, dh); the part
// outside the picture is left as it was in `row`.
void readPlaneRow(picture* source, PictureLayerType t, Rect const& r, int v, short dv, short dh,
                  std::uint32_t* row) {
  const int width = r.right - r.left;
  int sh = r.left - dh, sv = r.top + v - dv, w = width, h = 1, th = 0, tv = 0;
  clip_boxes(sh, sv, w, h, th, tv, source->width, source->height, width, 1);
  if (w > 0 && h > 0) RIP_pb_get(source->plane(t), sv, sh, w, row + th);
}

// An impasto depth value taken toward the plane's constant by a selection mask byte m (0 inside,
// 255 outside), in proportion and rounded: a pixel wholly inside keeps its value exactly.
std::uint32_t depthToward(std::uint32_t value, std::uint32_t constant, std::uint32_t m) {
  const std::uint64_t outside = std::uint64_t(m) * 257;
  return std::uint32_t(
      (std::uint64_t(value) * (65535 - outside) + std::uint64_t(constant) * outside + 32767) / 65535);
}

// Copies one auxiliary plane of `source` over `r` into a matching plane of `scrap`. Outside a
// selection that is not rectangular the plane's constant stands in for its pixels (a layered depth
// plane fades toward it with the selection mask). False when the plane cannot be made.
bool copyAuxiliaryPlane(canvas* doc, picture* source, short dv, short dh, layer* scrap, PictureLayerType t,
                        Rect const& r, bool rectangular) {
  IPictureDatabase* from = source->plane(t);
  const std::uint32_t constant = from->GetConstValue();
  const bool layered = t == kDepthPlane && from->GetType() == kTileDataInt;
  if (!make_picture_plane(scrap, t, constant, from->GetType())) return false;
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width)), selection(static_cast<std::size_t>(width));
  for (int v = 0; v < height; ++v) {
    std::fill(row.begin(), row.end(), constant);
    readPlaneRow(source, t, r, v, dv, dh, row.data());
    if (!rectangular) {
      RIP_pb_get(doc->plane(kColourPlane), r.top + v, r.left, width, selection.data());
      for (std::size_t i = 0; i < row.size(); ++i) {
        const std::uint32_t m = maskOf(selection[i]);
        if (layered) row[i] = depthToward(row[i], constant, m);
        else if (m == 255) row[i] = constant;
      }
    }
    RIP_pb_put(scrap->plane(t), v, 0, width, row.data());
  }
  return true;
}

// A state of its own for the wet paint `to` holds in its wet plane, copied from `from`; a picture
// without wet paint needs none.
void giveWetState(picture const* from, picture* to) {
  if (!from->digital_wet || !to->plane_valid(kWetPlane) || to->digital_wet) return;
  to->digital_wet = from->digital_wet->MakeFor(to, true);
}

// A new layer holding the selected pixels of `source` (the document, an image layer or a wet-media
// layer, whose kind and auxiliary planes the scrap takes).
layer* copySelection(canvas* doc, picture* source, cruiser* sourceItem, Rect const& r, bool rectangular) {
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return nullptr;
  layer* scrap = make_picture_scrap(short(height), short(width), kTransparent);
  if (!scrap) {
    host_stop_alert(kAlertScrapNotMade);
    return nullptr;
  }
  if (sourceItem) {
    scrap->kind = sourceItem->kind;
    scrap->layer_composite_method = static_cast<layer*>(sourceItem)->layer_composite_method;
  }
  scrap->origin_v = r.top, scrap->origin_h = r.left;
  scrap->bounds = r;
  scrap->use_mask = 1;
  scrap->opacity = 65535;
  const short dv = sourceItem ? sourceItem->origin_v : 0, dh = sourceItem ? sourceItem->origin_h : 0;
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> row(columns, kTransparent), selection(columns);
  for (int v = 0; v < height; ++v) {
    std::fill(row.begin(), row.end(), kTransparent);
    readPlaneRow(source, kColourPlane, r, v, dv, dh, row.data());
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
  for (PictureLayerType t : kAuxiliaryPlanes) {
    // The document's own mask plane is no layer mask: a scrap from the document leaves it.
    if (!source->plane_valid(t) || (!sourceItem && t == kMaskPlane)) continue;
    if (!copyAuxiliaryPlane(doc, source, dv, dh, scrap, t, r, rectangular)) {
      dispose_picture_scrap(scrap);
      host_stop_alert(kAlertClipboardNoMemory);
      return nullptr;
    }
  }
  giveWetState(source, scrap);
  // The selection paths come along, moved to the scrap's origin as a layer keeps its own.
  if (!emptyqueue(&doc->friskets)) {
    if (!copy_frisket_queue(&scrap->friskets, &doc->friskets)) {
      dispose_picture_scrap(scrap);
      host_stop_alert(kAlertClipboardNoMemory);
      return nullptr;
    }
    translate_frisket_queue(&scrap->friskets, -std::int32_t(scrap->origin_h) * 65536,
                            -std::int32_t(scrap->origin_v) * 65536);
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

// Every pixel of the picture made transparent.
void emptyPicture(picture* p) {
  std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max<short>(p->width, 0)), kTransparent);
  for (int v = 0; v < p->height; ++v) RIP_pb_put(p->plane(kColourPlane), v, 0, p->width, row.data());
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

// The text the text tool edits, which takes the Edit commands on its characters; null otherwise.
CTextObject* editedText(canvas* doc) {
  const auto typing = view_abort_hooks().typing_text;
  if (!doc || !typing || !typing() || !doc->current_layer || !kind_of(doc->current_layer).text_item)
    return nullptr;
  return text_object(static_cast<text_cruiser*>(doc->current_layer));
}

// The text case of an Edit command: the text's own operation, then the menus. The text records
// its own steps, so the command reports nothing for the clipboard to record.
template <typename Operation>
bool onEditedText(canvas* doc, Operation operation) {
  CTextObject* t = editedText(doc);
  if (!t) return false;
  operation(*t);
  host_menu_update();
  return true;
}

}  // namespace

bool copy() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  if (onEditedText(doc, [](CTextObject& t) { t.Copy(); })) return false;
  const Target t = targetOf(doc);
  if (!t.selection && !t.onLayer) return false;
  // The new scrap is made first: a copy that fails keeps the old one.
  cruiser* fresh = nullptr;
  const bool pixelCopy = t.selection && (!t.onLayer || copiesPixels(t.layer));
  if (pixelCopy) {
    layer* source = t.onLayer ? static_cast<layer*>(t.layer) : nullptr;
    fresh = copySelection(doc, source ? static_cast<picture*>(source) : doc, source, selectionRect(doc),
                          t.rectangular);
  } else {
    fresh = duplicate_cruiser(t.layer, nullptr);
    if (!fresh && !host_test_abort()) host_stop_alert(kAlertClipboardNoMemory);
    if (fresh && copiesPixels(t.layer))
      giveWetState(static_cast<layer*>(t.layer), static_cast<layer*>(fresh));
  }
  if (!fresh) return false;
  fresh->selected = false;
  // A new picture made of the scrap takes the resolution of the document it came from.
  if (auto* l = dynamic_cast<layer*>(fresh)) {
    l->resolution = doc->resolution;
    l->resolution_unit = doc->resolution_unit;
    l->width_unit = doc->width_unit;
    l->height_unit = doc->height_unit;
  }
  replaceScrap(fresh);
  return true;
}

bool cut() {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  if (onEditedText(doc, [](CTextObject& t) { t.Cut(); })) return false;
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
  if (kind_of(t.layer).medium != LayerMedium::kNone) {
    // A wet-media layer stays where it is, emptied.
    layer* l = static_cast<layer*>(t.layer);
    const Rect whole{0, 0, l->height, l->width};
    if (save_floating_for_undo(doc, l, &whole, kUndoCut)) emptyPicture(l);
    done_with_undo();
    recompute_mask_bounds(l, false);
    doc->changed = true;
    host_floater_inval(l);
    return true;
  }
  kill_floating_selection(doc, t.layer, true);
  doc->changed = true;
  host_mask_list_reset();
  host_flo_reset(true);
  return true;
}

bool paste(bool at_position, short left, short top) {
  canvas* doc = canvas::main_buffer;
  cruiser* scrap = clipboard_state.scrap_cruiser;
  if (!doc) return false;
  if (onEditedText(doc, [](CTextObject& t) { t.Paste(); })) return false;
  if (!scrap) return false;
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
  if (copiesPixels(scrap)) giveWetState(static_cast<layer*>(scrap), static_cast<layer*>(copy));
  // The copy is made over the scrap's own rectangle, its content wherever its stores keep it: the
  // whole layer moves, so its pixels land on the asked rectangle.
  offset_floater(copy, short(where.left - copy->bounds.left), short(where.top - copy->bounds.top));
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
  if (onEditedText(doc, [](CTextObject& t) { t.Clear(); })) return false;
  // A mask channel or layer mask being edited is cleared instead of the pixels.
  if (mask_entry* row = doc->selected_mask; row && row->mask && mask_type_has_store(row->type)) {
    Rect whole{0, 0, doc->height, doc->width};
    clear_mask_rect(row, &whole);
    doc->changed = true;
    inval_picture_rect(doc, nullptr);
    return false;
  }
  const Target t = targetOf(doc);
  cruiser* item = t.onLayer ? t.layer : nullptr;
  if (t.selection && (!item || copiesPixels(item))) {
    const Rect r = selectionRect(doc);
    if (saveAreaForUndo(doc, item, r, kUndoClear)) emptySelection(doc, item, r, t.rectangular);
    done_with_undo();
    if (item) recompute_mask_bounds(static_cast<layer*>(item), false);
    doc->changed = true;
    if (item) host_floater_inval(item);
    else inval_picture_rect(doc, nullptr);
    return item != nullptr;
  }
  // No pixels of a layer selected: only a shape layer is cleared, by what the current tool makes of
  // it. The tool records its own step: a "clear" as well would repeat it when played back.
  cruiser* current = doc->current_layer;
  if (!current) return false;
  host_floater_inval(current);
  if (kind_of(current).shape_item)
    if (auto clearShape = documents_hooks().clear_shape_layer) clearShape(doc);
  return false;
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

Framework::DataSource<bool>& enable_cut_source() {
  static Framework::DataSource<bool> source(DataSourceNames::kEnableCutSource, false);
  return source;
}

Framework::DataSource<bool>& enable_copy_source() {
  static Framework::DataSource<bool> source(DataSourceNames::kEnableCopySource, false);
  return source;
}

Framework::DataSource<bool>& enable_paste_source() {
  static Framework::DataSource<bool> source(DataSourceNames::kEnablePasteSource, false);
  return source;
}

void register_cut_copy_paste_sources() {
  Framework::DataSourceRegistry& registry = Framework::DataSourceRegistry::instance();
  for (Framework::DataSource<bool>* source :
       {&enable_cut_source(), &enable_copy_source(), &enable_paste_source()})
    if (registry.find(source->getName()) != source) registry.add(source);
}

void set_cut_copy_paste_state(CutCopyPasteState const& state) {
  enable_cut_source() = state.cut;
  enable_copy_source() = state.copy;
  enable_paste_source() = state.paste;
}

bool scrap_makes_picture() {
  cruiser const* scrap = clipboard_state.scrap_cruiser;
  return scrap && copiesPixels(scrap);
}

canvas* picture_from_scrap(TKVStringUTF8 const& path) {
  if (!scrap_makes_picture()) return nullptr;
  layer* scrap = static_cast<layer*>(clipboard_state.scrap_cruiser);
  const Rect r = scrap->bounds;
  const int width = r.right - r.left, height = r.bottom - r.top;
  const std::uint32_t paper = new_document_settings.new_picture_paper_color & ~kMaskByte;
  canvas* doc = width > 0 && height > 0
                    ? make_picture(short(height), short(width), path, paper | kMaskByte, false)
                    : nullptr;
  if (!doc) {
    host_stop_alert(kAlertPictureNotBuilt);
    return nullptr;
  }
  // Each row: the paper with the scrap combined over it as the layer shows, the scrap's own
  // transparency kept as the document's mask.
  float_combine_setup(scrap, false);
  IRIP* rip = RIP_instance();
  const FloatCombineProc combine = rip->GetFloatCombineProc();
  const auto columns = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> under(columns), row(columns);
  for (int v = 0; v < height; ++v) {
    std::fill(row.begin(), row.end(), kTransparent);
    readPlaneRow(scrap, kColourPlane, r, v, scrap->origin_v, scrap->origin_h, row.data());
    std::fill(under.begin(), under.end(), paper);
    rip->SetCombineCoordinates(0, v);
    if (combine) combine(under.data(), row.data(), short(width));
    for (std::size_t i = 0; i < columns; ++i) under[i] = (under[i] & ~kMaskByte) | (row[i] & kMaskByte);
    RIP_pb_put(doc->plane(kColourPlane), v, 0, width, under.data());
  }
  // An image layer's relief comes along; wet media keep theirs in their own planes.
  auto const makeDepth = layer_collapse_hooks().create_impasto_db;
  if (kind_of(scrap).real_picture && scrap->plane_valid(kDepthPlane) && makeDepth && makeDepth(doc)) {
    for (int v = 0; v < height; ++v) {
      std::fill(row.begin(), row.end(), doc->plane(kDepthPlane)->GetConstValue());
      readPlaneRow(scrap, kDepthPlane, r, v, scrap->origin_v, scrap->origin_h, row.data());
      RIP_pb_put(doc->plane(kDepthPlane), v, 0, width, row.data());
    }
  }
  // An image layer's wet paint stays wet in the new document.
  if (kind_of(scrap).real_picture && scrap->plane_valid(kWetPlane) && scrap->digital_wet) {
    IPictureDatabase* wet = scrap->plane(kWetPlane);
    if (make_picture_plane(doc, kWetPlane, wet->GetConstValue(), wet->GetType())) {
      for (int v = 0; v < height; ++v) {
        std::fill(row.begin(), row.end(), wet->GetConstValue());
        readPlaneRow(scrap, kWetPlane, r, v, scrap->origin_v, scrap->origin_h, row.data());
        RIP_pb_put(doc->plane(kWetPlane), v, 0, width, row.data());
      }
      giveWetState(scrap, doc);
    }
  }
  // The scrap's selection paths select the same pixels of the new document.
  if (!emptyqueue(&scrap->friskets) && copy_frisket_queue(&doc->friskets, &scrap->friskets)) {
    // From the scrap's own coordinates to the new document's, whose corner is the scrap's rectangle's.
    translate_frisket_queue(&doc->friskets, std::int32_t(scrap->origin_h - r.left) * 65536,
                            std::int32_t(scrap->origin_v - r.top) * 65536);
    Rect changed{0, 0, 0, 0};
    render_frisket_queue(doc, &doc->friskets, &changed);
  }
  doc->resolution = scrap->resolution > 0 ? scrap->resolution : doc->resolution;
  doc->resolution_unit = scrap->resolution_unit;
  doc->width_unit = scrap->width_unit;
  doc->height_unit = scrap->height_unit;
  doc->paper_color = paper;
  doc->changed = true;
  return doc;
}

bool scrap_from_frame(int width, int height, std::uint32_t const* rgb) {
  replaceScrap(nullptr);
  if (!rgb || width < 2 || height < 2 || std::int64_t(width) * height > kLargestGrabbedFrame) return false;
  layer* scrap = make_picture_scrap(short(height), short(width), kTransparent);
  if (!scrap) {
    host_stop_alert(kAlertPictureNotBuilt);
    return false;
  }
  // The frame is opaque: drawn over white, every pixel covers.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int v = 0; v < height; ++v) {
    std::uint32_t const* from = rgb + std::size_t(v) * std::size_t(width);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = from[i] & ~kMaskByte;
    RIP_pb_put(scrap->plane(kColourPlane), v, 0, width, row.data());
  }
  scrap->origin_v = 0, scrap->origin_h = 0;
  scrap->bounds = Rect{0, 0, short(height), short(width)};
  scrap->use_mask = 1;
  scrap->opacity = 65535;
  replaceScrap(scrap);
  return true;
}

void dispose_scrap() { replaceScrap(nullptr); }

bool write_text_scrap(char const* text) { return platform::SetClipboardText(text ? text : ""); }

std::string read_text_scrap() { return platform::ClipboardText(); }
