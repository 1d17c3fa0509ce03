/*
 * Makes a repeating square pattern by giving each frequency a random phase and a strength that
 * follows a power of its distance from zero, then turning that spectrum into pixels with an
 * inverse Fourier transform. make_fractal drives the work: fractal_spectrum fills the array,
 * fractal_transform converts it in place, and the magnitudes are scaled to 0..1 and coloured by
 * mode into a picture or a preview buffer. FFTW is reached through FftwLibrary, and a null from it
 * ends the pattern with an alert. Quiet runs show no progress and cannot be stopped.
 */
#include "effects/esoterica/FractalPattern.h"

#include <dlfcn.h>
#include <fftw3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "raster/math/FixedMath.h"

namespace {

using effects::wk_done;
using effects::wk_fraction;
using effects::wk_start;

constexpr short kProgressTransform = 400, kProgressSpectrum = 401, kProgressPixels = 402;
// Tied to the mask 0xFFF in fractal_spectrum and to the 1/4096 in make_sincos; all three must
// agree.
constexpr int kPhases = 4096;
constexpr float kTwoPi = 6.2831855f;

// FFTW is loaded when a pattern is first made, not at program start, which never uses it.
#define JOT_FFTW_FUNCTIONS(F) \
  F(fftwf_alloc_complex)      \
  F(fftwf_destroy_plan)       \
  F(fftwf_execute)            \
  F(fftwf_free)               \
  F(fftwf_plan_dft_2d)

// The members and their lookups both come from the macro list, so a function added there is
// declared and resolved together.
struct Fftw {
#define JOT_FFTW_POINTER(name) decltype(&::name) name = nullptr;
  JOT_FFTW_FUNCTIONS(JOT_FFTW_POINTER)
#undef JOT_FFTW_POINTER
  bool complete = false;
};

// Null when the library or one of its functions is missing: no pattern can be made then.
const Fftw* FftwLibrary() {
  // Runs once, at the first call, and the outcome is kept: a library that was missing then is not
  // looked for again.
  static const Fftw fftw = [] {
    Fftw loaded;
    // Kept loaded to the end: its plans' tables stay with it.
    void* handle = dlopen("libfftw3f.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return loaded;
    loaded.complete = true;
#define JOT_FFTW_RESOLVE(name)                                                 \
  loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(handle, #name)); \
  if (!loaded.name) loaded.complete = false;
    JOT_FFTW_FUNCTIONS(JOT_FFTW_RESOLVE)
#undef JOT_FFTW_RESOLVE
    return loaded;
  }();
  return fftw.complete ? &fftw : nullptr;
}

// A spectrum comes only from a loaded library.
struct FftwFree {
  void operator()(fftwf_complex* p) const { FftwLibrary()->fftwf_free(p); }
};
using Spectrum = std::unique_ptr<fftwf_complex[], FftwFree>;

// A power of two has a single bit, which n - 1 clears: 256 & 255 is 0, while 384 & 383 is 256 and
// is refused.
bool PowerOfTwo(int n) { return n >= 64 && n <= 2048 && (n & (n - 1)) == 0; }

// The phases' table: (sine, cosine) of 2 pi k / 4096.
std::vector<std::pair<float, float>> make_sincos() {
  std::vector<std::pair<float, float>> t(kPhases);
  for (int k = 0; k < kPhases; ++k) {
    float const a = float(double(k) * (1.0 / 4096.0) * 2.0 * 3.14159265358979323846);
    t[size_t(k)] = {std::sin(a), std::cos(a)};
  }
  return t;
}

// r^exponent at quarter steps of r, for the radii of 10 and more.
std::vector<float> make_powtab(float exponent, int n) {
  // 3n entries reach a radius of about 3n / 4, enough for the unstretched corner: with n = 256 the
  // last entry is 191.75 and the corner lies at 181.02.
  std::vector<float> t(size_t(3 * n));
  // Set by hand because 0 raised to a negative exponent is infinite.
  t[0] = 0;
  for (size_t k = 1; k < t.size(); ++k) t[k] = float(std::pow(float(k) * 0.25f, exponent));
  return t;
}

}  // namespace

// Works in place on n * n values. False comes with an alert already shown, when the library or a
// plan could not be had.
bool fractal_transform(std::complex<float>* spectrum, int n, bool quiet) {
  auto* data = reinterpret_cast<fftwf_complex*>(spectrum);
  const Fftw* fftw = FftwLibrary();
  if (!quiet) wk_start(kProgressTransform);
  // FFTW_ESTIMATE matters here: it plans without touching the array, whereas a measuring plan
  // would overwrite the spectrum that is already in it.
  fftwf_plan plan = fftw ? fftw->fftwf_plan_dft_2d(n, n, data, data, FFTW_BACKWARD, FFTW_ESTIMATE) : nullptr;
  if (!plan) {
    if (!quiet) wk_done();
    host_stop_alert(kAlertFractalNoMemory);
    return false;
  }
  fftw->fftwf_execute(plan);
  fftw->fftwf_destroy_plan(plan);
  // FFTW does not normalise, and 1 / n for n * n points keeps the sum of squares the same on both
  // sides.
  float const scale = 1.0f / float(n);
  for (size_t i = 0; i < size_t(n) * size_t(n); ++i) {
    data[i][0] *= scale;
    data[i][1] *= scale;
  }
  if (!quiet) {
    wk_fraction(0x10000, false);
    wk_done();
  }
  return true;
}

// A function's static is built at first use, so the reference FractalCommand.cpp binds at program
// start finds a finished object.
FractalSettings& fractal_settings() {
  static FractalSettings settings;
  return settings;
}

// Entry i of `enabled` stands for an edge of 128 << i, so 128 to 2048. With 10000000 bytes m is
// 9850000: edges up to 1024 are enabled, 2048 is not, and a wish for 2048 comes back as 256. The
// two smallest are enabled whatever the memory.
short fractal_sizes(uint64_t memory, short edge, bool enabled[5]) {
  int64_t const m = int64_t(memory) - 150000;
  int64_t const least[5] = {INT64_MIN, INT64_MIN, 2420000, 9650000, 38600000};
  short answer = edge;
  for (int i = 0; i < 5; ++i) {
    enabled[i] = m >= least[i];
    if (!enabled[i] && edge == short(128 << i)) answer = 256;
  }
  return answer;
}

// Fills n * n values row by row. False means the user stopped it; the tables may throw
// std::bad_alloc, which make_fractal catches.
bool fractal_spectrum(float p, float F, float theta, float T, float S, int n, std::complex<float>* spectrum,
                      bool quiet) {
  // Neither a thinness nor a feature size of 0 divides: both mean no stretch, no band.
  if (T == 0) T = 1;
  if (F == 0) F = 1;
  auto* data = reinterpret_cast<fftwf_complex*>(spectrum);
  std::vector<std::pair<float, float>> const sincos = make_sincos();
  std::vector<float> const powtab = make_powtab(p - 0.5f, n);
  bool const band = !((F == 1 || F == 0) && S == 0 && T == 1);
  float rl = 0, rh = 0, a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  if (band) {
    // The band runs from rl to rh, with soft edges an eighth of each radius to either side. For n
    // = 256, F = 0.25 and S = 0.5, rl is 4 and rh is 66, so strength rises from 3.5 to 4.5 and
    // falls from 57.75 to 74.25.
    rl = 1 / F;
    rh = (1 - S) * (float(n) / 2 - rl) + rl;
    a0 = rl - rl / 8, a1 = rl + rl / 8, b0 = rh - rh / 8, b1 = rh + rh / 8;
  }
  // Without a stretch the radius is the same in every direction, so turning would change nothing.
  bool const turned = T < 1 && theta != 0;
  double const ct = turned ? std::cos(double(theta)) : 1, st = turned ? std::sin(double(theta)) : 0;
  float const exponent = p - 0.5f;
  if (!quiet) wk_start(kProgressSpectrum);
  for (int i = 0; i < n; ++i) {
    // The upper half of the indices stands for negative frequencies: for n = 256 index 128 stays
    // 128 and 129 becomes -127.
    int const ky = i > n - i ? i - n : i;
    for (int j = 0; j < n; ++j) {
      int const kx = j > n - j ? j - n : j;
      fftwf_complex& e = data[size_t(i) * size_t(n) + size_t(j)];
      float r;
      int32_t r16;
      if (T >= 1) {
        r16 = quick_length(short(ky), short(kx));
        r = float(double(r16) / 65536.0);
      } else {
        double const x = turned ? kx * ct - ky * st : kx;
        // Turned first, then stretched along the turned y axis: with T = 0.5 and no turn, ky = 10
        // counts as radius 20.
        double const y = turned ? (kx * st + ky * ct) / T : ky / T;
        r = float(std::sqrt(x * x + y * y));
        r16 = int32_t(std::trunc(double(r) * 65536.0 + 0.5));
      }
      float A = 0;
      // Radius 0 keeps strength 0, since a negative exponent has no finite value there; that entry
      // is set at the end.
      if (r > 0) {
        // Near the centre the curve is too steep for quarter steps, so the power is worked out
        // exactly.
        if (r < 10) {
          A = float(std::pow(r, exponent));
        } else {
          // Rounds 16.16 to the nearest quarter: 12.3 gives k = 49, the entry for 12.25. Stretched
          // radii can run past the table's end and then go to pow.
          int32_t const k = (r16 + 0x2000) >> 14;
          A = k >= 0 && size_t(k) < powtab.size() ? powtab[size_t(k)] : float(std::pow(r, exponent));
        }
      }
      if (band) {
        // Skipped entries draw no random number, so changing the band also changes which phases
        // the later entries get.
        if (r < a0 || r > b1) {
          e[0] = e[1] = 0;
          continue;
        }
        // Smooth ramps: this one climbs from 0 at a0 to 1 at a1, the other drops from 1 at b0 to 0
        // at b1, and both pass 0.5 halfway.
        if (r < a1) {
          float const t = (r - a0) / (a1 - a0);
          A *= t * t * (3 - 2 * t);
        } else if (r > b0) {
          float const t = (r - b0) / (b1 - b0);
          A *= 2 * t * t * t - 3 * t * t + 1;
        }
      }
      // Twelve bits of one random number, 16 to 27, pick the phase.
      int32_t const seed = rnd();
      auto const& [s, c] = sincos[size_t((seed >> 16) & 0xFFF)];
      e[0] = A * c;
      e[1] = A * s;
    }
    if (!quiet && wk_fraction(long(i + 1) * 0x10000 / n, true)) {
      wk_done();
      return false;
    }
  }
  if (!quiet) wk_done();
  // The zero frequency gets magnitude 1 whatever the loop stored there, so it has to be written
  // last. It adds a constant to the whole image.
  data[0][0] = data[0][1] = 0.70710677f;
  return true;
}

// A preview writes n * n pixels to `buffer` and does not use `pic`; otherwise rows go into `pic`
// and `buffer` is ignored. False follows either an alert or a stop by the user.
bool make_fractal(float p, float F, float theta, float T, float S, short n, picture* pic, bool preview,
                  uint32_t* buffer, short mode) {
  if (!PowerOfTwo(n) || (preview ? !buffer : !pic)) {
    host_stop_alert(kAlertFractalNoMemory);
    return false;
  }
  size_t const count = size_t(n) * size_t(n);
  Spectrum spectrum;
  std::vector<uint32_t> row;
  try {
    const Fftw* fftw = FftwLibrary();
    // An entry is two floats, 8 bytes, so an edge of 2048 asks for 33554432 bytes.
    if (fftw && RIP_memory_prep(8ull * count)) spectrum.reset(fftw->fftwf_alloc_complex(count));
    row.resize(size_t(n));
  } catch (std::bad_alloc const&) {
    spectrum.reset();
  }
  if (!spectrum) {
    host_stop_alert(kAlertFractalNoMemory);
    return false;
  }
  fftwf_complex* const data = spectrum.get();

  bool made = false;
  try {
    made = fractal_spectrum(p, F, theta, T, S, n, reinterpret_cast<std::complex<float>*>(data), preview);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertFractalNoMemory);
    return false;
  }
  if (!made) return false;

  fractal_transform(reinterpret_cast<std::complex<float>*>(data), n, preview);

  // Magnitudes, normalised to 0..1; all equal (a spectrum the band emptied) gives black.
  std::vector<float> m(count);
  float lo = 0, hi = 0;
  for (size_t i = 0; i < count; ++i) {
    m[i] = std::sqrt(data[i][0] * data[i][0] + data[i][1] * data[i][1]);
    if (i == 0 || m[i] < lo) lo = m[i];
    if (i == 0 || m[i] > hi) hi = m[i];
  }
  // Only the magnitudes are needed from here on, so the larger array is released early.
  spectrum.reset();
  float const range = hi - lo;
  if (!preview) wk_start(kProgressPixels);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      float& v = m[size_t(i) * size_t(n) + size_t(j)];
      v = range > 0 ? (v - lo) / range : 0;
    }
    // Normalising takes the first half of the progress bar, up to 0x8000, and writing the pixels
    // the second.
    if (!preview && wk_fraction(long(i) * 0x8000 / n, true)) {
      wk_done();
      return false;
    }
  }
  // Wraps round the edges, as the pattern itself does: row -1 is row n - 1. Adding n first is
  // needed because % keeps a negative sign.
  auto at = [&](int y, int x) { return m[size_t((y + n) % n) * size_t(n) + size_t((x + n) % n)]; };
  float dxmin = 0, dxmax = 0, dymin = 0, dymax = 0;
  // The slopes' full range must be known before a pixel can be scaled, hence a pass of its own.
  // The limits start at 0, so the range includes a flat slope.
  if (mode == kFractalSlopes)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float const dx = at(y, x - 1) - at(y, x), dy = at(y - 1, x) - at(y, x);
        dxmin = std::min(dxmin, dx), dxmax = std::max(dxmax, dx);
        dymin = std::min(dymin, dy), dymax = std::max(dymax, dy);
      }
  // A range of 0 gives a factor of 0 instead of a division by zero.
  double const gx = dxmax > dxmin ? 255.0 / double(dxmax - dxmin) : 0;
  double const gy = dymax > dymin ? 255.0 / double(dymax - dymin) : 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float const v = at(y, x);
      int const grey = std::clamp(int(std::trunc(v * 255 + 0.5f)), 0, 255);
      uint32_t red = uint32_t(grey), green = uint32_t(grey), blue = uint32_t(grey);
      // Direction replaces just the red channel and leaves the grey value in green and blue;
      // slopes replaces all three.
      if (mode == kFractalDirection || mode == kFractalSlopes) {
        float const dx = at(y, x - 1) - v, dy = at(y - 1, x) - v;
        float phi = float(std::atan2(double(dy), double(dx)));
        // atan2 gives -pi to pi, and the lower half moves up to make 0 to 2 pi. A slope with dx =
        // 0 and dy below 0 becomes 3 pi / 2, which gives red 191.
        if (phi < 0) phi += kTwoPi;
        red = uint32_t(std::clamp(int(std::trunc(double(phi) * 255.0 / double(kTwoPi))), 0, 255));
        if (mode == kFractalSlopes) {
          green = uint32_t(std::clamp(int(std::trunc(double(dx - dxmin) * gx)), 0, 255));
          blue = uint32_t(std::clamp(int(std::trunc(double(dy - dymin) * gy)), 0, 255));
        }
      }
      row[size_t(x)] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
    if (preview) std::copy(row.begin(), row.end(), buffer + size_t(y) * size_t(n));
    else pic->color_db->pb_put(short(y), 0, n, row.data());
    if (!preview && wk_fraction(0x8000 + long(y + 1) * 0x8000 / n, true)) {
      wk_done();
      return false;
    }
  }
  if (!preview) wk_done();
  return true;
}
