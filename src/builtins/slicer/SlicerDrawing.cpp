/*
 * Paints the slicer's layer through the picture suite, one row or column at a time from a single
 * pixel buffer. The order of the passes matters: clearing comes first, then the horizontal and
 * vertical cut lines, and last the group interiors, which cover the lines that run through them.
 * Every pass is clipped to the requested rectangle, so a part of the layer can be redrawn alone.
 */
#include "builtins/slicer/SlicerDrawing.h"

#include <algorithm>

#include "builtins/slicer/InstanceData.h"
#include "kvcore/memory/KVMemory.h"
#include "base/BigEndian.h"
#include "plugins/PictureSuite.h"

namespace ImageSlicer {

namespace {

constexpr int32_t kNoRowMemory = int32_t(platform::fourCharCode("MEM!"));

// `count` pixels of the buffer dashed in `colour`, the positions `first` onward.
void Dash(uint32_t* buffer, int first, int count, uint32_t colour) {
  std::fill(buffer, buffer + count, kDashGapPixel);
  // The dash pattern depends on the layer coordinate, not on the buffer index, so pieces drawn
  // separately join up. With first 10, coordinates 11 and 12 are gaps, which are entries 1 and 2.
  for (int p = first; p < first + count; ++p)
    if (!dash_gap(p)) buffer[p - first] = colour;
}

}  // namespace

int32_t FillFloater(PictureSuite const& pictures, InstanceData const& d, picture* result, Rect const& rect) {
  int const width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return 0;
  // Sized for the longer side because rows and columns share it: a 300 by 200 rectangle needs 1200
  // bytes.
  auto* buffer = static_cast<uint32_t*>(KVmalloc(static_cast<unsigned long>(std::max(width, height)) * 4));
  if (!buffer) return kNoRowMemory;
  PictureLayerType const colour = PictureLayerType(0);
  std::fill(buffer, buffer + width, kClearedPixel);
  for (int y = rect.top; y < rect.bottom; ++y)
    pictures.PutPictureRow(result, colour, short(y), rect.left, short(width), buffer);
  for (int32_t i = 1; i <= d.rows.GetSize(); ++i) {
    int const y = d.rows.At(i);
    // The line and its shadow are clipped separately, as the edge of the rectangle may fall
    // between them.
    for (auto [row, shade] : {std::pair{y, kLinePixel}, std::pair{y - 1, kLineShadowPixel}}) {
      if (row < rect.top || row >= rect.bottom || row < 0) continue;
      Dash(buffer, rect.left, width, shade);
      pictures.PutPictureRow(result, colour, short(row), rect.left, short(width), buffer);
    }
  }
  for (int32_t i = 1; i <= d.cols.GetSize(); ++i) {
    int const x = d.cols.At(i);
    for (auto [column, shade] : {std::pair{x, kLinePixel}, std::pair{x - 1, kLineShadowPixel}}) {
      if (column < rect.left || column >= rect.right || column < 0) continue;
      Dash(buffer, rect.top, height, shade);
      pictures.PutPictureColumn(result, 0, rect.top, short(column), short(height), buffer);
    }
  }
  for (int16_t n = 1; n <= d.NbSlices(); ++n) {
    // A group is filled once, through its master; the other slices point to that one.
    if (d.GetSlice(n)->master != n) continue;
    Rect inner{};
    d.GetSliceIntRect(n, &inner);
    // The inclusive rectangle, intersected with the one drawn.
    int const top = std::max<int>(inner.top, rect.top), bottom = std::min<int>(inner.bottom + 1, rect.bottom);
    int const left = std::max<int>(inner.left, rect.left), right = std::min<int>(inner.right + 1, rect.right);
    // Must come before the fill, whose length would otherwise be negative. An empty height needs
    // no test, since the row loop then does not run.
    if (right <= left) continue;
    std::fill(buffer, buffer + (right - left), kGroupPixel);
    for (int y = top; y < bottom; ++y)
      pictures.PutPictureRow(result, colour, short(y), short(left), short(right - left), buffer);
  }
  KVfree(buffer);
  return 0;
}

}  // namespace ImageSlicer
