/*
 * Displaces a layer's pixels along the slope of a height map. Work reads the map row by row and
 * samples the layer at the displaced places; a current and a previous row are enough for the
 * slope. Both passes first measure the average gradient unless one is given, then turn it and the
 * amount into one 16.16 scale. The plain pass writes back as it goes, while the softened one blurs
 * the whole map first and collects its result in a temporary plane.
 */
#include "builtins/glass/GlassRefraction.h"

#include <algorithm>
#include <cmath>

#include "picture/model/Picture.h"
#include "plugins/ArtMaterialSuite.h"
#include "plugins/BlockSuite.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PictureSuite.h"

namespace GlassDistortion {

namespace {

// Used only between AllocateTempLayer and DisposeTempLayer in the softened pass.
constexpr PictureLayerType kTemporaryPlane = PictureLayerType(3);
constexpr PictureLayerType kCanvasBeneath = PictureLayerType(5);

// The weights add up to 100, so white stays 255; pure green gives 150. The top byte plays no part.
int luminance(uint32_t p) {
  return (int(p >> 16 & 0xFF) * 30 + int(p >> 8 & 0xFF) * 59 + int(p & 0xFF) * 11) / 100;
}

// What one refraction works with: the layer, its picture and size, and the row buffers.
struct Work {
  builtin::FrameSuites const& s;
  void* layer;
  picture* pict = nullptr;
  int width = 0, height = 0;
  Rect global{0, 0, 0, 0};
  std::vector<uint32_t> line1, line2, clone;
  std::vector<uint8_t> paper;
  std::vector<uint16_t> current, previous;

  Work(builtin::FrameSuites const& suites, void* l) : s(suites), layer(l) {}

  // Must succeed before other methods are used: it finds the picture and sizes the buffers. Rows
  // get one entry more than the width because the slope at the last pixel looks at its right
  // neighbour.
  bool start(Refraction const& r) {
    if (s.picture->GetFloaterResultPicture(layer, &pict) != 0 || !pict) return false;
    Rect rect{0, 0, 0, 0};
    if (s.floater->GetSize(layer, &rect) != 0) return false;
    width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;
    s.floater->GetGlobalRect(layer, &global);
    size_t const n = size_t(width) + 1;
    // Only the chosen source's buffer is given room, so compute_delbuf must get the same source as
    // start.
    if (r.source == 1) paper.assign(n, 0);
    if (r.source == 4) clone.assign(n, 0);
    line1.assign(n, 0), line2.assign(n, 0), current.assign(n, 0), previous.assign(n, 0);
    return true;
  }

  // Row r of the layer from `column`: count pixels, the last repeated when they would run past it.
  void read_layer_row(int row, int column, int count) {
    // Made for one pixel past the edge: width 100, column 0 and count 101 read 100 pixels and
    // repeat the last.
    int const inside = column + count > width ? count - 1 : count;
    if (inside > 0)
      s.picture->GetPictureRow(pict, kColourPlane, short(row), short(column), short(inside), line1.data());
    if (inside < count && inside > 0) line1[size_t(inside)] = line1[size_t(inside - 1)];
  }

  // One row of the height map from the source.
  void compute_delbuf(int row, int column, int count, Refraction const& r, uint16_t* out) {
    // The row before the first, -1, becomes row 0, so the top row has no vertical slope.
    int const rr = std::clamp(row, 0, height);
    // Needed for every source, not just luminance: gl_line later takes the top bytes it keeps from
    // line1.
    read_layer_row(rr, column, count);
    switch (r.source) {
      case 1: {
        AM1Data request{{short(rr), short(column), short(rr + 1), short(column + count)}, paper.data()};
        if (s.art) s.art->kdwGetPaper(&request);
        // Paper runs the other way from the other sources: its value is turned over unless invert
        // is set.
        for (int i = 0; i < count; ++i)
          out[i] = uint16_t(r.invert ? paper[size_t(i)] : 255 - paper[size_t(i)]);
        break;
      }
      case 2:
        s.picture->GetPictureRow(pict, kCanvasBeneath, short(rr), short(column), short(count), line2.data());
        for (int i = 0; i < count; ++i) {
          int const t = int(line2[size_t(i)] >> 24);
          out[i] = uint16_t(r.invert ? 255 - t : t);
        }
        break;
      case 3:
        for (int i = 0; i < count; ++i) {
          int const l = luminance(line1[size_t(i)]);
          out[i] = uint16_t(r.invert ? 255 - l : l);
        }
        break;
      case 4: {
        // The clone source is asked in global coordinates, the paper above in the layer's own.
        AM4Data request{{short(global.top + rr), short(global.left + column), short(global.top + rr + 1),
                         short(global.left + column + count)},
                        clone.data()};
        // Without a clone source the row stays as it was.
        if (!s.art || s.art->kdwGetCloneLum(&request) != 0) break;
        for (int i = 0; i < count; ++i) {
          int const l = luminance(clone[size_t(i)]);
          out[i] = uint16_t(r.invert ? 255 - l : l);
        }
        break;
      }
      default:
        break;
    }
  }

  // Refracts one row into line1, whose top bytes stay.
  void gl_line(int y, const uint16_t* a, const uint16_t* b, int32_t scale, int n) {
    int64_t x = 0;
    int64_t const yy = int64_t(y) << 16;
    for (int i = 0; i < width; ++i, x += 65536) {
      // The horizontal slope is this height less its right neighbour's, the vertical one the
      // previous row's less this one's. A difference of 6 at scale 32768 gives 196608, a shift of
      // 3 pixels.
      int64_t const dx = int64_t(int16_t(a[i] - a[i + 1])) * scale;
      int64_t const dy = int64_t(int16_t(b[i] - a[i])) * scale;
      uint32_t colour = 0;
      // Adding 32768 before the shift rounds a 16.16 position to the nearest pixel.
      auto sample = [&](int64_t px, int64_t py) {
        uint32_t p = 0;
        s.picture->GetPicturePixel(pict, kColourPlane, &p, short((px + 32768) >> 16),
                                   short((py + 32768) >> 16));
        return p;
      };
      if (n <= 1) {
        colour = sample(x + dx, yy + dy) & 0x00FFFFFF;
      } else {
        uint32_t red = 0, green = 0, blue = 0;
        // The samples lie at one, two, up to n times the displacement, so more samples reach
        // further as well as blur more.
        for (int k = 1; k <= n; ++k) {
          uint32_t const p = sample(x + k * dx, yy + k * dy);
          red += p >> 16 & 0xFF, green += p >> 8 & 0xFF, blue += p & 0xFF;
        }
        // Half the divisor makes each channel's mean round to nearest instead of down.
        uint32_t const h = uint32_t(n) / 2;
        colour = (red + h) / uint32_t(n) << 16 | (green + h) / uint32_t(n) << 8 | (blue + h) / uint32_t(n);
      }
      line1[size_t(i)] = (line1[size_t(i)] & 0xFF000000u) | colour;
    }
  }
};

}  // namespace

// Sums the gradient lengths of one row, with `a` the current row and `b` the previous. `a` needs
// count + 1 entries. Heights 10 and 7 side by side with 14 above give 3 and 4, so a length of 5.
float gl_account_line(const uint16_t* a, const uint16_t* b, int count) {
  float sum = 0;
  for (int i = 0; i < count; ++i) {
    float const dx = float(int16_t(a[i] - a[i + 1])), dy = float(int16_t(b[i] - a[i]));
    sum += std::sqrt(dx * dx + dy * dy);
  }
  return sum;
}

// Amount squared over average, in 16.16. Amount 1.5 with average 4.5 gives 0.5, stored as 32768.
// An average of 0 leaves out the division, and the amount's sign is lost in the square.
int32_t refraction_scale(float amount, float average) {
  double const a2 = double(amount) * double(amount);
  return int32_t(std::trunc((average != 0 ? a2 / double(average) : a2) * 65536 + 0.5));
}

// A running mean over w values. Ends where the window doesn't fit are not written, so the caller
// pads the line.
void soften_1d(const int32_t* source, int32_t* destination, int length, int w) {
  if (w <= 0 || length < w) return;
  int64_t sum = 0;
  for (int i = 0; i < w; ++i) sum += source[i];
  for (int out = w / 2; out <= length - w / 2 - 1; ++out) {
    destination[out] = int32_t(sum / w);
    // The value entering the window: with w 3 at out 1, source[3] comes in and source[0] leaves.
    // At the last position nothing is left to enter.
    int const next = out - w / 2 + w;
    if (next < length) sum += source[next] - source[out - w / 2];
  }
}

// Blurs the field in place, rows and then columns. The fraction of the radius is dropped, so below
// 1.0 the field stays as it is.
void soften_long(std::vector<int32_t>& field, int height, int width, int32_t radius) {
  int const r = radius >> 16;
  // Two passes of about 0.71 of the radius spread about as far as one of the full radius, but fall
  // off more smoothly. Radius 10 gives half 7, a box of 15, run twice; radius 2 gives one box of
  // 5.
  int const half = r > 2 ? r * 71 / 100 : r;
  int const passes = r > 2 ? 2 : 1;
  if (half <= 0 || width <= 0 || height <= 0) return;
  int const box = 2 * half + 1;
  std::vector<int32_t> in, out;
  // One box mean along a line of `n` values, the edge values standing beyond its ends.
  auto blur = [&](auto get, auto put, int n) {
    // The line is copied with `half` extra values at each end, so writing back into the field
    // can't disturb the values being averaged.
    in.assign(size_t(n + 2 * half), 0);
    out.assign(in.size(), 0);
    for (int i = 0; i < n + 2 * half; ++i) in[size_t(i)] = get(std::clamp(i - half, 0, n - 1));
    soften_1d(in.data(), out.data(), n + 2 * half, box);
    for (int i = 0; i < n; ++i) put(i, out[size_t(i + half)]);
  };
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y)
      blur([&](int x) { return field[size_t(y) * size_t(width) + size_t(x)]; },
           [&](int x, int32_t v) { field[size_t(y) * size_t(width) + size_t(x)] = v; }, width);
    for (int x = 0; x < width; ++x)
      blur([&](int y) { return field[size_t(y) * size_t(width) + size_t(x)]; },
           [&](int y, int32_t v) { field[size_t(y) * size_t(width) + size_t(x)] = v; }, height);
  }
}

// Answers the average gradient used, or 0 when the layer can't be had.
float apply_glass_distortion(builtin::FrameState const& state, void* layer, Refraction const& r) {
  Work w(state.suites, layer);
  if (!w.start(r)) return 0;
  int const n = w.width + 1;
  float m = r.average;
  // Nothing is written in this measuring run, so the second run starts from the same pixels.
  if (m == 0) {
    double sum = 0;
    w.compute_delbuf(-1, 0, n, r, w.previous.data());
    for (int row = 0; row < w.height; ++row) {
      w.compute_delbuf(row, 0, n, r, w.current.data());
      if (row > 0) sum += gl_account_line(w.current.data(), w.previous.data(), w.width);
      std::swap(w.current, w.previous);
    }
    m = float(sum / (double(w.height) * w.width));
  }
  int32_t const scale = refraction_scale(r.amount, m);
  // The measuring run left other rows in the buffers, so the previous row is loaded again.
  w.compute_delbuf(0, 0, n, r, w.previous.data());
  for (int row = 0; row < w.height; ++row) {
    // This row's heights are read before it is refracted, and the previous heights were kept from
    // before theirs was, so the slopes come from the original image.
    w.compute_delbuf(row, 0, n, r, w.current.data());
    w.gl_line(row, w.current.data(), w.previous.data(), scale, r.samples);
    // Written at once: samples above this row read rows already refracted.
    state.suites.picture->PutPictureRow(w.pict, kColourPlane, short(row), 0, short(w.width), w.line1.data());
    // Swapping makes this row the previous one without copying.
    std::swap(w.current, w.previous);
  }
  return m;
}

float apply_glass_distortion_soften(builtin::FrameState const& state, void* layer, Refraction const& r) {
  Work w(state.suites, layer);
  if (!w.start(r)) return 0;
  builtin::FrameSuites const& s = state.suites;
  // Failure here leaves the layer with the plain composite that updateFloater put in.
  if (s.picture->AllocateTempLayer(w.pict, false) != 0) return 0;
  int const width = w.width, height = w.height;
  std::vector<int32_t> field(size_t(width) * size_t(height));
  for (int row = 0; row < height; ++row) {
    // Just the width is asked for; load_delbuf adds the entry past the edge after the blur.
    w.compute_delbuf(row, 0, width, r, w.current.data());
    for (int x = 0; x < width; ++x)
      field[size_t(row) * size_t(width) + size_t(x)] = int32_t(w.current[size_t(x)]) * 64;
  }
  soften_long(field, height, width, r.soften);
  // One row of the field, the last value repeated past the edge, with the layer's row in line1.
  auto load_delbuf = [&](int row, uint16_t* out) {
    int const rr = std::max(row, 0);
    for (int x = 0; x < width; ++x) out[x] = uint16_t(field[size_t(rr) * size_t(width) + size_t(x)]);
    // Repeating the last value gives the rightmost pixel no horizontal slope.
    out[width] = out[width - 1];
    w.read_layer_row(rr, 0, width + 1);
  };
  float m = r.average;
  if (m == 0) {
    float sum = 0;
    load_delbuf(-1, w.previous.data());
    for (int row = 0; row < height; ++row) {
      load_delbuf(row, w.current.data());
      sum += gl_account_line(w.current.data(), w.previous.data(), width);
      std::swap(w.current, w.previous);
    }
    m = sum / (float(height) * float(width));
    if (m == 0) m = 1e-10f;
  }
  int32_t const scale = refraction_scale(r.amount, m);
  load_delbuf(0, w.previous.data());
  for (int row = 0; row < height; ++row) {
    load_delbuf(row, w.current.data());
    w.gl_line(row, w.current.data(), w.previous.data(), scale, r.samples);
    // Into the temporary plane: every sample reads the layer as it was.
    s.picture->PutPictureRow(w.pict, kTemporaryPlane, short(row), 0, short(width), w.line1.data());
    std::swap(w.current, w.previous);
  }
  // Copied back only when the last row is done, so no sample meets a refracted pixel.
  for (int row = 0; row < height; ++row) {
    s.picture->GetPictureRow(w.pict, kTemporaryPlane, short(row), 0, short(width), w.line1.data());
    s.picture->PutPictureRow(w.pict, kColourPlane, short(row), 0, short(width), w.line1.data());
  }
  // Paired with AllocateTempLayer; there is no return between the two.
  s.picture->DisposeTempLayer(w.pict);
  return m;
}

}  // namespace GlassDistortion
