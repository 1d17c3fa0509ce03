#include "transform/ColumnBlocks.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster/tiles/PictureDatabase.h"
#include "raster/RasterTypes.h"

namespace {

constexpr int kGroup = 4;  // rows (and columns) turned about at a time

// Four rows of up to a tile's width, as read from or written to the store.
struct RowGroup {
  uint32_t words[kGroup][kTileSide];
};

// Copies the first `rows` rows and k columns of the group into the block's columns at row y
// (ToColumns) or back: the group's row i, column c is word y + i of the block's column c.
template <bool ToColumns>
void turn(RowGroup& g, int rows, int k, uint32_t* block, size_t stride, int y) {
  int c = 0;
#if defined(__SSE2__)
  if (rows == kGroup)
    for (; c + kGroup <= k; c += kGroup) {
      __m128i r[kGroup];
      for (int i = 0; i < kGroup; ++i) {
        auto const* from = ToColumns ? &g.words[i][c] : block + size_t(c + i) * stride + size_t(y);
        r[i] = _mm_loadu_si128(reinterpret_cast<__m128i const*>(from));
      }
      __m128i const t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
      __m128i const t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
      __m128i const o[kGroup] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                 _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
      for (int i = 0; i < kGroup; ++i) {
        auto* to = ToColumns ? block + size_t(c + i) * stride + size_t(y) : &g.words[i][c];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), o[i]);
      }
    }
#endif
  for (; c < k; ++c) {
    uint32_t* column = block + size_t(c) * stride + size_t(y);
    for (int i = 0; i < rows; ++i) {
      if constexpr (ToColumns) column[i] = g.words[i][c];
      else g.words[i][c] = column[i];
    }
  }
}

template <bool Read>
void move_block(IPictureDatabase* d, int x0, int k, int n, uint32_t* block, size_t stride) {
  RowGroup g;
  for (int done = 0; done < k; done += kTileSide) {
    int const width = std::min(kTileSide, k - done);
    uint32_t* columns = block + size_t(done) * stride;
    for (int y = 0; y < n; y += kGroup) {
      int const rows = std::min(kGroup, n - y);
      if constexpr (Read) {
        for (int i = 0; i < rows; ++i) d->pb_get(y + i, x0 + done, width, g.words[i]);
        turn<true>(g, rows, width, columns, stride, y);
      } else {
        turn<false>(g, rows, width, columns, stride, y);
        for (int i = 0; i < rows; ++i) d->pb_put(y + i, x0 + done, width, g.words[i]);
      }
    }
  }
}

}  // namespace

void read_column_block(IPictureDatabase* d, int x0, int k, int n, uint32_t* block, size_t stride) {
  move_block<true>(d, x0, k, n, block, stride);
}

void write_column_block(IPictureDatabase* d, int x0, int k, int n, uint32_t const* block, size_t stride) {
  move_block<false>(d, x0, k, n, const_cast<uint32_t*>(block), stride);
}
