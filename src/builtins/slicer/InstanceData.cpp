#include "builtins/slicer/InstanceData.h"

#include <algorithm>
#include <cstdlib>

namespace ImageSlicer {

InstanceData::InstanceData(int16_t h, int16_t w) : height(h), width(w) {
  layerRect = Rect{0, 0, h, w};
  auto* first = new SliceData;
  first->SetSliceIndex(1);
  slices.InsertAfter(0, first);
}

InstanceData::~InstanceData() {
  for (int32_t i = slices.GetSize(); i >= 1; --i) delete slices.At(i);
}

int16_t InstanceData::GetHorizontalPoint(int16_t line) const {
  if (line < 1) return 0;
  if (line > rows.GetSize()) return int16_t(height - 1);
  return rows.At(line);
}

int16_t InstanceData::GetVerticalPoint(int16_t line) const {
  if (line < 1) return 0;
  if (line > cols.GetSize()) return int16_t(width - 1);
  return cols.At(line);
}

void InstanceData::GetSliceInfoByCoord(int16_t x, int16_t y, int16_t* slice, int16_t* row,
                                       int16_t* col) const {
  int16_t c = 1, r = 1;
  for (int32_t i = 1; i <= cols.GetSize() && cols.At(i) < x; ++i) ++c;
  for (int32_t i = 1; i <= rows.GetSize() && rows.At(i) < y; ++i) ++r;
  if (col) *col = c;
  if (row) *row = r;
  if (slice) *slice = SliceNumber(r, c);
}

int16_t InstanceData::GetSliceNumberOfGroup(int16_t k) const {
  int16_t seen = 0;
  for (int16_t n = 1; n <= NbSlices(); ++n)
    if (GetSlice(n)->IsMaster() && ++seen == k) return n;
  return 0;
}

void InstanceData::GetSliceRowsCols(int16_t n, int16_t* nrows, int16_t* ncols) const {
  SliceData const* s = GetSlice(n);
  if (s->master == 0) {
    *nrows = 1, *ncols = 1;
    return;
  }
  if (s->master != n) {
    *nrows = 0, *ncols = 0;
    return;
  }
  int16_t const r0 = RowOf(n), c0 = ColOf(n);
  int16_t r = r0;
  while (r + 1 <= NbRows() && GetSlice(int16_t(r + 1), c0)->master == n) ++r;
  int16_t c = c0;
  while (c + 1 <= NbCols() && GetSlice(r, int16_t(c + 1))->master == n) ++c;
  *nrows = int16_t(r - r0 + 1);
  *ncols = int16_t(c - c0 + 1);
}

void InstanceData::Inclusive(Rect* rect) const {
  if (rect->bottom != height - 1) --rect->bottom;
  if (rect->right != width - 1) --rect->right;
}

void InstanceData::Interior(Rect* rect) const {
  if (rect->top != 0) ++rect->top;
  if (rect->left != 0) ++rect->left;
  if (rect->bottom != height - 1) --rect->bottom;
  if (rect->right != width - 1) --rect->right;
}

void InstanceData::GetSliceRect(int16_t n, Rect* rect) const {
  // Up the master references to a slice that stands alone or masters its group.
  for (int guard = 0; guard < NbSlices(); ++guard) {
    SliceData const* s = GetSlice(n);
    if (s->master == 0 || s->master == n || s->master < 1 || s->master > NbSlices()) break;
    n = s->master;
  }
  int16_t rows_in = 1, cols_in = 1;
  if (GetSlice(n)->master == n) GetSliceRowsCols(n, &rows_in, &cols_in);
  int16_t const r = RowOf(n), c = ColOf(n);
  rect->top = GetHorizontalPoint(int16_t(r - 1));
  rect->left = GetVerticalPoint(int16_t(c - 1));
  rect->bottom = GetHorizontalPoint(int16_t(r + rows_in - 1));
  rect->right = GetVerticalPoint(int16_t(c + cols_in - 1));
  Inclusive(rect);
}

void InstanceData::GetSliceRect(int16_t first, int16_t last, Rect* rect) const {
  int16_t const r0 = RowOf(first), c0 = ColOf(first);
  int16_t const r1 = std::max(r0, RowOf(last)), c1 = std::max(c0, ColOf(last));
  rect->top = GetHorizontalPoint(int16_t(r0 - 1));
  rect->left = GetVerticalPoint(int16_t(c0 - 1));
  rect->bottom = GetHorizontalPoint(r1);
  rect->right = GetVerticalPoint(c1);
  Inclusive(rect);
}

void InstanceData::GetSliceIntRect(int16_t n, Rect* rect) const {
  GetSliceRect(n, rect);
  Interior(rect);
}

void InstanceData::GetSliceIntRect(int16_t first, int16_t last, Rect* rect) const {
  GetSliceRect(first, last, rect);
  Interior(rect);
}

int16_t InstanceData::GetClosestLine(int16_t coord, bool horizontal, bool with_edges) const {
  shortArray const& lines = horizontal ? rows : cols;
  int16_t const n = int16_t(lines.GetSize());
  int16_t const first = with_edges ? 0 : 1, last = with_edges ? int16_t(n + 1) : n;
  if (last < first) return -1;
  int16_t best = -1;
  int best_distance = 0;
  for (int16_t line = first; line <= last; ++line) {
    int const at = horizontal ? GetHorizontalPoint(line) : GetVerticalPoint(line);
    int const d = std::abs(at - coord);
    if (best < 0 || d < best_distance) best = line, best_distance = d;
  }
  return best;
}

}  // namespace ImageSlicer
