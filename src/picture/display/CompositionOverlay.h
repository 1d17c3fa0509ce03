// The document's composition guides drawn over the picture after it is imaged: the golden-ratio
// grid and the layout grid, each a set of one-pixel lines in the guide's colours blended at its
// opacity. A redraw collects the lines once, in window coordinates, and draws them into every
// band or window area it writes, clipped to it.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class canvas;
class CanvasTransforms;

class CompositionOverlay {
 public:
  // The lines of the document's guides that are on, through `view`.
  CompositionOverlay(canvas const& doc, CanvasTransforms const& view);
  bool empty() const { return lines_.empty(); }
  std::size_t size() const { return lines_.size(); }

  // Blends the lines into pixels 0xMMRRGGBB: `first` is window pixel (area.left, area.top), rows
  // `stride` pixels apart; only what lies in `area` is touched. The top byte is kept.
  void Draw(uint32_t* first, long stride, Rect const& area) const;

  struct Line {
    double x0, y0, x1, y1;  // window pixels
    uint32_t color;
    int32_t alpha;  // 16.16
  };

 private:
  std::vector<Line> lines_;
};
