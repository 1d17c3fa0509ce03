// What the native-document and sketchbook benchmarks share: a 4000 x 3000 painted document's
// planes (paper, then strokes on transparent layers, with a little grain), the document made of
// them, and libpng's encoding of a plane, the baseline they are measured against.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "raster/Queue.h"

namespace paintedplanes {

constexpr short kWidth = 4000, kRows = 3000;
constexpr int kPlanes = 4;

// Paper, or a layer's strokes (transparent between them), with a little grain.
inline std::uint32_t Painted(int seed, long x, long y, std::mt19937& random) {
  double r = 242, g = 238, b = 228, cover = seed == 0 ? 1.0 : 0.0;
  for (int s = 0; s < 6; ++s) {
    double const centre =
        400 + 500 * s + 60 * seed + 180 * std::sin((y + 170 * s + 90 * seed) / (260.0 + 40 * s));
    double const d = std::abs(x - centre);
    if (d < 120) {
      double const a = 0.8 * (1 - d / 120);
      r += a * ((s * 73 + seed * 40) % 256 - r);
      g += a * ((s * 151 + 40 + seed * 20) % 256 - g);
      b += a * ((s * 199 + 90) % 256 - b);
      cover = std::max(cover, a / 0.8);
    }
  }
  int const grain = int(random() % 5) - 2;
  auto const c = [grain](double v) { return std::uint32_t(std::min(255.0, std::max(0.0, v + grain))); };
  std::uint32_t const transparency = 255 - std::uint32_t(255 * cover);
  return (seed == 0 ? 0 : transparency << 24) | c(r) << 16 | c(g) << 8 | c(b);
}

// A document of the painted planes (the paper, then a layer for each other plane); `planes`
// receives the values as PNG rows see them.
inline canvas* MakePaintedDocument(std::vector<std::vector<std::uint32_t>>& planes, unsigned seed) {
  canvas* doc = make_picture(kRows, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
  if (!doc) std::abort();
  planes.assign(kPlanes, std::vector<std::uint32_t>(std::size_t(kWidth) * kRows));
  std::mt19937 random(seed);
  for (int p = 0; p < kPlanes; ++p) {
    picture* target = doc;
    if (p > 0) {
      layer* l = make_picture_scrap(kRows, kWidth, 0xFF000000u);
      if (!l) std::abort();
      l->bounds = {0, 0, kRows, kWidth};
      l->opacity = 65535;
      l->depth = 1;
      insqueue(doc->members.prev, l);
      target = l;
    }
    for (long y = 0; y < kRows; ++y) {
      std::uint32_t* row = planes[std::size_t(p)].data() + y * kWidth;
      for (long x = 0; x < kWidth; ++x) row[x] = Painted(p, x, y, random);
      target->plane(kColourPlane)->pb_put(int(y), 0, kWidth, row);
    }
  }
  return doc;
}

// Writes a plane as an RGBA image through `png`, whose output is set already.
inline void WritePlane(png_structp png, png_infop info, std::vector<std::uint32_t> const& plane) {
  png_set_IHDR(png, info, kWidth, kRows, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> rgba(std::size_t(kWidth) * 4);
  for (long y = 0; y < kRows; ++y) {
    std::uint32_t const* row = plane.data() + y * kWidth;
    for (long x = 0; x < kWidth; ++x) {
      std::uint32_t const p = row[x];
      rgba[std::size_t(4 * x)] = std::uint8_t(p >> 16);
      rgba[std::size_t(4 * x + 1)] = std::uint8_t(p >> 8);
      rgba[std::size_t(4 * x + 2)] = std::uint8_t(p);
      rgba[std::size_t(4 * x + 3)] = std::uint8_t(255 - (p >> 24));
    }
    png_write_row(png, rgba.data());
  }
  png_write_end(png, nullptr);
}

inline void WritePngBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

inline std::vector<std::uint8_t> EncodePng(std::vector<std::uint32_t> const& plane) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, WritePngBytes, nullptr);
  WritePlane(png, info, plane);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace paintedplanes
