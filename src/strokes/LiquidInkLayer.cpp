// The liquid-ink layer's making for painting, the rows its rendering shares with every other
// liquid-ink layer, and the drawing again of all of them.
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/LayersModel.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "picture/tree/LayerDuplicate.h"
#include "picture/tree/LayerNaming.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/RIP.h"
#include "strokes/MediaLayers.h"
#include "strokes/WaterColorTokens.h"

namespace {

constexpr short kOutOfMemory = 11;
constexpr short kMargin = 50;
// Colour words carry transparency in their top byte, so 0xFF there with zero colour is a pixel
// without ink.
constexpr uint32_t kTransparent = 0xFF000000u;

// The storage behind the shared rows: pointers into it stay reachable when a test puts the
// shared state back.
struct InkRows {
  // All four hold raw 32-bit words. WalkRows reads selection values into scan; SoftenFrame views
  // soften as floats for ink amount or as pixels for colour, its first half the copied patch and
  // its second the scratch.
  std::vector<uint32_t> row1, row2, scan, soften;
};
InkRows& ink_rows() {
  static InkRows rows;
  return rows;
}

// Freeing the vectors leaves the shared pointers dangling, so they are nulled and the row size
// zeroed in the same step.
void let_go_all() {
  InkRows& r = ink_rows();
  r = InkRows{};
  liquid_ink_layer::gRowVal1 = liquid_ink_layer::gRowVal2 = liquid_ink_layer::gScanBuf = nullptr;
  liquid_ink_layer::gSoftenBuf = nullptr;
  liquid_ink_layer::gRowSize = 0;
}

// Gives v exactly n zeroed words, or returns false when memory is refused or runs out; the caller
// then does the clean-up.
bool grow(std::vector<uint32_t>& v, long n) {
  if (strokes_state.refuse_ink_buffers || !RIP_memory_prep((unsigned long long)n * 4)) return false;
  try {
    v.assign(size_t(n), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The first liquid-ink layer of the group in list order, those in its groups too; none.
liquid_ink_layer* first_ink_layer(cruiser_group* group) {
  // The member list is a ring closed by the group's own head, so reaching the head again ends the
  // walk, at once for an empty group.
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (auto* ink = dynamic_cast<liquid_ink_layer*>(item)) return ink;
    if (kind_of(item).group)
      if (liquid_ink_layer* inner = first_ink_layer(static_cast<cruiser_group*>(item))) return inner;
  }
  return nullptr;
}

}  // namespace

// Needs width to be set already. On failure every shared buffer is released, so the next call
// starts from nothing rather than from a partial set.
bool liquid_ink_layer::assure_private_buffers() {
  InkRows& r = ink_rows();
  const bool ours = gRowVal1 == r.row1.data() && gRowVal2 == r.row2.data() && gScanBuf == r.scan.data();
  if (!ours || width + 1 > gRowSize) {
    // The rows never shrink while they are ours: with 701 words held, a layer 900 wide takes 901
    // and a later one 600 wide keeps them. A size that belongs to other storage is ignored.
    const long n = std::max<long>(width + 1, ours ? gRowSize : 0);
    gRowVal1 = gRowVal2 = gScanBuf = nullptr;
    r.row1.clear(), r.row2.clear(), r.scan.clear();
    gRowSize = 0;
    if (!grow(r.row1, n) || !grow(r.row2, n) || !grow(r.scan, n)) {
      let_go_all();
      host_stop_alert(kOutOfMemory);
      return false;
    }
    gRowVal1 = r.row1.data(), gRowVal2 = r.row2.data(), gScanBuf = r.scan.data();
    gRowSize = n;
  }
  // This buffer's size does not depend on the layer, so it outlives any regrowth of the rows.
  if (!gSoftenBuf) {
    gSoftenBufSize = kSoftenBufElements;
    if (!grow(r.soften, kSoftenBufElements)) {
      let_go_all();
      host_stop_alert(kOutOfMemory);
      return false;
    }
    gSoftenBuf = r.soften.data();
  }
  return true;
}

// Makes a layer over r, or over the whole document when r is null; it is neither named nor
// inserted here.
liquid_ink_layer* liquid_ink_layer::Create(canvas* doc, Rect const* r) {
  if (!doc && !r) return nullptr;
  const Rect over = r ? *r : Rect{0, 0, doc->height, doc->width};
  const int h = over.bottom - over.top, w = over.right - over.left;
  liquid_ink_layer* l = nullptr;
  // Stopping one tile side short of 32767 leaves room for sizes counted in whole tiles to fit a
  // short.
  if (h > 0 && w > 0 && h <= 32767 - kTileSide && w <= 32767 - kTileSide)
    l = Create(short(h), short(w), kTransparent);
  if (!l) {
    host_stop_alert(kOutOfMemory);
    return nullptr;
  }
  l->height = short(l->color_db->GetYTiles() * kTileSide);
  l->width = short(l->color_db->GetXTiles() * kTileSide);
  if (!l->assure_private_buffers()) {
    dispose_picture_scrap(l);
    return nullptr;
  }
  // The bounds keep the requested rectangle, while height and width above count whole tiles and
  // may exceed it.
  l->bounds = over;
  l->origin_h = over.left;
  l->origin_v = over.top;
  l->opacity = 65535;
  l->threshold = 0;
  l->amount = 0;
  l->spare_word = 0;
  return l;
}

liquid_ink_layer* liquid_ink_layer::Create(canvas* doc, bool insert_above_current) {
  if (!doc) return nullptr;
  // The scratch pad keeps one ink layer to paint on.
  if (doc->is_scratch_pad)
    if (liquid_ink_layer* found = first_ink_layer(doc)) return found;
  // Computed as int, so a large document cannot wrap before the limit test. A document 800 wide
  // asks for 900.
  const int h = doc->height + 2 * kMargin, w = doc->width + 2 * kMargin;
  liquid_ink_layer* l = nullptr;
  if (h <= 32767 - kTileSide && w <= 32767 - kTileSide) l = Create(short(h), short(w), kTransparent);
  // Every plane and shared row first: a layer that cannot be made is neither inserted nor
  // recorded.
  if (!l) {
    host_stop_alert(kOutOfMemory);
    return nullptr;
  }
  l->height = short(l->color_db->GetYTiles() * kTileSide);
  l->width = short(l->color_db->GetXTiles() * kTileSide);
  if (!l->assure_private_buffers()) {
    dispose_picture_scrap(l);
    return nullptr;
  }
  // Layer pixel 50 therefore lies on document pixel 0, and adding the origin turns layer
  // coordinates into document ones.
  l->origin_h = l->origin_v = -kMargin;
  l->bounds =
      Rect{short(-kMargin), short(-kMargin), short(doc->height + kMargin), short(doc->width + kMargin)};
  l->opacity = 65535;
  l->use_mask = 1;
  l->changed = true;
  l->threshold = 0;
  l->amount = 0;
  l->spare_word = 0;
  name_this_layer(l);

  // Comes last, so the layer enters the document with its geometry, settings and name complete.
  insert_new_media_layer(doc, l, kTokenNewLiquidInkLayer, insert_above_current);
  return l;
}

liquid_ink_layer* do_new_liquid_ink_layer(bool automatic, bool insert_above_current) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  liquid_ink_layer* l = liquid_ink_layer::Create(doc, insert_above_current);
  if (!l) return nullptr;
  show_new_media_layer(doc, l, automatic, kTokenNewLiquidInkLayer);
  return l;
}

// Descends into nested groups, redrawing each ink layer with a null rectangle instead of an area.
void RecomputeLiquidInkGroup(cruiser_group* group) {
  if (!group) return;
  for (queue* q = group->members.next; q != &group->members; q = q->next) {
    auto* item = static_cast<cruiser*>(q);
    if (auto* ink = dynamic_cast<liquid_ink_layer*>(item)) ink->m2d_draw_R(nullptr);
    else if (kind_of(item).group) RecomputeLiquidInkGroup(static_cast<cruiser_group*>(item));
  }
}

// Without a main buffer this does nothing, as the group walk accepts null.
void recompute_all_liquid_ink_layers() { RecomputeLiquidInkGroup(canvas::main_buffer); }

void liquid_ink_batch_end(picture* target, const Rect& area) {
  // The cast yields null for other kinds of picture and for a null target, which are passed over.
  if (auto* ink = dynamic_cast<liquid_ink_layer*>(target)) ink->m2d_draw_R(&area);
}

void redraw_media_layer(picture* p, const Rect* r) {
  if (auto* ink = dynamic_cast<liquid_ink_layer*>(p)) ink->m2d_draw_R(r);
}
