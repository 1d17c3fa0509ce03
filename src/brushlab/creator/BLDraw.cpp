/*
 * Draws fills, one-pixel frames, labels and blocks of pixels into a window's content, in content
 * coordinates and limited to a clip region. The cairo-based functions build a ClippedContext for
 * each call, which moves the origin and sets the clip; bl_draw_pixels writes to the surface itself
 * and does both by hand. A null window or an empty region draws nothing.
 */
#include "brushlab/creator/BLDraw.h"

#include <algorithm>

#include "palettes/WindowObjects.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

const platform::FontSpec kLabelFont{11.0};

// A cairo context on the window's surface, origin at the content's top left, clipped.
struct ClippedContext {
  ClippedContext(platform::Window& w, BLRegion const& clip) : ctx(w.surface()) {
    const platform::Point o = platform::contentOrigin(w);
    cairo_translate(ctx, o.x, o.y);
    // The pieces go into one path before the single cairo_clip: clipping piece by piece would
    // leave only their intersection.
    for (Rect const& r : clip.pieces())
      cairo_rectangle(ctx, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(ctx);
  }
  platform::CairoContext ctx;
};

}  // namespace

void bl_fill(platform::Window* window, BLRegion const& clip, uint32_t argb) {
  if (!window || clip.empty()) return;
  ClippedContext c(*window, clip);
  platform::setSourceArgb(c.ctx, argb);
  cairo_paint(c.ctx);
}

void bl_frame(platform::Window* window, BLRegion const& clip, Rect const& r, uint32_t argb) {
  if (!window || clip.empty()) return;
  ClippedContext c(*window, clip);
  platform::setSourceArgb(c.ctx, argb);
  cairo_set_line_width(c.ctx, 1);
  // Half a pixel inwards puts the line on pixel centres: left 10 and right 20 stroke from 10.5 to
  // 19.5 and fill exactly columns 10 and 19.
  cairo_rectangle(c.ctx, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
  cairo_stroke(c.ctx);
}

void bl_draw_label(platform::Window* window, BLRegion const& clip, Rect const& r, std::string const& text,
                   uint32_t argb) {
  if (!window || clip.empty() || text.empty()) return;
  ClippedContext c(*window, clip);
  platform::drawText(c.ctx, text, r.left, r.bottom - 2, kLabelFont, argb);
}

void bl_draw_pixels(platform::Window* window, BLRegion const& clip, Rect const& at, uint32_t const* pixels,
                    int stride, uint32_t const* mask) {
  if (!window || clip.empty() || !pixels) return;
  const int w = at.right - at.left, h = at.bottom - at.top;
  if (w <= 0 || h <= 0) return;
  platform::Surface& s = window->surface();
  const platform::Point o = platform::contentOrigin(*window);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = o.x + at.left + x, sy = o.y + at.top + y;
      if (sx < 0 || sy < 0 || sx >= s.width() || sy >= s.height()) continue;
      if (!clip.contains(short(at.top + y), short(at.left + x))) continue;
      // The source advances by `stride`, the mask by the width of `at`, so a mask has to be packed
      // without row padding.
      const uint32_t src = pixels[y * stride + x];
      const uint32_t keep = mask ? (mask[y * w + x] & 0xFF) : 0;  // 255: what lies beneath stays
      const uint32_t dst = s.pixel(sx, sy);
      // Blends one channel with rounding: source 200 over 100 with keep 128 gives (200 × 127 + 100
      // × 128 + 127) / 255 = 150. Keep 0 gives the source exactly, keep 255 what lay beneath.
      auto mix = [&](int shift) {
        const uint32_t a = (src >> shift) & 0xFF, b = (dst >> shift) & 0xFF;
        return ((a * (255 - keep) + b * keep + 127) / 255) << shift;
      };
      s.setPixel(sx, sy, 0xFF000000u | mix(16) | mix(8) | mix(0));
    }
  s.markDirty();
}

double bl_label_width(std::string const& text) { return platform::textWidth(text, kLabelFont); }

void bl_set_arrow_cursor() {
  if (auto set = window_object_hooks().set_cursor) set(-1);
}
