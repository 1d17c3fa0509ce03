// What the document display needs of the area that shows a document in a window: the rectangles
// it covers, the view's transforms and where finished bands go. The document window implements
// it (TsryEditArea); the picture model only draws through it.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class CanvasTransforms;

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
};
