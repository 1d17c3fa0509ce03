// Text to image layers and to shapes: the layers are filled tile by tile, so a large text never
// needs a picture of its whole size.
#include "text/TextConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "framework/IndexString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerCollapse.h"
#include "picture/tree/LayerCollapseHooks.h"
#include "picture/tree/LayerConvert.h"
#include "picture/tree/LayerMaskCache.h"
#include "raster/Queue.h"
#include "raster/tiles/PictureDatabase.h"
#include "shapes/float/PatternFill.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"

namespace {

// A black pixel with its top byte, the mask, fully set. New layers start with it, and drawing the
// characters then cuts that byte.
constexpr uint32_t kUncovered = 0xFF000000;

// Takes a length-prefixed string in the system encoding. If the conversion fails, the bytes are
// used as they are, so the name is not lost.
TKVStringUTF8 utf8_of(unsigned char const* pascal) {
  std::string bytes(reinterpret_cast<char const*>(pascal + 1), pascal[0]);
  std::string utf8;
  if (!KVConvertText(bytes, KVSystemTextEncoding(), KVTextEncoding::kUTF8, utf8)) utf8 = bytes;
  return TKVStringUTF8(utf8.c_str());
}

// The whole pixels that cover a display bounds; empty for null bounds.
Rect pixel_rect(DTBounds const& b) {
  if (b.Null()) return Rect{0, 0, 0, 0};
  CRect r;
  b.ConvertToRect(&r);
  return Rect{short(r.top), short(r.left), short(r.bottom), short(r.right)};
}

// An empty rectangle is ignored; otherwise the 0, 0, 0, 0 that pixel_rect gives for null bounds
// would stretch the union to the origin.
Rect unite(Rect const& a, Rect const& b) {
  if (a.bottom <= a.top || a.right <= a.left) return b;
  if (b.bottom <= b.top || b.right <= b.left) return a;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// Floor division by the tile side, negative values included.
int tile_of(int v) { return v >= 0 ? v / kTileSide : -((-v + kTileSide - 1) / kTileSide); }

// A 16-bit layer opacity: exactly 1 is full; a NaN (which counts as visible) too.
uint16_t layer_opacity(float opacity) {
  if (opacity == 1.0f || std::isnan(opacity)) return 0xFFFF;
  // The scale is 65536, so 0.5 gives 32768. An opacity of 1 would give 65536, which does not fit
  // 16 bits, and is therefore answered above.
  double const scaled = std::clamp(double(opacity), 0.0, 1.0) * 65536.0 + 0.5;
  return uint16_t(uint32_t(scaled) & 0xFFFF);
}

// The main buffer wins over the text's own document; the result can be null when neither exists.
canvas* document_of(text_cruiser* t) {
  if (canvas::main_buffer) return canvas::main_buffer;
  return t && t->text ? t->text->doc : nullptr;
}

void shadow_name(unsigned char out[256]) {
  GetIndexString(out, kShadowNameList, kShadowNameItem);
  if (out[0] == 0) {
    static char const fallback[] = "Shadow";
    // The length byte excludes the terminating zero that sizeof counts, so it is 6 here.
    out[0] = sizeof fallback - 1;
    std::memcpy(out + 1, fallback, sizeof fallback - 1);
  }
}

// Links `item` into the document's list right after `after`, undoably.
void insert_after(canvas* doc, cruiser* after, cruiser* item) {
  insqueue(after, item);
  add_undo_insert(item, doc);
}

void make_current(canvas* doc, cruiser* item) {
  item->selected = true;
  if (doc) set_floating_picture(doc, item);
}

// Method 2 does not count as a blur, whatever the amplitude.
bool blurred(float amplitude, uint8_t method) { return amplitude > 0 && method != 2; }

// The collapse's rasterizer of a text item: its layers in the order they are merged, lower first.
RasterOutcome rasterize_text(cruiser* item, layer* rasters[2], int* count) {
  *count = 0;
  auto* t = static_cast<text_cruiser*>(item);
  CTextObject* x = text_object(t);
  if (!x) return RasterOutcome::kFailed;
  // Nothing to draw is told apart from failure, so the caller can treat an invisible text
  // differently from one that could not be rendered.
  if (!text_body_exists(t) && !text_shadow_exists(t)) return RasterOutcome::kNothingToDraw;
  unsigned char name[32];
  conversion_name(t, name);
  layer *body = nullptr, *shadow = nullptr;
  bool separate = false;
  if (!x->RasterizeTextIntoLayers(body, shadow, separate, name)) return RasterOutcome::kFailed;
  // A separate shadow goes under the body, an inside shadow over it. Either may be null, and the
  // loop below skips it.
  layer* const lower = separate ? shadow : body;
  layer* const upper = separate ? body : shadow;
  for (layer* l : {lower, upper})
    if (l) rasters[(*count)++] = l;
  return *count ? RasterOutcome::kMade : RasterOutcome::kNothingToDraw;
}

bool convert_hook(cruiser* item, bool keepSeparate) {
  return convert_text_to_layers(static_cast<text_cruiser*>(item), keepSeparate);
}

}  // namespace

bool text_body_exists(text_cruiser const* t) {
  CTextObject const* x = text_object(t);
  // Written as a negated equality so that a NaN opacity counts as visible, which matches
  // layer_opacity.
  return x && !x->Empty() && !(x->opacity == 0);
}

bool text_shadow_exists(text_cruiser const* t) {
  CTextObject const* x = text_object(t);
  // The shadow's opacity is independent of the body's: a text with opacity 0 can still convert to
  // its shadow alone. Method 0 means no shadow.
  return x && !x->Empty() && x->shadow_method != 0 && !(x->shadow_opacity == 0);
}

void conversion_name(text_cruiser const* t, unsigned char name[32]) {
  name[0] = 0;
  if (!t || !t->text) return;
  char text[kTextBytes + 1];
  t->text->GetText(text, sizeof text);
  // The buffer holds 32 bytes, one of them the length, which leaves 31 for characters. A missing
  // text gives the empty string set above.
  std::size_t const n = std::min<std::size_t>(std::strlen(text), 31);
  for (std::size_t i = 0; i < n; ++i) name[i + 1] = text[i] == 13 ? ' ' : static_cast<unsigned char>(text[i]);
  name[0] = static_cast<unsigned char>(n);
}

// Fills the layer tile by tile: each tile first gets solid colour or pattern, then the characters
// are cut into its mask. Returns false only when the layer has no pixel store.
bool CTextObject::TileRenderText(layer* l, float layerOpacity, CPixel& fill, unsigned char* name,
                                 bool shadow) {
  if (!l || !l->color_db.valid()) return false;
  IPictureDatabase* db = l->color_db;
  // Subtracting the origin turns picture coordinates into the layer's own, in which the tiles are
  // numbered.
  int const top = l->bounds.top - l->origin_v, left = l->bounds.left - l->origin_h;
  int const bottom = l->bounds.bottom - l->origin_v, right = l->bounds.right - l->origin_h;
  uint32_t const colour = (fill.Get() & 0x00FFFFFF) | kUncovered;
  if (bottom > top && right > left) {
    // Bottom and right are exclusive, hence the - 1: a bottom equal to kTileSide ends in tile 0
    // and does not load tile 1.
    for (int ty = tile_of(top); ty <= tile_of(bottom - 1); ++ty)
      for (int tx = tile_of(left); tx <= tile_of(right - 1); ++tx) {
        ITile* tile = tx < 0 || ty < 0 ? nullptr : db->load_tile(short(tx), short(ty), true, true);
        if (!tile) return true;  // what was rendered stays; the layer keeps a new layer's settings
        uint32_t* px = tile->GetData();
        int const x0 = tx * kTileSide, y0 = ty * kTileSide;
        // The clip is relative to the tile and cut to its sides, so a tile at the edge draws only
        // the part inside the layer's bounds.
        Rect clip{short(std::max(top - y0, 0)), short(std::max(left - x0, 0)),
                  short(std::min(bottom - y0, kTileSide)), short(std::min(right - x0, kTileSide))};
        DTAffine2D toTile;
        // Moves picture coordinates to this tile's pixels by taking off the layer origin and the
        // tile's start. The pattern shares it, so it runs on across tile borders.
        toTile.Init(1.0f, 0.0f, 0.0f, 1.0f, float(-(l->origin_h + x0)), float(-(l->origin_v + y0)));
        // The characters cut the mask byte only: a pattern goes into the pixels first.
        PatternFill const pattern(shadow ? &shadow_pattern : &body_pattern, toTile);
        if (pattern.Active())
          for (int y = 0; y < kTileSide; ++y)
            pattern.Row(0, y, kTileSide, CPixel{colour}, reinterpret_cast<CPixel*>(px) + y * kTileSide);
        else std::fill(px, px + kTileWords, colour);
        if (shadow) RenderShadowOnly(toTile, px, kTileSide, kTileSide, &clip);
        else RenderTextOnly(toTile, px, kTileSide, kTileSide, &clip);
      }
  }
  l->selected = false;
  if (name) l->name = utf8_of(name);
  l->opacity = layer_opacity(layerOpacity);
  // Outside the characters the pixels are uncovered: the layer shows through its transparency.
  l->use_mask = 1;
  l->mask_inverted = 0;
  l->transparency_shown = 0;
  l->view_mask = l->view_mask_only = l->view_mask_overlay = false;
  return true;
}

// Returns true with both layers null when there is nothing to draw, and false only when a layer
// could not be made, again with both null. The caller owns the layers it receives and must link or
// dispose of them.
bool CTextObject::RasterizeTextIntoLayers(layer*& body, layer*& shadow, bool& shadowSeparate,
                                          unsigned char* name) {
  body = shadow = nullptr;
  // Shadow method 2 is the inside shadow, which belongs over the body; the others stand apart from
  // it.
  shadowSeparate = shadow_method != 2;
  bool const wantBody = text_body_exists(owner), wantShadow = text_shadow_exists(owner);
  if (!wantBody && !wantShadow) return true;
  // The transform has to be current before the display bounds below are measured from it.
  if (placement) placement->TransformUpdate();
  DTBounds b;
  GetTextDisplayBounds(b);
  Rect const bodyRect = pixel_rect(b);
  GetShadowDisplayBounds(b);
  Rect shadowRect = pixel_rect(b);
  // An inside shadow is drawn within the body, so its layer has to cover the body's area as well.
  if (shadow_method == 2) shadowRect = unite(shadowRect, bodyRect);
  canvas* const document = doc ? doc : canvas::main_buffer;
  auto make = [&](Rect const& r, float layerOpacity, CPixel fill, unsigned char* layerName, bool isShadow,
                  short method) -> layer* {
    layer* l = make_floating_picture(document, &r, kUncovered);
    if (!l) return nullptr;
    l->bounds = r;
    // Chosen so that the left bound less the origin is content_left: with r.left 100 and
    // content_left 8 the origin is 92, and TileRenderText starts at 8. The vertical origin works
    // alike.
    l->origin_h = short(r.left - l->content_left);
    l->origin_v = short(r.top - l->content_top);
    TileRenderText(l, layerOpacity, fill, layerName, isShadow);
    l->layer_composite_method = method;
    return l;
  };
  layer* madeBody = nullptr;
  if (wantBody) {
    madeBody = make(bodyRect, opacity, colour, name, false, composite_method);
    if (!madeBody) return false;
  }
  if (wantShadow) {
    unsigned char suffix[256];
    shadow_name(suffix);
    shadow = make(shadowRect, shadow_opacity, shadow_colour, suffix, true, shadow_composite_method);
    if (!shadow) {
      if (madeBody) dispose_picture(madeBody);  // nothing half made
      return false;
    }
  }
  // Set only once both layers exist, so the caller never sees a body that was disposed of above.
  body = madeBody;
  return true;
}

// Everything that can fail comes first: the layers and the group are made before the document's
// list or the undo record is touched.
bool convert_text_to_layers(text_cruiser* t, bool keepSeparate) {
  CTextObject* x = text_object(t);
  if (!x || x->Empty()) return false;
  if (!text_body_exists(t) && !text_shadow_exists(t)) return false;
  canvas* doc = document_of(t);
  unsigned char name[32];
  conversion_name(t, name);
  host_inval_floating_selection(doc, t);
  layer *body = nullptr, *shadow = nullptr;
  bool separate = false;
  if (!x->RasterizeTextIntoLayers(body, shadow, separate, name)) return false;
  cruiser_group* group = nullptr;
  // A group is needed only when body and shadow both exist; a single layer takes the text's place
  // directly.
  if (body && shadow && !(group = make_empty_cruiser_group())) {
    dispose_picture(body);
    dispose_picture(shadow);
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  destroy_lm_cache(t);
  rec_text_to_layers();
  if (keepSeparate) init_operations_undo(kMenuTextTextToLayers);
  bool const wasSelected = t->selected;
  // Kept because the text leaves the list and a collapse may put another item in place of the
  // group; before->next finds whichever item ends up there.
  queue* const before = t->prev;  // what replaces the text follows it
  if (group) {
    group->name = utf8_of(name);
    insert_after(doc, t, group);
    insqueue(group->members.prev, body);
    if (separate) insqueue(&group->members, shadow);  // a drop shadow lies under the body
    else insqueue(group->members.prev, shadow);       // an inside shadow over it
  } else {
    insert_after(doc, t, body ? body : shadow);
  }
  for (layer* l : {body, shadow}) {
    if (!l) continue;
    host_floater_inval(l);
    if (wasSelected) make_current(doc, l);
  }
  // Comes after the insertion, which uses the text's place in the list to link its replacement.
  add_undo_delete(t, doc);
  if (group) {
    compute_group_rect(group);
    if (wasSelected) make_current(doc, group);
    // The collapsed layer is reached through the document's current layer, since the group pointer
    // may no longer stand for it; it is then given the text's name.
    if (!keepSeparate && collapse_group(group) && doc && doc->current_layer)
      doc->current_layer->name = utf8_of(name);
  }
  if (keepSeparate) done_with_undo();
  if (doc) doc->changed = true;
  // What replaces the text takes a copy of its layer mask; the text keeps its own for undo.
  auto* made = static_cast<cruiser*>(before->next);
  // Done after the collapse, so that the mask goes to the final item and is fitted to its bounds.
  if (t->layer_mask) {
    copy_layer_mask(t, made, made->bounds);
    made->SetCacheDirty(true);
  }
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

bool convert_text_to_shapes() {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer || !kind_of(doc->current_layer).text_item) return false;
  auto* t = static_cast<text_cruiser*>(doc->current_layer);
  CTextObject* x = text_object(t);
  if (!x) return false;
  // The shadow's blur matters only when there is a shadow, so a leftover amplitude with method 0
  // does not prevent the conversion.
  if (blurred(x->blur_amplitude, x->blur_method) ||
      (x->shadow_method != 0 && blurred(x->shadow_blur_amplitude, x->shadow_blur_method)))
    return false;
  unsigned char name[32];
  conversion_name(t, name);
  bool const wasSelected = t->selected;
  // Made before the token is recorded and the undo frame opened, so running out of memory leaves
  // the document and both records as they were.
  cruiser_group* group = make_empty_cruiser_group();
  if (!group) {
    host_stop_alert(kAlertOutOfMemory);
    return false;
  }
  rec_text_to_shapes();
  host_inval_floating_selection(doc, t);
  init_operations_undo(kMenuTextTextToShapes);
  group->name = utf8_of(name);
  // Insertion, shapes and deletion share one frame, so a single undo brings the text back. The
  // group's rectangle is computed later, once its shapes exist.
  insert_after(doc, t, group);
  x->GenerateShapes(doc, group);
  add_undo_delete(t, doc);
  done_with_undo();
  doc->changed = true;
  compute_group_rect(group);
  if (wasSelected) make_current(doc, group);
  host_floater_inval(group);
  host_mask_list_reset();
  host_flo_reset(true);
  host_menu_update();
  return true;
}

// The two hooks differ in scope: the conversion replaces the text in its document, while the
// collapse only receives rendered layers and does the merging itself.
void install_text_conversions() {
  layer_convert_hooks().convert_text_to_layers = convert_hook;
  layer_collapse_hooks().rasterize_text = rasterize_text;
}
