/*
 * Paints a view by way of an off-screen picture and copies the result to the window. updateSelf
 * renders the bounds of the clip region, lets the subclass fill the picture in drawToPixmap, and
 * then calls postPixmapDraw for direct drawing. fillPicture and drawInPicture let subclasses keep
 * to window coordinates while they draw into that picture.
 */
#include "brushlab/creator/BLPixmapRenderer.h"

#include <algorithm>

#include "picture/pixels/PicBuffers.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

// The picture's pixels as an opaque cairo image: the transparency byte is not looked at.
cairo_surface_t* picture_surface(char** picture) {
  // The surface only borrows the picture's pixels, in packed rows of w * 4 bytes, so it has to be
  // destroyed before the picture is disposed of.
  const Rect b = pic_bounds(picture);
  const int w = b.right - b.left, h = b.bottom - b.top;
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pic_pixels(picture)),
                                             CAIRO_FORMAT_RGB24, w, h, w * 4);
}

void copy_to_window(platform::Window& window, BLRegion const& clip, char** picture, Rect const& at) {
  cairo_surface_t* image = picture_surface(picture);
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    platform::CairoContext ctx(window.surface());
    const platform::Point o = platform::contentOrigin(window);
    cairo_translate(ctx, o.x, o.y);
    // Only the parts of the clip inside `at` enter the path. If there are none, cairo_clip gets an
    // empty path and nothing is painted.
    for (Rect const& r : clip.pieces()) {
      const Rect s = bl_rect_intersection(r, at);
      if (!bl_rect_empty(s)) cairo_rectangle(ctx, s.left, s.top, s.right - s.left, s.bottom - s.top);
    }
    cairo_clip(ctx);
    cairo_set_operator(ctx, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(ctx, image, at.left, at.top);
    cairo_paint(ctx);
  }
  cairo_surface_destroy(image);
  window.surface().markDirty();
}

}  // namespace

void BLPixmapRenderer::updateSelf() {
  const Rect bounds = drawClip().bounds();
  if (bl_rect_empty(bounds)) return;
  render(bounds);
  postPixmapDraw(bounds);
}

void BLPixmapRenderer::render(Rect const& rect) {
  if (bl_rect_empty(rect)) return;
  platform::Window* window = getWindow();
  if (!window) return;
  char** picture = quick_make_new_pic(short(rect.bottom - rect.top), short(rect.right - rect.left));
  if (!picture) {
    // Not even one row to be had: that band stays unpainted.
    if (rect.bottom - rect.top <= 1) return;
    // Rows 0 to 100 become 0 to 50 and 50 to 100. Each band gets its own drawToPixmap call, so a
    // subclass must draw by the rectangle it is given and not expect the whole update at once.
    const short mid = short((rect.top + rect.bottom) / 2);
    render(Rect{rect.top, rect.left, mid, rect.right});
    render(Rect{mid, rect.left, rect.bottom, rect.right});
    return;
  }
  drawToPixmap(picture, rect);
  copy_to_window(*window, drawClip(), picture, rect);
  dispose_quick_pic();
}

void BLPixmapRenderer::fillPicture(char** picture, Rect const& area, Rect const& r, uint32_t rgb) {
  if (!picture) return;
  Rect s = bl_rect_intersection(r, area);
  if (bl_rect_empty(s)) return;
  // From window to picture coordinates: with `area` at top 100, left 50, a rectangle from 90, 60
  // to 120, 80 is cut to top 100 and becomes 0, 10 to 20, 30.
  s = Rect{short(s.top - area.top), short(s.left - area.left), short(s.bottom - area.top),
           short(s.right - area.left)};
  fill_pic_rect(picture, &s, rgb & 0x00FFFFFFu);
}

void BLPixmapRenderer::drawInPicture(char** picture, Rect const& area,
                                     std::function<void(cairo_t*)> const& draw) {
  if (!picture) return;
  cairo_surface_t* image = picture_surface(picture);
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cr = cairo_create(image);
    cairo_translate(cr, -area.left, -area.top);
    draw(cr);
    cairo_destroy(cr);
    // Cairo has to finish its pending drawing before the pixels are changed directly below.
    cairo_surface_flush(image);
  }
  cairo_surface_destroy(image);
  // Cairo writes 0xFF in the top byte of what it paints; ours means opaque by 0.
  const Rect b = pic_bounds(picture);
  uint32_t* p = pic_pixels(picture);
  std::for_each(p, p + long(b.bottom - b.top) * (b.right - b.left), [](uint32_t& v) { v &= 0x00FFFFFFu; });
}
