/*
 * Darkens or lightens pixels in place along the edges of a rectangle, using one shared falloff
 * table that the first render call makes. Both renderers clip through a Target, split the shadow
 * into bands, turn a pixel's distance from the band's dark edge into a table value and scale the
 * pixel by it. Because pixels are scaled where they stand, drawing the same shadow twice darkens
 * twice.
 */
#include "palettes/picturecontrols/SoftShadows.h"

#include <algorithm>
#include <memory>
#include <new>

#include "picture/pixels/PicBuffers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

std::unique_ptr<std::uint16_t[]>& kernel_store() {
  static std::unique_ptr<std::uint16_t[]> table;
  return table;
}

// 1 - 3u^2 + 2u^3 scaled to 4096, in the 16.16 steps the falloff has always been computed with.
std::uint16_t kernel_entry(long long i) {
  // With u = i / 512, `x` is u and `a` is 2u - 3, both in 16.16, so `t2` is 2u^3 - 3u^2. For i =
  // 256, `t1` is -65536 and `t2` -32768, giving 32768 >> 4 = 2048, half of full.
  const long long x = i * 128;
  const long long a = -196608 + 256 * i;
  const long long t1 = a * x / 65536;
  const long long t2 = x * t1 / 65536;
  return std::uint16_t(std::max(0LL, (t2 + 65536) >> 4));
}

// Where pixels are written: the clip's pixels that the picture holds.
struct Target {
  std::uint32_t* pixels = nullptr;
  int columns = 0;
  Rect area{};  // palette coordinates
  short top = 0, left = 0;
  bool invert = false;

  // Does no range check: (y, x) must lie in `area`, which each_pixel sees to.
  std::uint32_t& at(int y, int x) const { return pixels[std::ptrdiff_t(y - top) * columns + (x - left)]; }
};

bool make_target(char** pic, const Rect* clip, bool invert, Target& t) {
  if (!pic || !*pic || !clip) return false;
  t.pixels = pic_pixels(pic);
  t.columns = pic_columns(pic);
  t.top = clip->top;
  t.left = clip->left;
  t.invert = invert;
  t.area = *clip;
  // A clip may be larger than the picture: one of rows 100 to 300 over a picture of 120 rows ends
  // at 220.
  t.area.bottom = short(std::min<int>(t.area.bottom, clip->top + pic_rows(pic)));
  t.area.right = short(std::min<int>(t.area.right, clip->left + pic_columns(pic)));
  return t.area.bottom > t.area.top && t.area.right > t.area.left;
}

// Takes each channel to factor / 4096 (0 to 4096) of itself.
void scale_pixel(std::uint32_t& pixel, long factor, int shift_bits, bool invert) {
  // `factor` is out of 1 << `shift_bits`, and the top byte is kept. Inverting scales the
  // complement instead: at one half, channel 200 becomes 100, but inverted 55 becomes 27 and the
  // channel 228.
  std::uint32_t p = invert ? pixel ^ 0xFFFFFFu : pixel;
  std::uint32_t out = p & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::uint32_t(((long long)((p >> shift) & 0xFF) * factor) >> shift_bits) << shift;
  pixel = invert ? out ^ 0xFFFFFFu : out;
}

void darken(std::uint32_t& pixel, long k, long strength, bool invert) {
  // Full falloff at strength 0x8000 takes away 2048 of 4096, leaving half the colour. The clamp
  // keeps a strength above 65536 from turning the factor negative.
  const long factor =
      std::clamp<long>(kShadowKernelOne - ((k * strength + 32768) >> 16), 0, kShadowKernelOne);
  scale_pixel(pixel, factor, 12, invert);
}

// The falloff `distance` whole pixels out from a band's inner edge, over `width` pixels.
long falloff(const std::uint16_t* kernel, int distance, short width) {
  // 0x2000000 is 512 table entries in 16.16, shared out over the width and sampled at pixel
  // centres. At width 6 a step is about 85.3 entries, so distance 0 reads entry 43 and distance 5
  // entry 469.
  const long step = 0x2000000L / width;
  const long accumulator = 0x2000000L / (2L * width) + long(distance) * step;
  const long index = std::min<long>((accumulator + 32768) >> 16, kShadowKernelSize - 1);
  return index < 0 ? kShadowKernelOne : kernel[index];
}

// Calls f(y, x) for each pixel of `r` that the target holds.
template <class F>
void each_pixel(const Target& t, Rect r, F&& f) {
  if (r.bottom <= r.top || r.right <= r.left || !rects_overlap(r, t.area)) return;
  intersect_rect(t.area, r);
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) f(y, x);
}

}  // namespace

void compute_shadow_kernal_table() {
  auto& table = kernel_store();
  if (table) return;
  table.reset(new (std::nothrow) std::uint16_t[kShadowKernelSize]);
  if (!table) return;
  for (int i = 0; i < kShadowKernelSize; ++i) table[i] = kernel_entry(i);
}

const std::uint16_t* arbshadow_kernal_table() { return kernel_store().get(); }

void get_outside_shadow_rect(const Rect* r, short dh, short dv, short width, Rect* out) {
  if (!r || !out) return;
  const short grow = short(width / 2);
  *out = Rect{short(r->top + dv - grow), short(r->left + dh - grow), short(r->bottom + dv + grow),
              short(r->right + dh + grow)};
}

void render_outside_shadow(const Rect* r, short dh, short dv, short width, long strength, char** pic,
                           const Rect* clip, bool invert) {
  // A width of 0 would divide by zero in falloff.
  if (!r || width < 1) return;
  compute_shadow_kernal_table();
  const std::uint16_t* kernel = arbshadow_kernal_table();
  Target t;
  if (!kernel || !make_target(pic, clip, invert, t)) return;
  Rect s;
  get_outside_shadow_rect(r, dh, dv, width, &s);
  const short w = width;
  const short T = s.top, L = s.left, B = s.bottom, R = s.right;
  // Distances out from the centre's edge, per side.
  auto up = [&](int y) { return T + w - 1 - y; };
  // Like its three companions, gives 0 on the band's innermost pixel (here row B - w) and w - 1 on
  // its outermost (row B - 1).
  auto down = [&](int y) { return y - (B - w); };
  auto leftward = [&](int x) { return L + w - 1 - x; };
  auto rightward = [&](int x) { return x - (R - w); };
  auto corner = [&](Rect c, auto vertical, auto horizontal) {
    each_pixel(t, c, [&](int y, int x) {
      // The two falloffs multiply, which rounds the corner: where both are 2048 the product is
      // 1024.
      const long k = (falloff(kernel, horizontal(x), w) * falloff(kernel, vertical(y), w)) >> 12;
      darken(t.at(y, x), k, strength, invert);
    });
  };
  corner(Rect{T, L, short(T + w), short(L + w)}, up, leftward);
  corner(Rect{T, short(R - w), short(T + w), R}, up, rightward);
  corner(Rect{short(B - w), L, B, short(L + w)}, down, leftward);
  corner(Rect{short(B - w), short(R - w), B, R}, down, rightward);
  auto rows = [&](Rect band, auto distance) {
    each_pixel(t, band,
               [&](int y, int x) { darken(t.at(y, x), falloff(kernel, distance(y), w), strength, invert); });
  };
  auto columns = [&](Rect band, auto distance) {
    each_pixel(t, band,
               [&](int y, int x) { darken(t.at(y, x), falloff(kernel, distance(x), w), strength, invert); });
  };
  // The straight bands leave out the corner squares at their ends, which are already darkened.
  rows(Rect{T, short(L + w), short(T + w), short(R - w)}, up);
  rows(Rect{short(B - w), short(L + w), B, short(R - w)}, down);
  columns(Rect{short(T + w), L, short(B - w), short(L + w)}, leftward);
  columns(Rect{short(T + w), short(R - w), short(B - w), R}, rightward);
  if (R - L > 2 * w && B - T > 2 * w) {
    // The centre takes the full strength that the bands fade from, as one constant factor out of
    // 65536.
    const long keep = 65536 - std::clamp(strength, 0L, 65536L);
    each_pixel(t, Rect{short(T + w), short(L + w), short(B - w), short(R - w)},
               [&](int y, int x) { scale_pixel(t.at(y, x), keep, 16, invert); });
  }
}

void render_inside_shadow(const Rect* r, short width, long strength, char** pic, const Rect* clip,
                          bool invert) {
  if (!r || width < 1) return;
  compute_shadow_kernal_table();
  const std::uint16_t* kernel = arbshadow_kernal_table();
  Target t;
  if (!kernel || !make_target(pic, clip, invert, t)) return;
  const Rect top{r->top, r->left, short(r->top + width), r->right};
  each_pixel(t, top,
             [&](int y, int x) { darken(t.at(y, x), falloff(kernel, y - r->top, width), strength, invert); });
  const Rect left{r->top, r->left, r->bottom, short(r->left + width)};
  // This band also covers the top left square that the top band has darkened, so the two factors
  // multiply there.
  each_pixel(t, left, [&](int y, int x) {
    darken(t.at(y, x), falloff(kernel, x - r->left, width), strength, invert);
  });
}

}  // namespace palettes
