/*
 * Mixes two to five tiles into a view buffer, one output pixel per step source pixels in both
 * directions. Each entry point packs its tiles into an array and hands it to one template, whose
 * count fixes the blend: an even average for two, Blend for more. Unnamed tile parameters are
 * ignored.
 */
#include "raster/tiles/ViewTracing.h"

#include "raster/tiles/Tile.h"

namespace {

// Each channel is summed on its own: the first source at half strength plus the others,
// saturating at 255 so no channel spills into its neighbour.
template <int N>
uint32_t Blend(uint32_t const* const* s, int off) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = ((s[0][off] >> shift) & 0xFF) >> 1;
    for (int k = 1; k < N; ++k) sum += (s[k][off] >> shift) & 0xFF;
    // Sources 200, 100 and 90 give 100 + 100 + 90 = 290, stored as 255.
    out |= (sum > 255 ? 255u : sum) << shift;
  }
  return out;
}

template <int N>
void Trace(ITile* const* tiles, uint32_t* dst, short src_row, short dst_row, short step, Rect* r) {
  if (step <= 0) return;
  // Division drops a partial step: a width of 10 at step 4 writes 2 columns.
  int cols = (r->right - r->left) / step, rows = (r->bottom - r->top) / step;
  uint32_t const* src[N];
  for (int k = 0; k < N; ++k) src[k] = tiles[k]->GetData() + r->top * kTileSide + r->left;
  uint32_t* d = dst + (r->top / step) * dst_row + r->left / step;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      int off = x * step;
      if constexpr (N == 2) {
        // Clearing each channel's low bit keeps the shift from leaking into the channel below; 127
        // + 127 = 254 cannot carry.
        d[x] = ((src[0][off] & 0xFEFEFEFE) >> 1) + ((src[1][off] & 0xFEFEFEFE) >> 1);
      } else {
        d[x] = Blend<N>(src, off);
      }
    }
    // src_row is added once per output row, so it must already cover the skipped rows.
    for (int k = 0; k < N; ++k) src[k] += src_row;
    d += dst_row;
  }
}

}  // namespace

void tile_to_view_tracing(ITile* t0, ITile* t1, ITile*, ITile*, ITile*, uint32_t* dst, short src_row,
                          short dst_row, short step, Rect* r) {
  ITile* t[] = {t0, t1};
  Trace<2>(t, dst, src_row, dst_row, step, r);
}

void tile_to_view_tracing3(ITile* t0, ITile* t1, ITile* t2, ITile*, ITile*, uint32_t* dst, short src_row,
                           short dst_row, short step, Rect* r) {
  ITile* t[] = {t0, t1, t2};
  Trace<3>(t, dst, src_row, dst_row, step, r);
}

void tile_to_view_tracing4(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile*, uint32_t* dst, short src_row,
                           short dst_row, short step, Rect* r) {
  ITile* t[] = {t0, t1, t2, t3};
  Trace<4>(t, dst, src_row, dst_row, step, r);
}

void tile_to_view_tracing5(ITile* t0, ITile* t1, ITile* t2, ITile* t3, ITile* t4, uint32_t* dst,
                           short src_row, short dst_row, short step, Rect* r) {
  ITile* t[] = {t0, t1, t2, t3, t4};
  Trace<5>(t, dst, src_row, dst_row, step, r);
}
