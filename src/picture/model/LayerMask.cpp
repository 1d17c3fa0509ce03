/*
 * Keeps a mask as a store of packed bytes plus two rectangles, and reads, turns, scales, copies
 * and frees it. Row 0, column 0 of the store stands for the top-left corner of GetFullRect(), so
 * reads subtract that corner from document coordinates, and a flip that grows the store has to
 * adjust extent to match. copy_layer_mask builds its result through initialize_layer_mask, and the
 * item form of dispose_layer_mask ends in the form that deletes the mask.
 */
#include "picture/model/LayerMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/records/CanvasRecords.h"

unsigned char layer_mask::apxApplyCache[layer_mask::kApplyRows * layer_mask::kApplyColumns];

namespace {

// Multiplying a byte by this repeats it in all four bytes: 0x80 becomes 0x80808080.
constexpr uint32_t kFourBytes = 0x01010101u;

short Width(Rect const& r) { return short(r.right - r.left); }
short Height(Rect const& r) { return short(r.bottom - r.top); }

// A packed store of w × h mask values, every byte `fill`; false when it cannot be had.
bool NewStore(picture_database& d, int w, int h, uint32_t fill_word) {
  // The sizes are narrowed to short below, so anything over 32767 is refused before it could wrap.
  if (w < 1 || h < 1 || w > 32767 || h > 32767) return false;
  return picture_database::new_database(d, nullptr, packed_mask_width(short(w)), short(h), fill_word,
                                        kTileDataColour, false, 0, 0) &&
         d.valid();
}

uint32_t StoreConstant(layer_mask const& m) {
  IPictureDatabase* d = m.database;
  return d ? d->GetConstValue() : uint32_t(m.fill) * kFourBytes;
}

std::unique_ptr<uint8_t[]> RowBuffer(int n) {
  // A failed allocation gives a null pointer instead of an exception, so callers test the result.
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(std::max(n, 1))]);
}

}  // namespace

void layer_mask_trans_rect(Rect& r, short dv, short dh, bool add) {
  if (!add) dv = short(-dv), dh = short(-dh);
  r.top = short(r.top + dv);
  r.bottom = short(r.bottom + dv);
  r.left = short(r.left + dh);
  r.right = short(r.right + dh);
}

Rect layer_mask::GetFullRect() const {
  Rect r = extent;
  layer_mask_trans_rect(r, origin.top, origin.left, true);
  return r;
}

Rect layer_mask::GetUpdateRect() const {
  Rect r = origin;
  Rect const full = GetFullRect();
  // With origin's top-left at (100, 50) and extent's at (-10, -20), the full rectangle starts at
  // (90, 30), so the item's area starts at (10, 20) in the mask.
  layer_mask_trans_rect(r, full.top, full.left, false);
  return r;
}

bool layer_mask::IsLayerMaskSelected(cruiser* item, canvas* doc) {
  if (!item || !item->layer_mask || !doc || !doc->selected_mask) return false;
  return doc->selected_mask->mask == item->layer_mask;
}

unsigned char* layer_mask::GetApplyTile(short y, short x) {
  // The whole block gets the fill value first; only the overlap with the mask is then overwritten,
  // so a missing store or an empty overlap returns pure fill.
  std::memset(apxApplyCache, fill, sizeof apxApplyCache);
  Rect const full = GetFullRect();
  int const top = std::max<int>(y, full.top), bottom = std::min<int>(y + kApplyRows, full.bottom);
  int const left = std::max<int>(x, full.left), right = std::min<int>(x + kApplyColumns, full.right);
  IPictureDatabase* d = database;
  if (!d || top >= bottom || left >= right) return apxApplyCache;
  for (int v = top; v < bottom; ++v) {
    unsigned char* row = apxApplyCache + (v - y) * kApplyColumns + (left - x);
    d->pb_get_mask_packed(v - full.top, left - full.left, right - left, row, false);
  }
  return apxApplyCache;
}

void layer_mask::FlipHorizontal(short x) {
  Rect const full = GetFullRect();
  int const w = Width(full), h = Height(full);
  // d1 and d2 are the distances from the line to the left and right edges, and the larger one sets
  // half the new width. For a mask over columns 10 to 110 turned about 80, they are 70 and 30: the
  // new width is 140, the reversed values start at 40, and the mask covers 10 to 150.
  int const d1 = x - full.left, d2 = w - d1;
  int const nw = 2 * std::max(d1, d2);
  if (w < 1 || h < 1 || nw < w) return;
  picture_database flipped;
  if (!NewStore(flipped, nw, h, StoreConstant(*this))) return;
  auto row = RowBuffer(nw);
  if (!row) return;
  // The reversed values stand at the right of the new rows when the line lies right of the
  // middle, else at their left; the rest of each row holds 255.
  int const at = d1 > d2 ? nw - w : 0;
  for (int v = 0; v < h; ++v) {
    std::memset(row.get(), 255, size_t(nw));
    database->pb_get_mask_packed(v, 0, w, row.get() + at, false);
    std::reverse(row.get() + at, row.get() + at + w);
    flipped->pb_put_mask_packed(v, 0, nw, row.get());
  }
  // The old store goes only once the new one is filled, so the early returns above leave the mask
  // as it was.
  database.dispose();
  database = flipped;
  if (d1 <= d2) extent.left = short(extent.left - (nw - w));
  extent.right = short(extent.left + nw);
}

void layer_mask::FlipVertical(short y) {
  Rect const full = GetFullRect();
  int const w = Width(full), h = Height(full);
  int const d1 = y - full.top, d2 = h - d1;
  int const nh = 2 * std::max(d1, d2);
  if (w < 1 || h < 1 || nh < h) return;
  picture_database flipped;
  if (!NewStore(flipped, w, nh, StoreConstant(*this))) return;
  auto row = RowBuffer(w);
  if (!row) return;
  for (int r = 0; r < h; ++r) {
    database->pb_get_mask_packed(r, 0, w, row.get(), false);
    // With h 100 and d1 70, row 0 goes to 139 and row 69 to 70, just across the line. With d1 30,
    // row 0 goes to 99, and the top edge moves up by 40 instead.
    int const to = d1 > d2 ? 2 * d1 - 1 - r : h - 1 - r;
    flipped->pb_put_mask_packed(to, 0, w, row.get());
  }
  database.dispose();
  database = flipped;
  if (d1 <= d2) extent.top = short(extent.top - (2 * d2 - h));
  extent.bottom = short(extent.top + nh);
}

namespace {
// Rounded to the nearest whole value, halves upward, for negative coordinates as for positive.
short Scaled(short value, float factor) { return short(std::floor(double(value) * factor + 0.5)); }
}  // namespace

void layer_mask::scale(float sx, float sy) {
  // Only the rectangles change here; the stored values keep their number of rows and columns.
  for (Rect* r : {&origin, &extent}) {
    r->left = Scaled(r->left, sx);
    r->right = Scaled(r->right, sx);
    r->top = Scaled(r->top, sy);
    r->bottom = Scaled(r->bottom, sy);
  }
}

bool initialize_layer_mask(cruiser* item, Rect a, Rect b, unsigned char fill) {
  if (!item) return false;
  item->SetCacheDirty(true);
  item->view_mask = item->view_mask_only = item->view_mask_overlay = false;
  if (item->layer_mask) return false;
  // Plain minimum and maximum count an empty rectangle too: one at 0,0 stretches the result to
  // that corner.
  Rect const u{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
               std::max(a.right, b.right)};
  auto* m = new (std::nothrow) layer_mask;
  if (!m) return false;
  if (!NewStore(m->database, Width(u), Height(u), uint32_t(fill) * kFourBytes)) {
    delete m;
    return false;
  }
  m->next = m->prev = m;  // in no queue
  m->flag = 1;
  m->enabled = 1;
  m->fill = fill;
  m->viewMasked = 1;
  m->visible = 0;
  m->opacity = 32768;
  m->name[0] = 0;
  m->color = 0xFFFF0000;
  m->origin = item->bounds;
  m->extent = u;
  // Makes the rectangle relative to the item's corner, the reverse of what GetFullRect does.
  layer_mask_trans_rect(m->extent, m->origin.top, m->origin.left, false);
  item->layer_mask = m;
  return true;
}

bool new_layer_mask(cruiser* item, Rect r, unsigned char fill) {
  return item && initialize_layer_mask(item, item->bounds, r, fill);
}

bool copy_layer_mask(cruiser* from, cruiser* to, Rect r) {
  if (!from || !to || !from->layer_mask) return false;
  // This test has to precede the disposal below, which would otherwise free the very mask being
  // copied.
  if (from->layer_mask == to->layer_mask) return true;
  layer_mask const& src = *from->layer_mask;
  dispose_layer_mask(to);
  to->cached_picture = nullptr;
  to->cache_dirty = true;
  Rect const full = src.GetFullRect();
  if (!initialize_layer_mask(to, full, r, src.fill)) return false;
  layer_mask& copy = *to->layer_mask;
  // The values go to the same row and column of the new store (at least as large as the source's),
  // and the copy takes the source's rectangle: it lies where the source lies.
  int const w = Width(full);
  auto row = RowBuffer(w);
  if (!row) {
    dispose_layer_mask(to);
    return false;
  }
  // Without a source store, the copy keeps the fill value it was made with.
  if (src.database.valid())
    for (int v = 0; v < Height(full); ++v) {
      src.database->pb_get_mask_packed(v, 0, w, row.get(), false);
      copy.database->pb_put_mask_packed(v, 0, w, row.get());
    }
  copy.flag = src.flag;
  copy.enabled = src.enabled;
  copy.fill = src.fill;
  // Replaces the origin that initialize_layer_mask took from the bounds of `to`.
  copy.origin = src.origin;
  copy.extent = src.extent;
  return true;
}

void mark_layer_mask_thumbnail_stale(layer_mask const* mask) {
  canvas* doc = canvas::main_buffer;
  if (mask && doc && doc->thumbnails) doc->thumbnails->Dirty(mask);
}

void dispose_layer_mask(layer_mask* mask) {
  if (!mask) return;
  mark_layer_mask_thumbnail_stale(mask);
  if (mask->database.valid()) mask->database.dispose();
  delete mask;
}

void dispose_layer_mask(cruiser* item) {
  if (!item || !item->layer_mask) return;
  layer_mask* m = item->layer_mask;
  // The pointer is cleared first, so the item does not refer to the mask while it is being freed.
  item->layer_mask = nullptr;
  dispose_layer_mask(m);
}
