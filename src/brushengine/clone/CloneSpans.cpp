#include "brushengine/clone/CloneSpans.h"

#include <algorithm>

#include "brushengine/clone/CloneCoordinates.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/HostRecords.h"

namespace {

constexpr uint32_t kOutsideSelection = 0xFF000000u;
// Positions are mapped and sampled this many at a time, so that the buffers stay on the stack.
constexpr int kChunk = 256;
static_assert(sizeof(long) == sizeof(int64_t), "positions are handed to the host as long");

picture* CloneSource() { return glbTessary.clone_source ? *glbTessary.clone_source : nullptr; }

bool OutsideSource(const picture* source, int64_t sx, int64_t sy) {
  if (source->wrap_enabled) return false;
  const int64_t column = sx >> 16, row = sy >> 16;
  return column < 0 || row < 0 || column >= source->width || row >= source->height;
}

// One source pixel at a 16.16 position. A source lacking the colour plane gives no neighbourhood:
// the pixel then keeps its value, as a weight of 0 on its own value leaves it.
void Sample(picture* source, int64_t sx, int64_t sy, uint32_t* out) {
  if (OutsideSource(source, sx, sy)) {
    *out |= kOutsideSelection;
    return;
  }
  if (!glbFunc.pb_get_tmap_neighborhood || !glbFunc.interpolate_neighborhood) return;
  uint32_t top[2] = {*out, *out}, bottom[2] = {*out, *out};
  unsigned short fx = 0, fy = 0;
  glbFunc.pb_get_tmap_neighborhood(source, kColourPlane, long(sx), long(sy), top, bottom, &fx, &fy, nullptr,
                                   0);
  *out = glbFunc.interpolate_neighborhood(top, bottom, fx, fy);
}

// The source pixels at n positions (16.16, held in 64 bits, so that stepping along a long span
// cannot overflow) into out[0..n): those outside the source marked, the rest read in one host call
// where the host reads many positions at once, else one by one. The positions are packed down to
// those inside.
void SampleChunk(picture* source, long* xs, long* ys, int n, uint32_t* out) {
  if (!glbFunc.pb_get_tmap_points) {
    for (int i = 0; i < n; ++i) Sample(source, xs[i], ys[i], out + i);
    return;
  }
  int inside = n;
  if (!source->wrap_enabled) {
    int i = 0;
    while (i < n && !OutsideSource(source, xs[i], ys[i])) ++i;
    inside = i;
  }
  if (inside == n) {  // the usual case: every position on the source, read in place
    glbFunc.pb_get_tmap_points(source, kColourPlane, xs, ys, n, out);
    return;
  }
  short at[kChunk];
  for (int i = 0; i < inside; ++i) at[i] = short(i);
  for (int i = inside; i < n; ++i) {
    if (OutsideSource(source, xs[i], ys[i])) {
      out[i] |= kOutsideSelection;
      continue;
    }
    xs[inside] = xs[i];
    ys[inside] = ys[i];
    at[inside++] = short(i);
  }
  uint32_t read[kChunk];
  if (inside == 0 || !glbFunc.pb_get_tmap_points(source, kColourPlane, xs, ys, inside, read)) return;
  for (int k = 0; k < inside; ++k) out[at[k]] = read[k];
}

// Each destination pixel centre mapped on its own through the four-point map.
void QuadSpan(short h, short v, short count, uint32_t* out) {
  picture* source = CloneSource();
  if (!source) return;
  long xs[kChunk], ys[kChunk];
  for (int first = 0; first < count; first += kChunk) {
    const int n = std::min(kChunk, count - first);
    for (int i = 0; i < n; ++i) {
      const int k = first + i;
      const double centre[2] = {h + 0.5 + k, v + 0.5};
      double mapped[2];
      map_clone_quad(centre, mapped);
      xs[i] = pixel_to_fixed(mapped[0]);
      ys[i] = pixel_to_fixed(mapped[1]);
    }
    SampleChunk(source, xs, ys, n, out + first);
  }
}

}  // namespace

void get_affine_clone_span(short h, short v, short count, uint32_t* out) {
  picture* source = CloneSource();
  if (!source) return;
  const double* m = clone_lxf;
  const double x = h + 0.5, y = v + 0.5;
  int64_t sx = pixel_to_fixed(x * m[0] + y * m[2] + m[4]);
  int64_t sy = pixel_to_fixed(x * m[1] + y * m[3] + m[5]);
  // One destination pixel to the right moves the source position by (a, b), added rather than
  // recomputed.
  const int64_t step_x = pixel_to_fixed(m[0]), step_y = pixel_to_fixed(m[1]);
  if (glbFunc.pb_get_tmap_line) {
    // The positions lie on a line, so those on the source are one run: the pixels off it at either
    // end are marked, the run read in one host call.
    auto off = [&](int i) { return OutsideSource(source, sx + i * step_x, sy + i * step_y); };
    int first = 0, last = count - 1;
    while (first <= last && off(first)) out[first++] |= kOutsideSelection;
    while (last >= first && off(last)) out[last--] |= kOutsideSelection;
    if (first <= last)
      glbFunc.pb_get_tmap_line(source, kColourPlane, long(sx + first * step_x), long(sy + first * step_y),
                               long(step_x), long(step_y), last - first + 1, out + first);
    return;
  }
  long xs[kChunk], ys[kChunk];
  for (int first = 0; first < count; first += kChunk) {
    const int n = std::min(kChunk, count - first);
    for (int i = 0; i < n; ++i, sx += step_x, sy += step_y) {
      xs[i] = sx;
      ys[i] = sy;
    }
    SampleChunk(source, xs, ys, n, out + first);
  }
}

void get_perspective_clone_span(short h, short v, short count, uint32_t* out) { QuadSpan(h, v, count, out); }
void get_bilinear_clone_span(short h, short v, short count, uint32_t* out) { QuadSpan(h, v, count, out); }
