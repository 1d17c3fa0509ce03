#include "documents/thumbnails/Thumbnail.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <new>

#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"

namespace {

constexpr short kTileDivisors[] = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 24, 30, 40, 60, 80, 120, 240};
constexpr std::int32_t kFixedOne = 65536;

// The squares a hidden canvas shows under its layers.
std::uint32_t Checker(int x, int y) { return ((x / 8 + y / 8) & 1) ? 0xFFFFFFu : 0xCCCCCCu; }

// One composited row of the document; a hidden canvas gives the checkerboard under its layers.
void CompositeRow(canvas* doc, short v, std::uint32_t* out) {
  if (!doc->is_hidden()) {
    pb_get_composited(doc, v, 0, doc->width, out, false);
    return;
  }
  for (int h = 0; h < doc->width; ++h) out[h] = Checker(h, v);
  pb_get_composited_over(doc, v, 0, doc->width, out);
}

// Point sampling at the step f: every f-th pixel of every f-th row, each row composited once.
bool SampleRows(canvas* doc, const Rect& rect, ThumbnailMap& map, short f) {
  int const rows = (doc->height - 1) / f + 1;
  int const columns = (doc->width - 1) / f + 1;
  int offsetV = 0, offsetH = 0;
  if (rect.top == 0 && rect.left == 0) {
    offsetV = std::max(0, (rect.bottom - rect.top - doc->height / f) / 2);
    offsetH = std::max(0, (rect.right - rect.left - doc->width / f) / 2);
  }
  std::unique_ptr<std::uint32_t[]> row(new (std::nothrow) std::uint32_t[std::size_t(doc->width)]);
  if (!row) return false;
  int const bottom = std::min<int>(rect.bottom, map.height), right = std::min<int>(rect.right, map.width);
  composite_start();
  for (int sv = 0; sv < rows; ++sv) {
    int const y = rect.top + offsetV + sv;
    if (y < std::max<int>(rect.top, 0) || y >= bottom) continue;
    CompositeRow(doc, short(sv * f), row.get());
    std::uint32_t* out = map.pixels + std::size_t(y) * std::size_t(map.row_pixels);
    for (int sh = 0; sh < columns; ++sh) {
      int const x = rect.left + offsetH + sh;
      if (x >= std::max<int>(rect.left, 0) && x < right) out[x] = row[std::size_t(sh * f)] & 0x00FFFFFF;
    }
  }
  return true;
}

struct SurfaceCloser {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;

bool usable(cairo_surface_t* s) { return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }

// The document's composited pixels in an image of its own size.
Surface composite_image(canvas* doc) {
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, doc->width, doc->height));
  if (!usable(image.get())) return nullptr;
  cairo_surface_flush(image.get());
  unsigned char* data = cairo_image_surface_get_data(image.get());
  const int stride = cairo_image_surface_get_stride(image.get());
  composite_start();
  for (short v = 0; v < doc->height; ++v)
    CompositeRow(doc, v, reinterpret_cast<std::uint32_t*>(data + std::size_t(v) * stride));
  cairo_surface_mark_dirty(image.get());
  return image;
}

}  // namespace

bool draw_thumbnail(canvas* doc, const Rect& rect, ThumbnailMap& map, std::int32_t scale) {
  if (!doc || doc->width <= 0 || doc->height <= 0 || !map.pixels || map.width <= 0 || map.height <= 0 ||
      map.row_pixels < map.width || scale <= 0)
    return false;
  // A scale of one sample every f pixels is point sampled. The scale adjustBoundsByScale gives
  // is the thumbnail's side over the canvas's, cut to 16.16, so it lies a fraction below 1/f and
  // getTileFactor takes the next step: the step is the divisor whose 1/f cuts to this scale.
  for (short f : kTileDivisors)
    if (kFixedOne / f == scale) return SampleRows(doc, rect, map, f);
  Surface image = composite_image(doc);
  if (!image) return false;
  Surface target(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(map.pixels),
                                                     CAIRO_FORMAT_RGB24, map.width, map.height,
                                                     map.row_pixels * 4));
  if (!usable(target.get())) return false;
  Context cr(cairo_create(target.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  // Only the part of the rectangle the document covers is drawn; the rest keeps its pixels.
  const double factor = scale / 65536.0;
  const double right = std::min<double>(rect.right, rect.left + doc->width * factor);
  const double bottom = std::min<double>(rect.bottom, rect.top + doc->height * factor);
  if (right <= rect.left || bottom <= rect.top) return true;
  cairo_rectangle(cr.get(), rect.left, rect.top, right - rect.left, bottom - rect.top);
  cairo_clip(cr.get());
  cairo_translate(cr.get(), rect.left, rect.top);
  cairo_scale(cr.get(), factor, factor);
  cairo_set_source_surface(cr.get(), image.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
  cairo_paint(cr.get());
  cairo_surface_flush(target.get());
  return true;
}

short getTileFactor(std::int32_t scale) {
  if (scale >= kFixedOne) return 1;
  for (short d : kTileDivisors)
    if (std::int64_t(d) * scale >= kFixedOne) return d;
  return 240;
}

void adjustBoundsByScale(short& height, short& width, short& thumbHeight, short& thumbWidth,
                         std::int32_t& scale) {
  short const f = getTileFactor(scale);
  if (f > 1) {
    height = short((height + f - 1) / f * f);
    width = short((width + f - 1) / f * f);
  }
  thumbHeight = short((height - 1) / f + 1);
  thumbWidth = short((width - 1) / f + 1);
  scale = width >= height ? std::int32_t(std::int64_t(thumbWidth) * kFixedOne / width)
                          : std::int32_t(std::int64_t(thumbHeight) * kFixedOne / height);
}

void sample_tile(std::uint32_t const* tile, std::uint32_t* out, short f) {
  if (f < 1) return;
  for (int y = 0; y < kThumbnailTile; y += f)
    for (int x = 0; x < kThumbnailTile; x += f) *out++ = tile[y * kThumbnailTile + x];
}
