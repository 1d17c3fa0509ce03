/*
 * Finds the part of a layer's stores that holds something, and fits the layer's bounds and its
 * tile border to it. The search goes from coarse to fine: the databases name the occupied tiles,
 * then a pixel scan within those tiles narrows the rectangle, and the results of the planes are
 * joined. Store coordinates turn into document coordinates by adding origin_h and origin_v.
 * recompute_mask_bounds changes the bounds and leaves the stores their size;
 * normalize_orphan_layer_border resizes the stores by whole tiles and then has to keep the content
 * where it stands in the document.
 */
#include "picture/commands/LayerBounds.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "picture/model/Picture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/records/RectOps.h"

namespace {

constexpr uint32_t kColourBits = 0xFF000000u;  // a colour pixel counts by its top byte
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr int kLeastMargin = 50;
constexpr int kMostMargin = 289;
constexpr int kMostStorePixels = 0x7FFF;  // picture sizes are 16-bit

bool is_reference_image(layer const* l) { return kind_of(l).real_picture && l->reference_kind > 0; }

// The planes whose contents make up a layer's bounds, each with the bits that count.
struct SearchedPlane {
  picture_database const* plane;
  uint32_t mask;
};
// The mask and marker planes are not searched: they follow the others in size but do not widen the
// bounds.
std::array<SearchedPlane, 3> searched_planes(picture const* p) {
  return {{{&p->color_db, kColourBits}, {&p->depth_db, kAllBits}, {&p->wet_db, kAllBits}}};
}

struct TileRange {
  int top, left, bottom, right;
};

bool plane_tile_range(picture_database const& plane, uint32_t mask, TileRange& out) {
  IPictureDatabase* db = plane;
  return plane.valid() && db->FindDatabaseTileBounds(out.top, out.left, out.bottom, out.right, mask);
}

void widen(TileRange& range, TileRange const& more) {
  range.top = std::min(range.top, more.top);
  range.left = std::min(range.left, more.left);
  range.bottom = std::max(range.bottom, more.bottom);
  range.right = std::max(range.right, more.right);
}

Rect offset_rect(Rect r, int dh, int dv) {
  return {short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
}

// The current document's rectangle; without one, the layer's whole store where it stands.
Rect document_bounds(layer const* l) {
  if (canvas const* doc = canvas::main_buffer) return {0, 0, doc->height, doc->width};
  return offset_rect({0, 0, l->height, l->width}, l->origin_h, l->origin_v);
}

// `r` (store coordinates) kept inside the store's height and width.
Rect clip_to_store(Rect r, picture const* p) {
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min(r.bottom, p->height);
  r.right = std::min(r.right, p->width);
  return r;
}

bool same_rect(Rect const& a, Rect const& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

void cover_layer_mask(layer* l, Rect const& document) {
  if (auto f = picture_hooks().layer_mask_cover_oversize) f(l, document, false);
}

// The occupied rectangle of the layer's stores (store coordinates); false when they hold nothing.
bool occupied_rect(layer* l, Rect& out) {
  TileRange tiles;
  if (!find_layer_tile_bounds(l, tiles.top, tiles.left, tiles.bottom, tiles.right)) return false;
  auto edge = [](int tile) { return short(std::min(tile * kTileSide, kMostStorePixels)); };
  Rect const tile_rect{edge(tiles.top), edge(tiles.left), edge(tiles.bottom + 1), edge(tiles.right + 1)};

  bool found = false;
  for (auto const& [plane, mask] : searched_planes(l)) {
    Rect more = tile_rect;
    if (!plane->valid() || !find_database_bounds(*plane, more, mask)) continue;
    out = found ? union_rect(out, more) : more;
    found = true;
  }
  return found;
}

// Whole tiles to add (positive) or remove (negative) on a side whose margin beyond the document is
// `margin` pixels, with `empty` tile rows or columns of nothing on that side.
int margin_change(int margin, int empty) {
  // Too small a margin grows by enough whole tiles to reach 50: a margin of 49 adds one tile.
  if (margin < kLeastMargin) return std::max(1, (kLeastMargin - margin + kTileSide - 1) / kTileSide);
  int removable = 0;
  // Too large a margin sheds tiles until it is 289 or less, but no tile that holds something: a
  // margin of 290 with three empty tiles gives -1, with none 0.
  for (int m = margin; m > kMostMargin; m -= kTileSide) ++removable;
  return -std::min(removable, empty);
}

}  // namespace

// The four results are written only when something is found; normalize_orphan_layer_border relies
// on its starting values surviving otherwise. The edges are inclusive tile numbers.
bool find_layer_tile_bounds(picture* p, int& top, int& left, int& bottom, int& right) {
  if (!p) return false;
  TileRange range{}, more{};
  bool found = false;
  for (auto const& [plane, mask] : searched_planes(p)) {
    if (!plane_tile_range(*plane, mask, more)) continue;
    if (found) widen(range, more);
    else range = more;
    found = true;
  }
  if (!found) return false;
  top = range.top;
  left = range.left;
  bottom = range.bottom;
  right = range.right;
  return true;
}

// Shrinks r to the pixels that differ from the store's fill value in the bits of mask. False
// leaves r as it was, whether nothing differs, r is empty or no buffer can be had. Rows are
// scanned first, then columns within the rows that remain.
bool find_database_bounds(picture_database const& store, Rect& r, uint32_t mask) {
  IPictureDatabase* db = store;
  int const height = r.bottom - r.top, width = r.right - r.left;
  if (!store.valid() || height <= 0 || width <= 0) return false;
  std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[size_t(std::max(height, width))]);
  if (!buffer) return false;
  uint32_t* const run = buffer.get();
  uint32_t const reference = db->GetConstValue() & mask;
  auto differs = [&](int n) {
    for (int i = 0; i < n; ++i)
      if ((run[i] & mask) != reference) return true;
    return false;
  };
  // A run whose tiles cannot be read counts as the fill value, not as whatever the buffer held.
  auto row_differs = [&](int v) {
    std::fill_n(run, width, db->GetConstValue());
    db->pb_get(v, r.left, width, run);
    return differs(width);
  };

  int top = r.top;
  while (top < r.bottom && !row_differs(top)) ++top;
  if (top == r.bottom) return false;
  // From here bottom and right are the last row and column themselves; the + 1 at the end makes
  // them exclusive again, so content in rows 4 to 9 gives 4 and 10.
  int bottom = r.bottom - 1;
  while (bottom > top && !row_differs(bottom)) --bottom;
  int const rows = bottom + 1 - top;
  auto column_differs = [&](int h) {
    std::fill_n(run, rows, db->GetConstValue());
    db->pb_get_column(top, h, rows, run);
    return differs(rows);
  };
  // Stops at the last column without reading it: a pixel is known to differ, so if no earlier
  // column has it, that one does.
  int left = r.left;
  while (left < r.right - 1 && !column_differs(left)) ++left;
  int right = r.right - 1;
  while (right > left && !column_differs(right)) --right;
  r = {short(top), short(left), short(bottom + 1), short(right + 1)};
  return true;
}

void recompute_mask_bounds(layer* l, bool covered) {
  if (!l || !kind_of(l).own_planes || l->is_document) return;
  if (l->floating && is_reference_image(l)) return;
  Rect const document = document_bounds(l);
  if (!covered) cover_layer_mask(l, document);

  Rect stored{};
  // An empty layer takes the part of the document its store reaches as its bounds.
  if (!occupied_rect(l, stored)) stored = clip_to_store(offset_rect(document, -l->origin_h, -l->origin_v), l);

  Rect const old_bounds = l->bounds;
  l->bounds = offset_rect(stored, l->origin_h, l->origin_v);
  if (!same_rect(old_bounds, l->bounds) && display_item_marquee && canvas::main_buffer) {
    Rect changed = union_rect(old_bounds, l->bounds);
    inval_picture_rect(canvas::main_buffer, &changed);
  }
  cover_layer_mask(l, document);
  // Clears what recompute_due_mask_bounds tests, so a second call finds nothing due.
  l->bounds_pending = false;
}

bool recompute_due_mask_bounds(canvas* doc) {
  cruiser* current = doc ? doc->current_layer : nullptr;
  if (!current || current->is_document) return false;
  auto* l = static_cast<layer*>(current);
  if (!kind_of(l).own_planes || !l->bounds_pending) return false;
  recompute_mask_bounds(l, false);
  return true;
}

void normalize_orphan_layer_border(layer* l, int document_height, int document_width) {
  if (!l || !kind_of(l).own_planes || !l->floating || is_reference_image(l)) return;
  if (!l->color_db.valid()) return;
  IPictureDatabase* colour = l->color_db;
  int const across = colour->GetXTiles(), down = colour->GetYTiles();
  l->content_left = short(l->bounds.left - l->origin_h);
  l->content_top = short(l->bounds.top - l->origin_v);

  // Kept when the stores hold nothing: in a store four tiles high, 3 rows then count as empty from
  // the top and 3 from the bottom.
  TileRange held{down - 1, across - 1, 0, 0};
  find_layer_tile_bounds(l, held.top, held.left, held.bottom, held.right);

  // A margin is how far the store reaches beyond the document on that side. With origin_v -60,
  // height 500 and a document 400 high, the top margin is 60 and needs no growth, while the bottom
  // margin is -60 + 500 - 400 = 40 and grows.
  int const top = margin_change(-l->origin_v, held.top);
  int const left = margin_change(-l->origin_h, held.left);
  int const bottom = margin_change(l->origin_v + l->height - document_height, down - held.bottom - 1);
  int const right = margin_change(l->origin_h + l->width - document_width, across - held.right - 1);
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;

  int const new_height = l->height + (top + bottom) * kTileSide;
  int const new_width = l->width + (left + right) * kTileSide;
  if (new_height > kMostStorePixels || new_width > kMostStorePixels) return;

  // Every plane or none: a plane that cannot follow puts back those that already did.
  if (!colour->resize_database(short(top), short(left), short(bottom), short(right))) return;
  picture_database* const planes[] = {&l->mask_db, &l->wet_db, &l->marker_wet_db, &l->depth_db};
  for (int i = 0; i < 4; ++i) {
    if (!planes[i]->valid()) continue;
    IPictureDatabase* db = *planes[i];
    if (db->resize_database(short(top), short(left), short(bottom), short(right))) continue;
    for (int j = i - 1; j >= 0; --j) {
      if (planes[j]->valid())
        static_cast<IPictureDatabase*>(*planes[j])
            ->resize_database(short(-top), short(-left), short(-bottom), short(-right));
    }
    colour->resize_database(short(-top), short(-left), short(-bottom), short(-right));
    return;
  }

  l->height = short(new_height);
  l->width = short(new_width);
  // Tiles added at the top or left push the content down or right in the store, so the origin
  // moves back by the same amount and the sum, the document position, stays. What is kept in store
  // coordinates, the content corner, paths, annotations and selection, moves along with the
  // pixels.
  if (top != 0 || left != 0) {
    int const dx = left * kTileSide, dy = top * kTileSide;
    l->origin_h = short(l->origin_h - dx);
    l->origin_v = short(l->origin_v - dy);
    l->content_left = short(l->content_left + dx);
    l->content_top = short(l->content_top + dy);
    // Shifted as unsigned, because dx and dy are negative when tiles are removed.
    int32_t const delta[2] = {int32_t(uint32_t(dx) << 16), int32_t(uint32_t(dy) << 16)};
    if (auto f = picture_hooks().translate_frisket_queue) f(&l->friskets, delta);
    if (auto f = picture_hooks().translate_annotations) f(l, short(dx), short(dy));
    Rect& selection = l->selection_bounds;
    if (selection.top < selection.bottom && selection.left < selection.right)
      selection = offset_rect(selection, dx, dy);
  }
  // Bounds are in document coordinates and need no shift; they are just cut to the store, which
  // may have lost tiles.
  l->bounds = offset_rect(clip_to_store(offset_rect(l->bounds, -l->origin_h, -l->origin_v), l), l->origin_h,
                          l->origin_v);
  // The ink at the old edges meets the new tiles: a liquid-ink layer's image is drawn again.
  if (kind_of(l).medium == LayerMedium::kLiquidInk) host_redraw_media_layer(l, nullptr);
}

void normalize_layer_border(layer* l) {
  if (canvas* doc = canvas::main_buffer) normalize_orphan_layer_border(l, doc->height, doc->width);
}
