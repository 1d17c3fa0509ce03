#include "selection/masks/MaskStore.h"

#include <algorithm>
#include <cstring>

#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/records/CanvasRecords.h"
#include "raster/RIP.h"
#include "raster/tiles/Tile.h"

namespace {

constexpr uint8_t Replace(int, int other) { return uint8_t(other); }
constexpr uint8_t Add(int own, int other) { return uint8_t(std::min(255, own + other)); }
constexpr uint8_t Subtract(int own, int other) { return uint8_t(std::max(0, own - other)); }
constexpr uint8_t Intersect(int own, int other) { return uint8_t((own * other + 127) / 255); }

}  // namespace

MaskCombineRule const kMaskCombineRules[kCombineCount] = {
    {kCombineReplace, "replace", Replace},
    {kCombineAdd, "add", Add},
    {kCombineSubtract, "subtract", Subtract},
    {kCombineIntersect, "intersect", Intersect},
};

namespace {

constexpr int kRowBytes = kTileRowBytes;  // one store row, or one picture-tile row of 240 pixels
constexpr uint8_t (*kCombine[kCombineCount])(int, int) = {Replace, Add, Subtract, Intersect};

uint32_t* NextRow(uint32_t* p) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(p) + kRowBytes);
}

// The rows a walk asks the memory for ahead of the one it combines. The two stores are strided (a
// quarter of each store row goes with a picture tile) and the tiles lie apart in memory, which
// the processor's own prefetching does not follow well.
constexpr int kAheadRows = 4;
constexpr int kLine = 64;

template <bool MaskWritten>
void PrefetchRows(uint32_t const* pixels, uint8_t const* mask, int columns) {
  auto const* p = reinterpret_cast<char const*>(pixels) + kAheadRows * kRowBytes;
  for (int k = 0; k < columns * 4; k += kLine) __builtin_prefetch(p + k, MaskWritten ? 0 : 1);
  uint8_t const* m = mask + kAheadRows * kRowBytes;
  for (int k = 0; k < columns; k += kLine) __builtin_prefetch(m + k, MaskWritten ? 1 : 0);
}

// The selection into the channel: the channel's amount m becomes rule(m, s). The two stores never
// overlap; saying so lets each row go through vector lanes.
template <int Op, bool ViewMasked>
void SaveRows(uint32_t* pixels, uint8_t* mask, int rows, int columns) {
  constexpr auto rule = kCombine[Op];
  for (int v = 0; v < rows; ++v, pixels = NextRow(pixels), mask += kRowBytes) {
    if (v + kAheadRows < rows) PrefetchRows<true>(pixels, mask, columns);
    uint32_t const* __restrict p = pixels;
    uint8_t* __restrict m = mask;
    for (int h = 0; h < columns; ++h) {
      int const s = 255 - int(p[h] >> 24);
      int const own = ViewMasked ? 255 - m[h] : m[h];
      uint8_t const out = rule(own, s);
      m[h] = ViewMasked ? uint8_t(255 - out) : out;
    }
  }
}

// The channel into the selection: the selection's amount s becomes rule(s, m); colours stay.
// Each row goes in three steps over a run of bytes (the amounts out of the pixels, the rule, the
// top bytes back), so that the rule works on bytes rather than on whole words: worked on words,
// its division by 255 costs more than reading and writing the pixels.
template <int Op, bool ViewMasked>
void LoadRows(uint8_t* mask, uint32_t* pixels, int rows, int columns) {
  constexpr auto rule = kCombine[Op];
  alignas(64) uint8_t amounts[kTileSide];
  for (int v = 0; v < rows; ++v, pixels = NextRow(pixels), mask += kRowBytes) {
    if (v + kAheadRows < rows) PrefetchRows<false>(pixels, mask, columns);
    for (int from = 0; from < columns; from += kTileSide) {
      int const n = std::min(kTileSide, columns - from);
      uint32_t* __restrict p = pixels + from;
      uint8_t const* __restrict m = mask + from;
      uint8_t* __restrict a = amounts;
      for (int h = 0; h < n; ++h) a[h] = uint8_t(255 - (p[h] >> 24));
      for (int h = 0; h < n; ++h) a[h] = uint8_t(255 - rule(a[h], ViewMasked ? 255 - m[h] : m[h]));
      for (int h = 0; h < n; ++h) p[h] = (p[h] & 0x00FFFFFFu) | uint32_t(a[h]) << 24;
    }
  }
}

template <int Op>
void Save(uint32_t* pixels, uint8_t* mask, Rect part, bool viewMasked) {
  int const rows = part.bottom - part.top, columns = part.right - part.left;
  if (rows <= 0 || columns <= 0) return;
  viewMasked ? SaveRows<Op, true>(pixels, mask, rows, columns)
             : SaveRows<Op, false>(pixels, mask, rows, columns);
}

template <int Op>
void Load(uint8_t* mask, uint32_t* pixels, Rect part, bool viewMasked) {
  int const rows = part.bottom - part.top, columns = part.right - part.left;
  if (rows <= 0 || columns <= 0) return;
  viewMasked ? LoadRows<Op, true>(mask, pixels, rows, columns)
             : LoadRows<Op, false>(mask, pixels, rows, columns);
}

}  // namespace

void save_tile_replace(uint32_t* p, uint8_t* m, Rect part, bool vm) { Save<kCombineReplace>(p, m, part, vm); }
void save_tile_add(uint32_t* p, uint8_t* m, Rect part, bool vm) { Save<kCombineAdd>(p, m, part, vm); }
void save_tile_subtract(uint32_t* p, uint8_t* m, Rect part, bool vm) {
  Save<kCombineSubtract>(p, m, part, vm);
}
void save_tile_intersect(uint32_t* p, uint8_t* m, Rect part, bool vm) {
  Save<kCombineIntersect>(p, m, part, vm);
}
void load_tile_replace(uint8_t* m, uint32_t* p, Rect part, bool vm) { Load<kCombineReplace>(m, p, part, vm); }
void load_tile_add(uint8_t* m, uint32_t* p, Rect part, bool vm) { Load<kCombineAdd>(m, p, part, vm); }
void load_tile_subtract(uint8_t* m, uint32_t* p, Rect part, bool vm) {
  Load<kCombineSubtract>(m, p, part, vm);
}
void load_tile_intersect(uint8_t* m, uint32_t* p, Rect part, bool vm) {
  Load<kCombineIntersect>(m, p, part, vm);
}

save_tile_proc save_tile_routine(int op) {
  static constexpr save_tile_proc kSave[kCombineCount] = {save_tile_replace, save_tile_add,
                                                          save_tile_subtract, save_tile_intersect};
  return op >= 0 && op < kCombineCount ? kSave[op] : nullptr;
}

load_tile_proc load_tile_routine(int op) {
  static constexpr load_tile_proc kLoad[kCombineCount] = {load_tile_replace, load_tile_add,
                                                          load_tile_subtract, load_tile_intersect};
  return op >= 0 && op < kCombineCount ? kLoad[op] : nullptr;
}

save_tile_proc gSaveProc = save_tile_replace;
load_tile_proc gLoadProc = load_tile_replace;

namespace {

// Walks the picture tiles that r touches, each with the quarter of the store tile that matches
// it; stops at a tile that cannot be had (what was done stays done).
void WalkTiles(picture* p, user_mask* m, Rect r, bool load) {
  IPictureDatabase* pixels = p ? static_cast<IPictureDatabase*>(p->color_db) : nullptr;
  IPictureDatabase* store = m ? static_cast<IPictureDatabase*>(m->database) : nullptr;
  if (!pixels || !store) return;
  // Only the picture's own area has values on both sides.
  r.top = std::max<short>(r.top, 0);
  r.left = std::max<short>(r.left, 0);
  r.bottom = std::min<short>(r.bottom, p->height);
  r.right = std::min<short>(r.right, p->width);
  if (r.top >= r.bottom || r.left >= r.right) return;
  bool const vm = m->viewMasked != 0;
  for (int ty = r.top / kTileSide; ty <= (r.bottom - 1) / kTileSide; ++ty)
    for (int tx = r.left / kTileSide; tx <= (r.right - 1) / kTileSide; ++tx) {
      int const top = ty * kTileSide, left = tx * kTileSide;
      Rect const part{short(std::max<int>(r.top, top) - top), short(std::max<int>(r.left, left) - left),
                      short(std::min<int>(r.bottom, top + kTileSide) - top),
                      short(std::min<int>(r.right, left + kTileSide) - left)};
      int const quarter = (tx % 4) * kTileSide;
      // The store tile stays resident while the picture tile is paged in.
      ITile* s = RIP_load_tile(store, short(tx / 4), short(ty), !load, false);
      if (!s) return;
      s->Lock();
      ITile* t = RIP_load_tile(pixels, short(tx), short(ty), load, false);
      s->Unlock();
      if (!t) return;
      uint8_t* mask = reinterpret_cast<uint8_t*>(s->GetData()) + part.top * kRowBytes + quarter + part.left;
      uint32_t* px = t->GetData() + part.top * kTileSide + part.left;
      if (load) gLoadProc(mask, px, part, vm);
      else gSaveProc(px, mask, part, vm);
    }
}

}  // namespace

void load_user_mask(picture* p, user_mask* m, Rect* r) {
  if (!p || !r || r->right - r->left != p->width || r->bottom - r->top != p->height) return;
  WalkTiles(p, m, *r, true);
}

void load_user_mask_part(picture* p, user_mask* m, Rect* r) {
  if (r) WalkTiles(p, m, *r, true);
}

void store_user_mask(picture* p, user_mask* m, Rect* r) {
  if (!r) return;
  WalkTiles(p, m, *r, false);
}

void clear_user_mask_rect(user_mask* m, Rect* given) {
  IPictureDatabase* store = m ? static_cast<IPictureDatabase*>(m->database) : nullptr;
  if (!store || !given) return;
  Rect r = *given;
  canvas* doc = canvas::main_buffer;
  cruiser* current = doc ? doc->current_layer : nullptr;
  if (current && current->layer_mask == m) {
    Rect const full = current->layer_mask->GetFullRect();
    layer_mask_trans_rect(r, current->origin_v, current->origin_h, true);
    layer_mask_trans_rect(r, full.top, full.left, false);
  }
  int const top = std::max<int>(r.top, 0), left = std::max<int>(r.left, 0);
  int const bottom = std::min<int>(r.bottom, store->GetYTiles() * kTileSide);
  int const right = std::min<int>(r.right, store->GetXTiles() * kRowBytes);
  if (top >= bottom || left >= right) return;
  for (int ty = top / kTileSide; ty <= (bottom - 1) / kTileSide; ++ty)
    for (int tx = left / kRowBytes; tx <= (right - 1) / kRowBytes; ++tx) {
      ITile* t = RIP_load_tile(store, short(tx), short(ty), true, false);
      if (!t) return;
      auto* bytes = reinterpret_cast<uint8_t*>(t->GetData());
      int const t0 = ty * kTileSide, l0 = tx * kRowBytes;
      int const from = std::max(left, l0) - l0, to = std::min(right, l0 + kRowBytes) - l0;
      for (int v = std::max(top, t0); v < std::min(bottom, t0 + kTileSide); ++v)
        std::memset(bytes + (v - t0) * kRowBytes + from, 255, size_t(to - from));
    }
}

void clear_mask_rect(mask_entry* row, Rect* r) {
  if (row && row->mask && mask_type_has_store(row->type)) clear_user_mask_rect(row->mask, r);
}

void get_mask_span(user_mask* m, short row, short column, short count, uint32_t* out, short byte) {
  if (m && m->database.valid()) RIP_pb_get_mask(m->database, row, column, count, out, byte, false);
}

void put_mask_span(user_mask* m, short row, short column, short count, uint32_t* in, short byte) {
  if (m && m->database.valid()) RIP_pb_put_mask(m->database, row, column, count, in, byte, false);
}

void get_mask_span_packed(user_mask* m, short row, short column, short count, uint8_t* out) {
  if (m && m->database.valid()) RIP_pb_get_mask_packed(m->database, row, column, count, out, false);
}

uint32_t pb_get_tmap_mask(picture* p, user_mask* m, long x, long y) {
  IPictureDatabase* store = m ? static_cast<IPictureDatabase*>(m->database) : nullptr;
  if (!p || !store || p->width < 1 || p->height < 1) return 0;
  // Half a pixel back, then into the picture; a single column or row clamps to position 0.
  auto clamp = [](long v, int size) {
    return std::clamp<long>(v - 0x8000, 0, std::max<long>(0, size * 65536L - 0x10001));
  };
  long const cx = clamp(x, p->width), cy = clamp(y, p->height);
  int const fx = int(cx & 0xFFFF) / 2, fy = int(cy & 0xFFFF) / 2;
  int const c0 = int(cx >> 16), r0 = int(cy >> 16);
  int const c1 = std::min(c0 + 1, p->width - 1), r1 = std::min(r0 + 1, p->height - 1);
  auto at = [&](int r, int c) { return int(store->GetMaskPixel(r, c) >> 24); };
  int const a0 = at(r0, c0), a1 = at(r0, c1), b0 = at(r1, c0), b1 = at(r1, c1);
  int const l = a0 + (((b0 - a0) * fy) >> 15);
  int const rt = a1 + (((b1 - a1) * fy) >> 15);
  int const value = l + (((rt - l) * fx) >> 15);
  return uint32_t(value) << 24;
}
