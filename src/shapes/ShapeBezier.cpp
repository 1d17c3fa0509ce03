#include "shapes/ShapeBezier.h"

#include <cmath>
#include <cstdlib>

#include "picture/model/Shape.h"
#include "raster/math/FixedMath.h"

bez_point* bezarray = nullptr;
short bezcount = 0;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int kFrames = 9;

// A span of the curve waiting to be split: state 1 new, 2 left half pushed, 3 both halves pushed.
struct bez_frame {
  int32_t p[4][2];
  int32_t t0, t1;
  short state;
};
bez_frame* bezstack = nullptr;

// The de Casteljau halving; each mean truncates towards zero as the stored curves expect.
struct halves {
  int32_t d01[2], d12[2], d23[2], l2[2], r1[2], m[2];
};

int32_t mean(int32_t a, int32_t b) { return int32_t((int64_t(a) + int64_t(b)) / 2); }

void mean(int32_t const* a, int32_t const* b, int32_t* out) {
  out[0] = mean(a[0], b[0]);
  out[1] = mean(a[1], b[1]);
}

halves halve(bez_frame const& f) {
  halves h;
  mean(f.p[0], f.p[1], h.d01);
  mean(f.p[1], f.p[2], h.d12);
  mean(f.p[2], f.p[3], h.d23);
  mean(h.d01, h.d12, h.l2);
  mean(h.d12, h.d23, h.r1);
  mean(h.l2, h.r1, h.m);
  return h;
}

// How far the midpoint lies off the chord. A loop whose ends meet has no chord: its midpoint's
// distance from the ends stands in, so the loop is still split within the frame limit.
int32_t distance_off_chord(bez_frame const& f, int32_t const* m) {
  int32_t const x0 = f.p[0][0], y0 = f.p[0][1];
  int64_t const cx = int64_t(f.p[3][0]) - x0, cy = int64_t(f.p[3][1]) - y0;
  int64_t const mx = int64_t(m[0]) - x0, my = int64_t(m[1]) - y0;
  int32_t const len = FixedVectorLength(int32_t(cx), int32_t(cy));
  double d;
  if (len == 0) {
    d = FixedVectorLength(int32_t(mx), int32_t(my));
  } else {
    double const ux = std::trunc(double(cx) / double(len) * 65536.0);
    double const uy = std::trunc(double(cy) / double(len) * 65536.0);
    d = std::fabs(std::trunc(ux * double(my) / 65536.0) - std::trunc(uy * double(mx) / 65536.0));
  }
  return d > 2147483647.0 ? 2147483647 : int32_t(d);
}

void emit(int32_t const* p, int32_t t) { bezarray[bezcount++] = {p[0], p[1], t}; }

void set_frame(bez_frame& f, int32_t const* a, int32_t const* b, int32_t const* c, int32_t const* d,
               int32_t t0, int32_t t1) {
  int32_t const* pts[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) f.p[i][0] = pts[i][0], f.p[i][1] = pts[i][1];
  f.t0 = t0;
  f.t1 = t1;
  f.state = 1;
}

bool same(int32_t const* a, int32_t const* b) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

bool init_bez() {
  if (bezarray && bezstack) return true;
  auto* points = static_cast<bez_point*>(take_shape_memory(sizeof(bez_point) * kBezMaxPoints));
  auto* frames = static_cast<bez_frame*>(take_shape_memory(sizeof(bez_frame) * kFrames));
  if (!points || !frames) {
    give_shape_memory(points);
    give_shape_memory(frames);
    return false;
  }
  bezarray = points;
  bezstack = frames;
  return true;
}

void term_bez() {
  give_shape_memory(bezarray);
  give_shape_memory(bezstack);
  bezarray = nullptr;
  bezstack = nullptr;
}

void bezeval_t(int32_t const* p0, int32_t const* p1, int32_t const* p2, int32_t const* p3, int32_t flatness) {
  bezcount = 0;
  // Start-up makes the areas; a caller that runs without it gets them here once.
  if (!init_bez()) return;
  emit(p0, 0);
  if (same(p0, p1) && same(p2, p3)) {
    emit(p3, kOne);
    return;
  }
  int top = 0;
  set_frame(bezstack[0], p0, p1, p2, p3, 0, kOne);
  for (;;) {
    bez_frame& f = bezstack[top];
    halves const h = halve(f);
    int32_t const tm = mean(f.t0, f.t1);
    // The root is always split once.
    int32_t const d = top == 0 ? flatness : distance_off_chord(f, h.m);
    if (d >= flatness && top + 1 < kFrames) {
      f.state = 2;
      set_frame(bezstack[top + 1], f.p[0], h.d01, h.l2, h.m, f.t0, tm);
      ++top;
      continue;
    }
    emit(h.m, tm);
    emit(f.p[3], f.t1);
    // Up to the nearest span whose right half is still to do.
    bool more = false;
    while (top > 0 && !more) {
      bez_frame& parent = bezstack[--top];
      if (parent.state != 2) continue;
      parent.state = 3;
      halves const ph = halve(parent);
      set_frame(bezstack[top + 1], ph.m, ph.r1, ph.d23, parent.p[3], mean(parent.t0, parent.t1), parent.t1);
      ++top;
      more = true;
    }
    if (!more) return;
  }
}
