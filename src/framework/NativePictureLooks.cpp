// The three looks of interface pictures, as pixel filters of our own: disabled (greyed and
// faded) and the two glows (a soft halo in the theme's highlight colour behind the picture).

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/NativePicture.h"
#include "framework/PictureDecoding.h"

namespace Vonti::Tessary::Framework {

namespace {

constexpr unsigned long kPlainHighlight = 0x3875D7;  // without a theme to ask

struct Pixels {
  const std::uint32_t* row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
  }
  const unsigned char* data;
  int stride;
};

Pixels pixelsOf(cairo_surface_t* image) {
  cairo_surface_flush(image);
  return {cairo_image_surface_get_data(image), cairo_image_surface_get_stride(image)};
}

// One pass of a box blur of `radius` over a plane of w x h values, along x then y.
void boxBlur(std::vector<float>& plane, int w, int h, int radius) {
  std::vector<float> line;
  auto pass = [&](int count, int length, auto at) {
    line.resize(std::size_t(length));
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < length; ++j) line[std::size_t(j)] = at(i, j);
      float sum = 0;
      for (int j = -radius; j <= radius; ++j) sum += (j >= 0 && j < length) ? line[std::size_t(j)] : 0.0f;
      for (int j = 0; j < length; ++j) {
        at(i, j) = sum / float(2 * radius + 1);
        const int out = j - radius, in = j + radius + 1;
        if (out >= 0) sum -= line[std::size_t(out)];
        if (in < length) sum += line[std::size_t(in)];
      }
    }
  };
  pass(h, w, [&](int y, int x) -> float& { return plane[std::size_t(y) * std::size_t(w) + std::size_t(x)]; });
  pass(w, h, [&](int x, int y) -> float& { return plane[std::size_t(y) * std::size_t(w) + std::size_t(x)]; });
}

// The picture over a halo made from its own coverage, blurred twice and brightened by `strength`.
NativePicture* glow(const NativePicture& source, int radius, float strength) {
  if (!source.Valid()) return new NativePicture;
  const int w = source.getWidth(), h = source.getHeight();
  const Pixels in = pixelsOf(source.GetPicture());
  std::vector<float> halo(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      halo[std::size_t(y) * std::size_t(w) + std::size_t(x)] = float(in.row(y)[x] >> 24) / 255.0f;
  boxBlur(halo, w, h, radius);
  boxBlur(halo, w, h, radius);
  const NativePictureHooks& hooks = native_picture_hooks();
  const unsigned long colour = hooks.highlight_colour ? hooks.highlight_colour() : kPlainHighlight;
  const float red = float((colour >> 16) & 0xFF), green = float((colour >> 8) & 0xFF),
              blue = float(colour & 0xFF);
  cairo_surface_t* image = makeImage(w, h, [&](int y, std::uint32_t* out) {
    for (int x = 0; x < w; ++x) {
      const float a = std::min(1.0f, halo[std::size_t(y) * std::size_t(w) + std::size_t(x)] * strength);
      // Premultiplied halo colour, then the picture over it.
      const std::uint32_t p = in.row(y)[x];
      const float keep = 1.0f - float(p >> 24) / 255.0f;
      auto channel = [&](float halo_channel, int shift) {
        return std::uint32_t(float((p >> shift) & 0xFF) + halo_channel * a * keep + 0.5f) << shift;
      };
      const std::uint32_t alpha = std::uint32_t(float(p >> 24) + 255.0f * a * keep + 0.5f);
      out[x] =
          std::min<std::uint32_t>(alpha, 255) << 24 | channel(red, 16) | channel(green, 8) | channel(blue, 0);
    }
  });
  NativePicture* result = new NativePicture(image);
  if (image) cairo_surface_destroy(image);
  return result;
}

}  // namespace

NativePicture* NativePicture::getDisabled(float alpha) const {
  if (!Valid()) return new NativePicture;
  const float fade = std::clamp(alpha, 0.0f, 1.0f);
  const int w = getWidth(), h = getHeight();
  const Pixels in = pixelsOf(image);
  cairo_surface_t* result = makeImage(w, h, [&](int y, std::uint32_t* out) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = in.row(y)[x];
      // Luma of the premultiplied colour stays premultiplied; both fade together.
      const float grey =
          0.299f * float((p >> 16) & 0xFF) + 0.587f * float((p >> 8) & 0xFF) + 0.114f * float(p & 0xFF);
      const std::uint32_t g = std::uint32_t(grey * fade + 0.5f),
                          a = std::uint32_t(float(p >> 24) * fade + 0.5f);
      out[x] = a << 24 | g << 16 | g << 8 | g;
    }
  });
  NativePicture* picture = new NativePicture(result);
  if (result) cairo_surface_destroy(result);
  return picture;
}

NativePicture* NativePicture::getSelectedGlow() const { return glow(*this, 3, 2.5f); }
NativePicture* NativePicture::getHoverGlow() const { return glow(*this, 2, 1.5f); }

}  // namespace Vonti::Tessary::Framework
