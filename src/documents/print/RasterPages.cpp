/*
 * Draws a print job's bands of pixels through one cairo context onto a PDF or PostScript surface.
 * make_raster_document opens the surface and wraps it in a document that lends out a single port;
 * the caller draws bands through that port between beginPage and endPage, then calls finish once.
 * Cairo holds on to an error once the context or surface has one, so the state is tested at page
 * boundaries and at the finish rather than after each band.
 */
#include "documents/print/RasterPages.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include "documents/print/PrintState.h"

namespace {

class CairoPort : public RasterPort {
 public:
  CairoPort(cairo_t* cr, PageFormat const& format) : cr_(cr), format_(format) {}
  Rect bounds() const override { return adjusted_page_rect(format_); }
  void drawBand(uint32_t const* pixels, int width, int height, int stride, Rect const& d) override {
    if (width < 1 || height < 1 || d.right <= d.left || d.bottom <= d.top) return;
    cairo_surface_t* band =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)),
                                            CAIRO_FORMAT_RGB24, width, height, stride * 4);
    cairo_save(cr_);
    // Device pixels onto the paper inside its margins.
    cairo_translate(cr_, kPrintMargin, kPrintMargin);
    // At 300 device pixels an inch the factor is 0.24, so an edge at pixel 300 falls 72 points
    // past the margin.
    cairo_scale(cr_, 72.0 / format_.hres, 72.0 / format_.vres);
    cairo_rectangle(cr_, d.left, d.top, d.right - d.left, d.bottom - d.top);
    cairo_clip(cr_);
    cairo_translate(cr_, d.left, d.top);
    cairo_scale(cr_, double(d.right - d.left) / width, double(d.bottom - d.top) / height);
    cairo_set_source_surface(cr_, band, 0, 0);
    // A plain copy: every pixel a whole block, no smoothing between pixels or bands.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    // The PDF surface keeps what it needs of the band; the caller reuses the pixels.
    cairo_surface_finish(band);
    cairo_surface_destroy(band);
  }

 private:
  cairo_t* cr_;
  PageFormat format_;
};

class CairoDocument : public RasterDocument {
 public:
  // The port takes cr_, and members are built in the order they are declared, so cr_ must stay
  // declared before port_ and after surface_.
  CairoDocument(cairo_surface_t* surface, PageFormat const& format)
      : surface_(surface), cr_(cairo_create(surface)), port_(cr_, format) {}
  ~CairoDocument() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  RasterPort* beginPage() override {
    if (open_ || !ok()) return nullptr;
    open_ = true;
    return &port_;
  }
  bool endPage() override {
    if (!open_) return false;
    open_ = false;
    cairo_show_page(cr_);
    return ok();
  }
  bool finish() override {
    // Finishing writes out the rest of the file, so a late write error shows only in the status
    // read after it.
    cairo_surface_finish(surface_);
    return ok();
  }

 private:
  bool ok() const {
    return cairo_status(cr_) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_t* surface_;
  cairo_t* cr_;
  CairoPort port_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<RasterDocument> make_raster_document(std::string const& path, PageFormat const& format,
                                                     bool postscript) {
  const double w = paper_width(format), h = paper_height(format);
  cairo_surface_t* surface =
      postscript ? cairo_ps_surface_create(path.c_str(), w, h) : cairo_pdf_surface_create(path.c_str(), w, h);
  // Cairo returns a surface in an error state rather than null, so the status is tested and even
  // the failed surface is destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return std::make_unique<CairoDocument>(surface, format);
}
