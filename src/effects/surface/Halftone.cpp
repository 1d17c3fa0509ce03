/*
 * Builds a square threshold tile for a halftone screen and returns it as a byte item with a
 * 22-byte header. make_halftone looks up the spot function, stores the request in the shared
 * halftone_R record and calls compute_halftone. That rounds the screen to a whole-pixel lattice,
 * gives every tile pixel an index within one cell, sorts the cell's pixels by spot value and
 * writes their ranks as levels. When memory runs out it starts again with a simpler angle, written
 * back into the description.
 */
#include "effects/surface/Halftone.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/EngineUtils.h"
#include "raster/RIP.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kHeader = 22;
constexpr int16_t kUnset = -32768;

float halftone_spot(float x, float y) { return float((std::sin(kPi * x) + std::sin(kPi * y)) / 2); }

// Up to 0.9 from the centre the value is the distance less 1, so -1 at the centre. Beyond that it
// is 1.1 less the distance to the nearest corner, which reaches 1.1 at the corner itself.
float new_halftone_spot(float x, float y) {
  float const d = std::sqrt(x * x + y * y) - 1.0f;
  if (d <= -0.1f) return d;
  float const xp = x > 0 ? 1 - x : x + 1, yp = y > 0 ? 1 - y : y + 1;
  return float(double(1.1f) - std::sqrt(double(xp * xp + yp * yp)));
}

float line_spot(float, float y) { return 1 - std::fabs(y); }
float diamond_spot(float x, float y) { return 1 - (std::fabs(x) + std::fabs(y)) / 2; }
float square_spot(float x, float y) { return 1 - std::min(std::fabs(x), std::fabs(y)); }
float circle_spot(float x, float y) { return 1 - std::sqrt(x * x + y * y); }
float ellipse_spot(float x, float y) {
  return float((0.9f * std::sin(kPi * x) + 1.1f * std::sin(kPi * y)) / 2);
}
float triangle_spot(float x, float y) { return x + y; }

constexpr SpotFunction kSpots[kSpotKinds] = {halftone_spot, new_halftone_spot, line_spot,    diamond_spot,
                                             square_spot,   circle_spot,       ellipse_spot, triangle_spot};

// Rounds down for negative values too: -1 / 4 gives -1, not 0. Cell numbers left of or above the
// origin depend on this.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool After(void* a, void* b) { return spot_gtr(static_cast<spot_entry*>(a), static_cast<spot_entry*>(b)); }

void WriteNative16(uint8_t* at, int16_t v) { std::memcpy(at, &v, 2); }
void WriteNative32(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }

// The angle a short memory falls back to; false when there is none simpler.
bool Simplify(float& angle) {
  float const pi = float(kPi);
  if (angle == 0.0f || double(angle) == kPi / 2) return false;
  if (angle == pi / 4) angle = 0;
  else if (angle == 3 * pi / 4) angle = float(kPi / 2);
  else if (angle < pi / 8) angle = 0;
  else if (angle < 3 * pi / 8) angle = pi / 4;
  else if (angle < 5 * pi / 8) angle = float(kPi / 2);
  else angle = 3 * pi / 4;
  return true;
}

}  // namespace

halftone_description& halftone_R() {
  static halftone_description r;
  return r;
}

SpotFunction spot_function(short kind) {
  return kind >= 1 && kind <= kSpotKinds ? kSpots[kind - 1] : nullptr;
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
short sdrnd(double x) { return short(x < 0 ? x - 0.5 : x + 0.5); }

short gcd(short a, short b) {
  int x = std::abs(int(a)), y = std::abs(int(b));
  while (y) {
    int const t = x % y;
    x = y;
    y = t;
  }
  return short(x);
}

// Values within 0.001 count as equal and the angle decides, so rounding noise in the spot function
// does not set the order.
bool spot_gtr(const spot_entry* p, const spot_entry* q) {
  if (p->value > q->value + 0.001f) return true;
  if (q->value > p->value + 0.001f) return false;
  return p->angle > q->angle;
}

std::vector<uint8_t> compute_halftone(halftone_description* d, SpotFunction spot) {
  for (;;) {
    short a = sdrnd(double(d->wavelength) * std::cos(double(d->angle)));
    short b = sdrnd(double(d->wavelength) * std::sin(double(d->angle)));
    // A zero vector would make the gcd, and so the divisions by it, zero.
    if (a == 0 && b == 0) a = 1;
    int32_t const n = int32_t(a) * a + int32_t(b) * b;
    short const g = gcd(a, b);
    int32_t const a1 = a / g, b1 = b / g, m = a1 * a1 + b1 * b1;
    // The side is n / g = g * m, so the tile holds m whole cells. A wavelength of 5 at 45 degrees
    // gives a = b = 4, n = 32, g = 4 and S = 8: 64 pixels, two cells.
    int32_t const S = int16_t(n / g);
    if (S <= 0) return {};
    // Five bytes a tile pixel cover cells and item; 17 a cell pixel cover positions (4), spots
    // (12) and level (1).
    RIP_memory_prep((unsigned long long)(5) * S * S + 17ull * n + 128000);
    try {
      std::vector<int32_t> cells(size_t(S) * size_t(S));
      std::vector<int16_t> positions(size_t(n) * 2, 0);
      std::vector<spot_entry> spots(static_cast<size_t>(n));
      std::vector<uint8_t> level(size_t(n) + 1);
      std::vector<uint8_t> item(size_t(S) * size_t(S) + kHeader, 0);
      for (int32_t i = 0; i < n; ++i) positions[size_t(2 * i + 1)] = kUnset;
      int32_t const h = (a1 + b1) / 2;
      int16_t const c0 = int16_t(a1 - h);
      for (int32_t r = 0; r < S; ++r)
        for (int32_t c = 0; c < S; ++c) {
          // s1 and s2 project the pixel onto the lattice vectors (a, b) and (-b, a). Their
          // quotients by n number the cell, and the remainder of s1 places the pixel inside it.
          int64_t const s1 = int64_t(h) * g + int64_t(r) * a + int64_t(c) * b;
          int64_t const s2 = int64_t(c0 - 1) * g - int64_t(r) * b + int64_t(c) * a;
          int64_t const q1 = FloorDiv(s1, n), q2 = FloorDiv(s2, n);
          int64_t idx = s1 - q1 * n;
          // s1 is a multiple of g, so its remainder takes only n / g values; u modulo g tells
          // apart the g pixels sharing one.
          if (g != 1) {
            int64_t const u = FloorDiv(int64_t(c) * a1 - int64_t(r) * b1 + c0 - 1, m);
            idx += ((u % g) + g) % g;
          }
          if (idx < 0 || idx >= n) idx = ((idx % n) + n) % n;  // never for a well-formed lattice
          cells[size_t(r) * size_t(S) + size_t(c)] = int32_t(idx);
          if (positions[size_t(2 * idx + 1)] == kUnset) {
            // The first pixel met with an index stands for it, moved back by whole lattice vectors
            // to the base cell.
            positions[size_t(2 * idx)] = int16_t(r - (a * q1 - b * q2));
            positions[size_t(2 * idx + 1)] = int16_t(c - (b * q1 + a * q2));
          }
        }
      // The angle comes from the rounded vector, not from the description, so the spot lines up
      // with the lattice actually built.
      double const theta = std::atan2(double(b), double(a));
      double const C = std::cos(theta) / std::sqrt(double(n)), Sn = std::sin(theta) / std::sqrt(double(n));
      for (int32_t i = 0; i < n; ++i) {
        double const pr = positions[size_t(2 * i)], pc = positions[size_t(2 * i + 1)];
        double const X = C * (pc + 0.5) - Sn * (pr + 0.5), Y = Sn * (pc + 0.5) + C * (pr + 0.5);
        float const x = float(2 * X - 1), y = float(2 * Y - 1);
        spots[size_t(i)] = spot_entry{i, spot(x, y), x == 0 && y == 0 ? 0.0f : std::atan2(y, x)};
      }
      lquicksort(reinterpret_cast<char*>(spots.data()), n, short(sizeof(spot_entry)), After);
      std::vector<int32_t> rank(static_cast<size_t>(n));
      // Inverts the sorted order: from a pixel's index to its place in it.
      for (int32_t k = 0; k < n; ++k) rank[size_t(spots[size_t(k)].index)] = k;
      // For n = 25 the levels run from 256 / 26 = 9 to 6400 / 26 = 246; dividing by n + 1 keeps
      // the last below 256.
      for (int32_t k = 0; k < n; ++k) level[size_t(k)] = uint8_t(256 * (k + 1) / (n + 1));
      WriteNative16(item.data(), 2);
      WriteNative16(item.data() + 2, int16_t(S));
      WriteNative16(item.data() + 4, int16_t(S));
      WriteNative16(item.data() + 8, 1);
      WriteNative32(item.data() + 10, 72 << 16);
      WriteNative32(item.data() + 18, kHeader);
      for (size_t p = 0; p < cells.size(); ++p) item[kHeader + p] = level[size_t(rank[size_t(cells[p])])];
      return item;
    } catch (const std::bad_alloc&) {
      if (!Simplify(d->angle)) return {};
    }
  }
}

std::vector<uint8_t> make_halftone(float wavelength, float angle, short spot) {
  SpotFunction const f = spot_function(spot);
  if (!f) return {};
  halftone_description& r = halftone_R();
  // An unknown kind has returned by now, so the record still holds the previous screen in that
  // case.
  r = halftone_description{spot, angle, wavelength};
  std::vector<uint8_t> item = compute_halftone(&r, f);
  if (item.empty()) host_stop_alert(kAlertEffectOutOfMemory);
  return item;
}

int halftone_side(const std::vector<uint8_t>& item) {
  if (item.size() < size_t(kHeader)) return 0;
  int16_t side = 0;
  std::memcpy(&side, item.data() + 2, 2);
  return side;
}
