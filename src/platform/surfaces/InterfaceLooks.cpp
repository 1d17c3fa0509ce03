/*
 * Computes the altered looks of interface pictures, the shades of a gradient derived from one
 * colour, and surfaces made from raw pixel rows. ApplyLook picks a look by name and builds a new
 * surface, leaving the source as it was; the looks work on premultiplied ARGB pixels and keep each
 * colour within its alpha. For gradients the colour goes to hue, saturation and brightness, is
 * shifted there into a dark and a light shade, and comes back as RGB for cairo. The two functions
 * outside the namespace are thin entry points to this work.
 */
#include "platform/surfaces/InterfaceLooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/PlatformLog.h"
#include "platform/windows/Window.h"

namespace platform {

namespace {

using Pixel = std::uint32_t;

std::uint8_t A(Pixel p) { return std::uint8_t(p >> 24); }
std::uint8_t R(Pixel p) { return std::uint8_t(p >> 16); }
std::uint8_t G(Pixel p) { return std::uint8_t(p >> 8); }
std::uint8_t B(Pixel p) { return std::uint8_t(p); }
// Clamps each channel to 0 to 255 first, so that a value out of range cannot spill into the
// neighbouring bits.
Pixel Argb(int a, int r, int g, int b) {
  const auto c = [](int v) { return Pixel(std::clamp(v, 0, 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}
int Scale(int v, float by) { return int(std::lround(float(v) * by)); }

// Grey by luminance, then the whole pixel weighed by alpha: a picture that is there but not usable.
Pixel Disabled(Pixel p, float alpha) {
  // The weights add up to 256 and 128 rounds, so white stays 255. Scaling grey and alpha by the
  // same factor afterwards keeps the pixel premultiplied.
  const int grey = (R(p) * 77 + G(p) * 150 + B(p) * 29 + 128) >> 8;
  return Argb(Scale(A(p), alpha), Scale(grey, alpha), Scale(grey, alpha), Scale(grey, alpha));
}

// A quarter of the way to white, within the pixel's own coverage (premultiplied).
Pixel Hover(Pixel p) {
  // Premultiplied white has every channel equal to alpha, so that is the target: with alpha 200, a
  // channel of 100 becomes 125. An opaque pixel moves towards 255, a fully transparent one stays
  // empty.
  const auto up = [&](int c) { return c + (A(p) - c) / 4; };
  return Argb(A(p), up(R(p)), up(G(p)), up(B(p)));
}

// The picture over a soft light halo of its own outline.
std::unique_ptr<Surface> Glow(const Surface& source) {
  constexpr int kRadius = 3;
  constexpr float kHalo = 0.75f;
  auto out = std::make_unique<Surface>(source.width(), source.height());
  const int w = source.width(), h = source.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Averages alpha over a 7x7 square. Places beyond the edge add nothing to the sum but still
      // count, so the halo fades there: inside an opaque picture the average is 255 and the halo
      // 191, at its corner 16 of 49 places give 83 and 62.
      int sum = 0, count = 0;
      for (int dy = -kRadius; dy <= kRadius; ++dy)
        for (int dx = -kRadius; dx <= kRadius; ++dx, ++count)
          if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) sum += A(source.pixel(x + dx, y + dy));
      const int halo = Scale(sum / count, kHalo);  // white, premultiplied: all four the same
      const Pixel s = source.pixel(x, y);
      // Lays the picture over the halo: an opaque pixel hides it fully, a transparent one shows it
      // unchanged.
      const auto over = [&](int c, int under) { return c + under * (255 - A(s)) / 255; };
      out->row(y)[x] = Argb(over(A(s), halo), over(R(s), halo), over(G(s), halo), over(B(s), halo));
    }
  }
  out->markDirty();
  return out;
}

std::unique_ptr<Surface> MapPixels(const Surface& source, Pixel (*look)(Pixel, float), float alpha) {
  auto out = std::make_unique<Surface>(source.width(), source.height());
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) out->row(y)[x] = look(source.pixel(x, y), alpha);
  out->markDirty();
  return out;
}

}  // namespace

Hsb RgbToHsb(float r, float g, float b, float a) {
  const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), range = hi - lo;
  Hsb c;
  c.v = hi;
  c.s = hi > 0 ? range / hi : 0;
  c.a = a;
  // A grey has no hue to compute, and returning here also avoids dividing by a zero range.
  if (range <= 0) return c;
  // Each branch places the hue around its leading channel: red at 0, green at 2, blue at 4.
  // Dividing by 6 brings it to a fraction of the circle, and a negative one wraps: (1, 0, 0.5)
  // gives -0.083, which becomes 0.917.
  float h = hi == r ? (g - b) / range : hi == g ? 2 + (b - r) / range : 4 + (r - g) / range;
  h /= 6;
  c.h = h < 0 ? h + 1 : h;
  return c;
}

void HsbToRgb(const Hsb& c, float rgba[4]) {
  // Hue 1 is the same red as hue 0. The whole part of six times the hue picks the table row and
  // the rest blends within it: hue 0.5 at full saturation and brightness gives sector 3 and (0, 1,
  // 1).
  const float h = (c.h >= 1 ? 0 : c.h) * 6;
  const int sector = int(h);
  const float f = h - float(sector), p = c.v * (1 - c.s), q = c.v * (1 - c.s * f),
              t = c.v * (1 - c.s * (1 - f));
  const float table[6][3] = {{c.v, t, p}, {q, c.v, p}, {p, c.v, t}, {p, q, c.v}, {t, p, c.v}, {c.v, p, q}};
  rgba[0] = table[sector % 6][0], rgba[1] = table[sector % 6][1], rgba[2] = table[sector % 6][2];
  rgba[3] = c.a;
}

GradientShades GradientShadesFor(float r, float g, float b) {
  const Hsb c = RgbToHsb(r, g, b, 1);
  const Hsb light{c.h, std::max(c.s - 0.12f, 0.0f), std::min(c.v + 0.3f, 1.0f), c.a};
  // A nearly grey colour, with saturation up to 0.04, gets none at all, since raising it would
  // bring out a tint. Grey 0.5 thus gives a dark shade of 0.455 and a light one of 0.8.
  const Hsb dark{c.h, c.s > 0.04f ? std::min(c.s + 0.12f, 1.0f) : 0.0f, std::max(c.v - 0.045f, 0.0f), c.a};
  GradientShades shades{};
  HsbToRgb(dark, shades.dark);
  HsbToRgb(light, shades.light);
  return shades;
}

std::unique_ptr<Surface> ApplyLook(const char* name, float alpha, const Surface& source) {
  const std::string look = name ? name : "";
  if (source.empty()) return nullptr;
  // Only this look uses alpha; the other two ignore it.
  if (look == "Disabled") return MapPixels(source, Disabled, std::clamp(alpha, 0.0f, 1.0f));
  if (look == "HoverGlow")
    return MapPixels(
        source, [](Pixel p, float) { return Hover(p); }, 1);
  if (look == "SelectedGlow") return Glow(source);
  platform_log("Error running Quartz Composition '" + look + "': there is no such look");
  return nullptr;
}

Surface SurfaceFromPixels(const std::uint8_t* pixels, int width, int height, int rowBytes,
                          AlphaLayout layout) {
  // Rows may be longer than their pixels, as padding is skipped through rowBytes, but never
  // shorter. Input that fails the test gives an empty surface.
  if (!pixels || width < 1 || height < 1 || rowBytes < 4 * width) return {};
  Surface out(width, height);
  const bool first = layout == AlphaLayout::PremultipliedFirst || layout == AlphaLayout::First;
  const bool premultiplied =
      layout == AlphaLayout::PremultipliedFirst || layout == AlphaLayout::PremultipliedLast;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = pixels + std::ptrdiff_t(y) * rowBytes;
    for (int x = 0; x < width; ++x, in += 4) {
      // Alpha is the first or the last of the four bytes, with red, green and blue in that order
      // in the other three. Plain colours are multiplied by it with rounding: 200 at alpha 128
      // becomes 100.
      const int a = first ? in[0] : in[3];
      const std::uint8_t* rgb = first ? in + 1 : in;
      // Colour beyond coverage cannot be premultiplied: it is clamped to it.
      const auto c = [&](int v) { return premultiplied ? std::min(v, a) : (v * a + 127) / 255; };
      out.row(y)[x] = Argb(a, c(rgb[0]), c(rgb[1]), c(rgb[2]));
    }
  }
  out.markDirty();
  return out;
}

Surface WindowPicture(const Window& window) { return window.surface().clone(); }

}  // namespace platform

void DrawGradientInRect(cairo_t* cr, float r, float g, float b, const platform::Rect& rect) {
  const platform::GradientShades shades = platform::GradientShadesFor(r, g, b);
  // Runs from the dark shade at the rectangle's top edge to the light one at its bottom, in the
  // context's current coordinates.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, rect.y, 0, rect.y + rect.height);
  cairo_pattern_add_color_stop_rgba(gradient, 0, shades.dark[0], shades.dark[1], shades.dark[2],
                                    shades.dark[3]);
  cairo_pattern_add_color_stop_rgba(gradient, 1, shades.light[0], shades.light[1], shades.light[2],
                                    shades.light[3]);
  // Saving and restoring confines the clip and the source to this fill, so the caller's drawing
  // state survives.
  cairo_save(cr);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  cairo_set_source(cr, gradient);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(gradient);
}

std::unique_ptr<platform::Surface> ApplyQuartzComposition(const char* name, float alpha,
                                                          const platform::Surface& source) {
  return platform::ApplyLook(name, alpha, source);
}
