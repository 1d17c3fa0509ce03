// What the document display needs of the area that shows a document in a window: the rectangles
// it covers, the view's transforms and where finished bands go. The document window implements
// it (TsryEditArea); the picture model only draws through it.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class CanvasTransforms;

// Window pixels a redraw may write straight: `first` is window pixel (writable.left, writable.top),
// rows are `stride` pixels apart, and nothing outside `writable` is touched.
struct WindowPixels {
  uint32_t* first = nullptr;
  long stride = 0;
  Rect writable{0, 0, 0, 0};
  // Window pixel (writable.left, v).
  uint32_t* row(int v) const { return first + long(v - writable.top) * stride; }
};

class DisplayArea {
 public:
  virtual ~DisplayArea() = default;

  virtual canvas* GetCanvas() const = 0;
  // The area's part of its window's content, in window coordinates.
  virtual Rect GetContentRect() const = 0;
  // The part of the content rectangle where the picture shows (rulers take the rest).
  virtual Rect GetImageRect() const = 0;
  virtual CanvasTransforms const& GetTransforms() const = 0;
  // The brush lab shows a scratch document: its tracing source may be of any size.
  virtual bool IsBrushLab() const = 0;
  virtual bool HasWindow() const = 0;

  // The window is changed, not the area: both are const.
  // Copies `band` (window coordinates) of pixels 0xMMRRGGBB, `band` wide rows starting at
  // `pixels`, into the window, opaque whatever the top byte holds; only what lies in `clip` is
  // written.
  virtual void CopyBand(uint32_t const* pixels, Rect const& band, Rect const& clip) const = 0;
  // Shows the window's surface after a redraw of `area`.
  virtual void Flush(Rect const& area) const = 0;
  // The window's pixels that CopyBand would write of a band covering `clip`, for a redraw that
  // writes them straight (opaque, as CopyBand does); false when the window cannot be written so.
  // MarkWritten follows every such redraw.
  virtual bool StraightPixels(Rect const& /*clip*/, WindowPixels* /*out*/) const { return false; }
  virtual void MarkWritten() const {}
};
