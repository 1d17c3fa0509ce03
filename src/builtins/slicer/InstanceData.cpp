/*
 * Keeps a grid of slices in step with the cut lines that divide a layer. The lines give the cells
 * their coordinates, while the slice list holds one slice per cell, row by row, so a change to one
 * has to be matched in the other. Groups are stored as numbers: each member's master names the
 * slice that leads it. Because a number is also a place in the list, edits first insert or remove
 * slices under the old numbers and then call Renumber once to bring indexes and master references
 * up to date.
 */
#include "builtins/slicer/InstanceData.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ImageSlicer {

InstanceData::InstanceData(int16_t h, int16_t w) : height(h), width(w) {
  layerRect = Rect{0, 0, h, w};
  auto* first = new SliceData;
  first->SetSliceIndex(1);
  slices.InsertAfter(0, first);
}

// The instance owns the slices; the list holds bare pointers to them.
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

// A cut's own coordinate counts to the cell before it: with a cut at 40, x = 40 gives column 1 and
// x = 41 column 2. Any of the three results may be null.
void InstanceData::GetSliceInfoByCoord(int16_t x, int16_t y, int16_t* slice, int16_t* row,
                                       int16_t* col) const {
  int16_t c = 1, r = 1;
  for (int32_t i = 1; i <= cols.GetSize() && cols.At(i) < x; ++i) ++c;
  for (int32_t i = 1; i <= rows.GetSize() && rows.At(i) < y; ++i) ++r;
  if (col) *col = c;
  if (row) *row = r;
  if (slice) *slice = SliceNumber(r, c);
}

// Finds the k-th slice that is ungrouped or leads a group, counting from 1; 0 when there are
// fewer.
int16_t InstanceData::GetSliceNumberOfGroup(int16_t k) const {
  int16_t seen = 0;
  for (int16_t n = 1; n <= NbSlices(); ++n)
    if (GetSlice(n)->IsMaster() && ++seen == k) return n;
  return 0;
}

// An ungrouped slice spans 1 by 1, and a member that is not the master 0 by 0. For a master the
// walk goes down its column and then along the last row, which suffices because GroupSlices makes
// rectangles. In three columns, a group of 1, 2, 4 and 5 gives 2 by 2.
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

// A cut is the first pixel of the next cell, so the cell ends one before it; the layer's edge is
// already a last pixel and stays. Width 100 with a cut at 40 gives 0 to 39 and 40 to 99.
void InstanceData::Inclusive(Rect* rect) const {
  if (rect->bottom != height - 1) --rect->bottom;
  if (rect->right != width - 1) --rect->right;
}

// Takes one pixel off each side that is not on the layer's edge. It expects a rectangle that
// Inclusive has already adjusted.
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
  // A `last` above or left of `first` is pulled to the row or column of `first`, so the rectangle
  // never turns inside out.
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

void InstanceData::Reset() {
  for (int16_t n = NbSlices(); n > 1; --n) RemoveSlice(n);
  rows.DeleteAll();
  cols.DeleteAll();
  SliceData& first = *GetSlice(1);
  first.SetSliceFileType(kGifFile);
  first.master = 0;
  first.rollovers = 0;
  // Has to be set before SetSliceIndex, which rebuilds the name only for automatic names.
  first.autoName = true;
  first.SetSliceIndex(1);
}

// Needs the old numbers still in `index`; fresh copies carry 0 and are left out of the map. If
// slices 1 to 4 become 1, copy, 2, 3, copy, 4, then old 3 maps to 4, and a group under 3 is now
// under 4. A master that no longer exists maps to 0, which ungroups its members.
void InstanceData::Renumber() {
  int16_t highest = 0;
  for (int16_t i = 1; i <= NbSlices(); ++i) highest = std::max(highest, GetSlice(i)->index);
  std::vector<int16_t> moved(size_t(highest) + 1, 0);  // old number -> new
  for (int16_t i = 1; i <= NbSlices(); ++i)
    if (GetSlice(i)->index > 0) moved[size_t(GetSlice(i)->index)] = i;
  for (int16_t i = 1; i <= NbSlices(); ++i) {
    SliceData* s = GetSlice(i);
    if (s->master > 0) s->master = s->master <= highest ? moved[size_t(s->master)] : 0;
    s->SetSliceIndex(i);
  }
}

namespace {

// The first line at or past `at`; count + 1 when all lie before it.
int32_t FirstAtOrPast(shortArray const& lines, int16_t at) {
  int32_t i = 1;
  while (i <= lines.GetSize() && lines.At(i) < at) ++i;
  return i;
}

}  // namespace

bool InstanceData::AddPointInTheWeb(int16_t x, int16_t y) {
  if (x >= 1 && x <= width - 2) {
    int32_t const at = FirstAtOrPast(cols, x);
    if (at > cols.GetSize() || cols.At(at) != x) {
      // Taken before the insertion, since NbCols counts the new line at once while the list still
      // has the old width.
      int16_t const split = int16_t(at), ncols = NbCols();
      if (!cols.InsertBefore(at, x)) return false;
      // Bottom row first, so that the places above stay where they were.
      for (int16_t r = NbRows(); r >= 1; --r) {
        int16_t const place = int16_t((r - 1) * ncols + split);
        if (!slices.InsertAfter(place, new SliceData(*GetSlice(place), 0))) return false;
      }
      Renumber();
    }
  }
  if (y >= 1 && y <= height - 2) {
    int32_t const at = FirstAtOrPast(rows, y);
    if (at > rows.GetSize() || rows.At(at) != y) {
      int16_t const split = int16_t(at), ncols = NbCols();
      if (!rows.InsertBefore(at, y)) return false;
      // Each copy goes in at this same place, from the last column to the first, so they end up in
      // column order. The row being copied lies before it and does not move.
      int16_t const after = int16_t(split * ncols);  // the last slice of the row split
      for (int16_t c = ncols; c >= 1; --c) {
        int16_t const above = int16_t((split - 1) * ncols + c);
        if (!slices.InsertAfter(after, new SliceData(*GetSlice(above), 0))) return false;
      }
      Renumber();
    }
  }
  return true;
}

void InstanceData::RemoveMasterInSlices(int16_t n) {
  for (int16_t i = 1; i <= NbSlices(); ++i)
    if (GetSlice(i)->master == n) GetSlice(i)->master = 0;
}

// Compares masters by their old numbers, so callers remove from the highest number down and
// renumber only afterwards.
void InstanceData::RemoveSlice(int16_t n) {
  if (n < 1 || n > NbSlices()) return;
  delete GetSlice(n);
  slices.Delete(n);
  RemoveMasterInSlices(n);
}

void InstanceData::RemoveRow(int16_t line) {
  if (line < 1 || line > rows.GetSize()) return;
  int16_t const ncols = NbCols();
  rows.Delete(line);
  for (int16_t n = int16_t(ncols * (line + 1)); n > ncols * line; --n) RemoveSlice(n);
  Renumber();
}

void InstanceData::RemoveCol(int16_t line) {
  if (line < 1 || line > cols.GetSize()) return;
  int16_t const ncols = NbCols();
  for (int16_t r = NbRows(); r >= 1; --r) RemoveSlice(int16_t((r - 1) * ncols + line + 1));
  Renumber();
  cols.Delete(line);
}

void InstanceData::GroupSlices(int16_t first, int16_t last) {
  int16_t const r0 = RowOf(first), c0 = ColOf(first);
  int16_t const r1 = std::max(r0, RowOf(last)), c1 = std::max(c0, ColOf(last));
  if (r1 == r0 && c1 == c0) return;
  // Old groups are dissolved whole, including cells outside the block, before any cell is marked.
  // In a single pass, dissolving a group already led by `first` would wipe new marks.
  for (int16_t r = r0; r <= r1; ++r)
    for (int16_t c = c0; c <= c1; ++c)
      if (int16_t const m = GetSlice(r, c)->master) RemoveMasterInSlices(m);
  for (int16_t r = r0; r <= r1; ++r)
    for (int16_t c = c0; c <= c1; ++c) GetSlice(r, c)->master = first;
}

}  // namespace ImageSlicer
