// The pages of a raster print job: bands of 32-bit pixels drawn at their places on the page, in
// the page's device pixels. The program's document is a PDF file made with cairo, which the
// destination then keeps, spools or shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "raster/RasterTypes.h"

// A page being drawn.
class RasterPort {
 public:
  virtual ~RasterPort() = default;
  // The printable area in device pixels, (0, 0) at its top left.
  virtual Rect bounds() const = 0;
  // Draws `width` x `height` pixels (0x00RRGGBB, `stride` pixels a row) scaled into `destination`
  // (device pixels), each pixel a whole block of the scale, without smoothing.
  virtual void drawBand(uint32_t const* pixels, int width, int height, int stride,
                        Rect const& destination) = 0;
};

class RasterDocument {
 public:
  virtual ~RasterDocument() = default;
  // Null when the page cannot begin.
  virtual RasterPort* beginPage() = 0;
  virtual bool endPage() = 0;
  // Completes the document; false when it could not be written whole.
  virtual bool finish() = 0;
};

struct PageFormat;

// A PDF (or, with `postscript`, a PostScript) document at `path` whose pages have the size of
// `format`'s paper, the printable area's device pixels mapped onto the paper inside its margins.
// Null when the file cannot be made.
std::unique_ptr<RasterDocument> make_raster_document(std::string const& path, PageFormat const& format,
                                                     bool postscript);
