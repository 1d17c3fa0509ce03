/*
 * Lights a picture as a relief: rows of heights become slopes, slopes become normals, and a light
 * map shades each pixel by its normal. Run serves both routes. It takes heights from a callback
 * that reads the picture as it goes (apply_surface) or a plane blurred beforehand
 * (apply_surface_soften), measures the mean slope unless one is given, then shades from the top
 * row down. Settings and lights are single shared objects, and prepare_surface_lights must have
 * built the map before shading. A result of 0 means the run did not finish; otherwise it is the
 * mean slope used.
 */
#include "effects/surface/SurfaceTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/StrengthSources.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/tiles/PictureDatabase.h"

namespace effects {

namespace {

// Grain, the clone difference (read apart), the picture's and the clone source's luminance, then
// the masks; what cannot be used falls back to grain.
constexpr SourceMenu kSurfaceSources{
    {StrengthSource::Paper, StrengthSource::Image, StrengthSource::Image, StrengthSource::Clone}, 4, 1, 1};
constexpr int kBusyCursor = 4, kArrowCursor = -1;

}  // namespace

// One object for the whole program, made on the first call. emap_line takes the shading amounts
// straight from it and Run writes zscale back into it.
SurfaceSettings& surface_settings() {
  static SurfaceSettings settings;
  return settings;
}

void preset_direction(short d, float out[3]) {
  static constexpr float kPresets[8][3] = {{0, 4, 4},  {4, 4, 4},   {4, 0, 4},  {4, -4, 4},
                                           {0, -4, 4}, {-4, -4, 4}, {-4, 0, 4}, {-4, 4, 4}};
  // The clamp turns lightdir's -1 into preset 0 and anything above 7 into 7.
  const float* p = kPresets[std::clamp<short>(d, 0, 7)];
  out[0] = p[0], out[1] = p[1], out[2] = p[2];
}

CEmap& surface_lights() {
  static std::unique_ptr<CEmap> lights;
  if (!lights) {
    lights = std::make_unique<CEmap>();
    float d[3];
    preset_direction(7, d);
    // Preset 7 is (-4, 4, 4), of length sqrt(48) = 6.93, so the light's direction becomes about
    // (-0.577, 0.577, 0.577).
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    lights->nlights = 1;
    lights->lights[0] = illuminant{0, 4, 1.15f, d[0] / len, d[1] / len, d[2] / len, 1, 1, 1};
    // The surface's own amounts scale the highlight, so the map keeps all of it.
    lights->shine = 4096;
  }
  return *lights;
}

bool prepare_surface_lights() {
  CEmap& lights = surface_lights();
  // Run uses the map as it finds it, so this has to be called again after a change to the lights
  // and before the next shading.
  lights.init_lightvec();
  if (lights.compute_map()) return true;
  host_stop_alert(kAlertEffectOutOfMemory);
  return false;
}

// Clone sources 2 and 4 need a hook that reports a clone source, and a source above 5 needs a mask
// row. Anything below 1, and 5 itself, becomes 1, so the code after this call sees 1 to 4 or a
// mask number from 6 up.
short usable_surface_source(short source) {
  if (source == 2 || source == 4)
    return effects_hooks().has_clone_source && effects_hooks().has_clone_source() ? source : short(1);
  if (source < 1 || source == 5) return 1;
  if (source > 5 && !source_mask_row(kSurfaceSources, source)) return 1;
  return source;
}

void compute_delbuf(picture* pic, short row, short col, short count, short source, int32_t* heights,
                    bool inverted, uint32_t* pixels) {
  if (!pic || !pic->color_db.valid() || count <= 0) return;
  const short rows = pic->height, columns = pic->width;
  // The topmost row needs a row above it. Row -1 of a 100-row picture reads row 99 when wrapping
  // and row 0 otherwise, which makes the upward step at the edge zero.
  if (row < 0) row = pic->wrap_enabled ? short(rows - 1) : short(0);
  if (row >= rows) row = pic->wrap_enabled ? short(0) : short(rows - 1);
  // The entry right of the picture repeats its last column, or wraps to column 0.
  const bool past = col + count > columns;
  // One entry may lie past the right edge. With 100 columns, col 90 and count 11, ten pixels are
  // read and the eleventh is filled in below; it is the neighbour the last column steps to.
  const short read = past ? short(count - 1) : count;
  if (read > 0) pic->color_db->pb_get(row, col, read, pixels);
  if (past) {
    if (pic->wrap_enabled) pic->color_db->pb_get(row, 0, 1, pixels + read);
    else pixels[read] = read > 0 ? pixels[read - 1] : 0;
  }
  // A layer's rows and columns count from its own origin, which is added before the clone source
  // is asked; a document needs no shift.
  const short dv = pic->is_document ? 0 : pic->origin_v, dh = pic->is_document ? 0 : pic->origin_h;
  if (source == 2) {
    std::vector<uint32_t> clone(size_t(count), 0);
    if (effects_hooks().clone_get)
      effects_hooks().clone_get(short(row + dv), short(col + dh), count, clone.data());
    for (short i = 0; i < count; ++i) {
      const uint32_t a = pixels[i], b = clone[size_t(i)];
      // (200, 100, 50) against (190, 120, 50) gives 10 + 20 + 0 = 30. Plain heights run from 0 to
      // 765; inverted ones subtract a third of the sum from 255, here 245.
      const int sum = std::abs(int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF)) +
                      std::abs(int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF)) +
                      std::abs(int(a & 0xFF) - int(b & 0xFF));
      heights[i] = inverted ? 255 - sum / 3 : sum;
    }
    return;
  }
  std::vector<uint8_t> v(static_cast<size_t>(count));
  source_row(kSurfaceSources, source, pic, row, col, count, pixels, v.data());
  for (short i = 0; i < count; ++i) {
    const int g = v[size_t(i)];
    // Grain runs the opposite way to the other sources: g = 200 gives 55 plain and -55 inverted,
    // where a luminance of 200 gives 200 and 55. Negative heights are allowed because only
    // differences between neighbours are used.
    if (source == 1) heights[i] = inverted ? g - 255 : 255 - g;
    else heights[i] = inverted ? 255 - g : g;
  }
}

float account_line(const int32_t* cur, const int32_t* above, short width) {
  float sum = 0;
  for (short x = 0; x < width; ++x) {
    // cur needs width + 1 entries, as the last pixel steps to the one on its right; above needs
    // width. With cur = {0, 3} and above = {4} the row adds sqrt(9 + 16) = 5.
    const double dx = double(cur[x + 1] - cur[x]), dy = double(above[x] - cur[x]);
    sum = float(sum + std::sqrt(dx * dx + dy * dy));
  }
  return sum;
}

float surface_scale(float mean, short amount) {
  // A mean of 5 at amount 200 gives 0.25 / 5 × 2 = 0.1, so an average step becomes 0.5. The zero
  // case avoids the division and equals 0.25 / 1e-10.
  const double base = mean == 0 ? 2.5e9 : 0.25 / double(mean);
  return float(base * (double(amount) / 100.0));
}

void emap_line(const CEmap& lights, float scale, const int32_t* cur, const int32_t* above, uint32_t* pixels,
               short width) {
  const SurfaceSettings& s = surface_settings();
  for (short x = 0; x < width; ++x) {
    const int32_t h = cur[x];
    // Heights stay 32 bits wide: a step of 765 × 64 must not turn over.
    const float dx = float(cur[x + 1] - h) * scale, dy = float(above[x] - h) * scale;
    // The normal is (dx, dy, 1) brought to length 4096, and its first two parts are passed on. A
    // scaled step of dx = 0.25 with dy = 0 gives k of about 3974 and a normal of (993, 0); flat
    // ground gives (0, 0).
    const float k = 4096.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
    const int16_t normal[2] = {int16_t(std::clamp(dx * k, -4096.0f, 4096.0f)),
                               int16_t(std::clamp(dy * k, -4096.0f, 4096.0f))};
    const uint32_t p = pixels[x];
    // Channels widen from 0..255 to 0..4080, close to the 4096 that stands for 1.0 in the shading
    // amounts. The pixel's top byte is carried over unchanged.
    const uint16_t colour[3] = {uint16_t((p >> 16 & 0xFF) * 16), uint16_t((p >> 8 & 0xFF) * 16),
                                uint16_t((p & 0xFF) * 16)};
    pixels[x] =
        (p & 0xFF000000u) |
        (lights.xrender_shade(normal, s.specular, s.diffuse, s.reflection, colour, 4096.0f) & 0xFFFFFF);
  }
}

namespace {

// A source of rows of heights: the plain rows of the picture, or the stored softened ones.
using HeightRow = std::function<void(short row, int32_t* heights, uint32_t* pixels)>;

// The mean step over the rectangle's rows, with progress; false when stopped.
bool MeanSlope(const Rect& r, bool preview, bool quiet, const HeightRow& heights, float* mean) {
  const short width = short(r.right - r.left), height = short(r.bottom - r.top);
  std::vector<int32_t> cur(size_t(width) + 1), above(size_t(width) + 1);
  std::vector<uint32_t> pixels(size_t(width) + 1);
  if (!preview) {
    if (!quiet) host_set_cursor(kBusyCursor);
    wk_start(kSurfaceMeasureTitle);
  }
  // The top row's upward steps need the row above the rectangle, so it is loaded first. r.top - 1
  // may be -1, which the height callback resolves.
  heights(short(r.top - 1), above.data(), pixels.data());
  float sum = 0;
  bool stopped = false;
  for (short y = r.top; y < r.bottom && !stopped; ++y) {
    heights(y, cur.data(), pixels.data());
    sum += account_line(cur.data(), above.data(), width);
    // This row's heights become the upper neighbours of the next one, so each row is fetched once.
    std::swap(cur, above);
    // Progress is a 16.16 fraction: row 50 of 100 gives 32768. After a stop the false result keeps
    // Run from using the partial mean.
    if (!preview) stopped = wk_fraction((long(y - r.top + 1) << 16) / height, true);
  }
  if (!preview) {
    wk_done();
    if (!quiet) host_set_cursor(kArrowCursor);
  }
  *mean = sum / (float(height) * float(width));
  return !stopped;
}

float Run(picture* pic, const Rect* rect, short amount, bool masked, bool preview, const float* normalizer,
          bool quiet, const HeightRow& heights) {
  const Rect r = *rect;
  const short width = short(r.right - r.left);
  if (width <= 0 || r.bottom <= r.top) return 0;
  float mean = 0;
  if (normalizer && *normalizer != 0) mean = *normalizer;
  else if (!MeanSlope(r, preview, quiet, heights, &mean)) return 0;
  // A flat picture measures 0, which callers would take for a stop; the tiny value keeps the two
  // apart.
  if (mean == 0) mean = 1e-10f;
  SurfaceSettings& s = surface_settings();
  s.zscale = surface_scale(mean, amount);
  const CEmap& lights = surface_lights();
  std::vector<int32_t> cur(size_t(width) + 1), above(size_t(width) + 1);
  std::vector<uint32_t> pixels(size_t(width) + 1);
  heights(short(r.top - 1), above.data(), pixels.data());
  const float scale = s.zscale;
  // The rows must arrive one by one from r.top down, because the swap hands each row's heights to
  // the next. A row's heights are read before it is shaded and not again afterwards, so shading
  // does not feed back into the relief.
  const bool done = effect_rows(pic, r, masked, preview, kSurfaceShadeTitle,
                                [&](uint32_t* row, short y, short, short count) {
                                  heights(y, cur.data(), pixels.data());
                                  emap_line(lights, scale, cur.data(), above.data(), row, count);
                                  std::swap(cur, above);
                                });
  return done ? mean : 0;
}

}  // namespace

float apply_surface(picture* pic, const Rect* rect, short amount, short source, bool masked, bool preview,
                    const float* normalizer, bool inverted, bool quiet) {
  source = usable_surface_source(source);
  // One entry more than the rectangle is wide, for the right neighbour of its last column.
  const short left = rect->left, count = short(rect->right - rect->left + 1);
  return Run(pic, rect, amount, masked, preview, normalizer, quiet,
             [&](short row, int32_t* heights, uint32_t* pixels) {
               compute_delbuf(pic, row, left, count, source, heights, inverted, pixels);
             });
}

short soften_sidebearing(int32_t soften) {
  // The fraction is dropped. A radius of 10 gives 10 + 2 × 7 = 24, the same n + m + m by which
  // apply_surface_soften grows its outermost rectangle, and a radius of 2 gives 4. The two
  // calculations must change together.
  const int n = soften >> 16;
  return short(n <= 2 ? 2 * n : n + 2 * ((71 * n) / 100));
}

void soften_1d(const int32_t* src, int32_t* dst, short count, short width) {
  const short half = short(width / 2);
  if (width <= 0 || count < width) return;
  // A running sum adds the entry that comes into the window and drops the one that leaves, so the
  // cost does not grow with the width. With width 3, {0, 3, 6, 9, 12} gives 3, 6 and 9 at
  // positions 1 to 3. After the last position nothing is left to add, hence the test on in.
  int64_t sum = 0;
  for (short k = 0; k < width; ++k) sum += src[k];
  for (short i = half; i <= count - half - 1; ++i) {
    dst[i] = int32_t(sum / width);
    const int out = i - half, in = i - half + width;
    if (in < count) sum += src[in] - src[out];
  }
}

namespace {

// The softened heights: a plane of the picture's size, read with the blur's edge rule beyond the
// bounds rows x cols (repeating the edge, wrapping, or the plain 255 of a mask source).
struct HeightPlane {
  std::vector<int32_t> v;
  short rows = 0, cols = 0, width = 0;  // bounds, and the plane's row length
  bool wrap = false, mask = false;

  int32_t& at(short y, short x) { return v[size_t(y) * size_t(width) + size_t(x)]; }
  // Wrapping is tried first, then the mask value, then repeating: row -1 of 100 gives row 99, the
  // value 255 or row 0.
  int32_t read(short y, short x) {
    if (y < 0 || y >= rows) {
      if (wrap) y = short(y < 0 ? y + rows : y - rows);
      else if (mask) return 255;
      else y = std::clamp<short>(y, 0, short(rows - 1));
    }
    if (x < 0 || x >= cols) {
      if (wrap) x = short(x < 0 ? x + cols : x - cols);
      else if (mask) return 255;
      else x = std::clamp<short>(x, 0, short(cols - 1));
    }
    return at(y, x);
  }
};

// One pass: each line read with extension, averaged and written back inside the bounds.
bool BoxPass(HeightPlane& p, bool horizontal, short first, short last, short from, short to, short kernel,
             long* done, long total, bool preview) {
  const short span = short(to - from);
  std::vector<int32_t> src(size_t(std::max<short>(span, 1))), dst(src.size());
  for (short line = first; line < last; ++line) {
    for (short i = 0; i < span; ++i)
      src[size_t(i)] = horizontal ? p.read(line, short(from + i)) : p.read(short(from + i), line);
    dst = src;
    soften_1d(src.data(), dst.data(), span, kernel);
    const short half = short(kernel / 2);
    // Only positions with a full window are written back, and of these only the ones inside the
    // bounds, since Grown does not clip its rectangles to the picture.
    for (short i = half; i < span - half; ++i) {
      const short a = line, b = short(from + i);
      const short y = horizontal ? a : b, x = horizontal ? b : a;
      if (y >= 0 && y < p.rows && x >= 0 && x < p.cols) p.at(y, x) = dst[size_t(i)];
    }
    ++*done;
    if (!preview && wk_fraction((*done << 16) / std::max(total, 1L), true)) return false;
  }
  return true;
}

Rect Grown(const Rect& r, short by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

}  // namespace

float apply_surface_soften(picture* pic, const Rect* rect, short amount, short source, bool masked,
                           bool preview, const float* normalizer, int32_t soften, bool inverted, bool quiet) {
  if (!pic || !pic->color_db.valid()) return 0;
  source = usable_surface_source(source);
  const Rect r = *rect;
  const short s = soften_sidebearing(soften);
  const Rect e{std::max<short>(0, short(r.top - s)), std::max<short>(0, short(r.left - s)),
               std::min<short>(pic->height, short(r.bottom + s)),
               std::min<short>(pic->width, short(r.right + s))};
  HeightPlane plane;
  try {
    // Four bytes for each pixel of the whole picture, so that the plane and the picture share
    // coordinates; 4000 × 3000 pixels take 48 MB.
    plane.v.assign(size_t(pic->height) * size_t(pic->width), 0);
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return 0;
  }
  plane.width = pic->width;
  plane.rows = r.bottom, plane.cols = r.right;
  plane.mask = source > 4;
  // rows and cols are the rectangle's far edges, so they equal the wrapping period only when the
  // rectangle is the whole picture.
  plane.wrap =
      pic->wrap_enabled && r.top == 0 && r.left == 0 && r.bottom == pic->height && r.right == pic->width;
  // The heights of the margin and the rectangle, 64 times over.
  {
    const short count = short(e.right - e.left);
    std::vector<int32_t> h(size_t(count) + 1);
    std::vector<uint32_t> px(size_t(count) + 1);
    if (!preview) {
      if (!quiet) host_set_cursor(kBusyCursor);
      wk_start(kSurfaceMeasureTitle);
    }
    bool stopped = false;
    for (short y = e.top; y < e.bottom && !stopped; ++y) {
      compute_delbuf(pic, y, e.left, count, source, h.data(), inverted, px.data());
      // The factor of 64 keeps six bits of fraction through the blur's integer divisions. It also
      // enters the mean slope, so a normalizer measured without softening does not fit this route.
      for (short i = 0; i < count; ++i) plane.at(y, short(e.left + i)) = h[size_t(i)] * 64;
      if (!preview)
        stopped = wk_fraction((long(y - e.top + 1) << 16) / std::max<long>(e.bottom - e.top, 1), true);
    }
    if (!preview) {
      wk_done();
      if (!quiet) host_set_cursor(kArrowCursor);
    }
    if (stopped) return 0;
  }
  // The blur: one box of 2n + 1 up to a radius of 2, two boxes of 2m + 1 above.
  const int n = soften >> 16;
  // A radius of 10 gives two rounds of boxes 15 wide (m = 7), a radius of 2 one round of 5. Below
  // one whole pixel the box is 1 wide and leaves the heights as they are.
  const int m = n <= 2 ? n : (71 * n) / 100;
  const short a = short(m), b = short(n <= 2 ? 0 : m);
  const short k = short(2 * m + 1);
  // Each pass reads m entries more at either end than it averages. With a radius of 10 the first
  // one reads columns grown by 17 and averages those grown by 10.
  const Rect r0 = Grown(r, short(n)), r1 = Grown(r0, a), r2 = Grown(r1, b);
  long done = 0;
  // One count for each line of each pass: a 100 × 100 rectangle with a radius of 10 gives 120 +
  // 134 + 134 + 148 = 536.
  const long total =
      (r0.bottom - r0.top) + (r1.right - r1.left) + (n > 2 ? (r1.bottom - r1.top) + (r2.right - r2.left) : 0);
  if (!preview) {
    if (!quiet) host_set_cursor(kBusyCursor);
    wk_start(kSurfaceSoftenTitle);
  }
  bool ok = BoxPass(plane, true, r0.top, r0.bottom, r1.left, r1.right, k, &done, total, preview) &&
            BoxPass(plane, false, r1.left, r1.right, r1.top, r1.bottom, k, &done, total, preview);
  if (ok && n > 2)
    ok = BoxPass(plane, true, r1.top, r1.bottom, r2.left, r2.right, k, &done, total, preview) &&
         BoxPass(plane, false, r2.left, r2.right, r2.top, r2.bottom, k, &done, total, preview);
  if (!preview) {
    wk_done();
    if (!quiet) host_set_cursor(kArrowCursor);
  }
  if (!ok) return 0;
  // Shading from the stored heights: the entry right of the rectangle extends its last column.
  const short count = short(r.right - r.left + 1);
  HeightPlane* stored = &plane;
  return Run(pic, rect, amount, masked, preview, normalizer, quiet,
             [&, stored](short row, int32_t* heights, uint32_t*) {
               const short y = row < 0 ? (pic->wrap_enabled ? short(stored->rows - 1) : short(0)) : row;
               for (short i = 0; i < count - 1; ++i) heights[i] = stored->read(y, short(r.left + i));
               // count is at least 2 here, as Run returns before calling back when the rectangle
               // is empty. Without wrapping, the repeated height makes the last column's step to
               // the right zero.
               heights[count - 1] = pic->wrap_enabled ? stored->read(y, 0) : heights[count - 2];
             });
}

float run_surface(picture* pic, const Rect* rect, bool masked, bool preview, const float* normalizer,
                  bool quiet) {
  const SurfaceSettings& s = surface_settings();
  if (s.soften > 0)
    return apply_surface_soften(pic, rect, s.amount, s.using_source, masked, preview, normalizer, s.soften,
                                s.inverted, quiet);
  return apply_surface(pic, rect, s.amount, s.using_source, masked, preview, normalizer, s.inverted, quiet);
}

}  // namespace effects
