// Combining one 4096 x 4096 layer over an opaque one through the scanline
// procedures, against pixman's own operator for the same method (OVER for
// normal; a solid mask carries a partial opacity); methods pixman has no
// operator for are timed alone. Both sides run in Google Benchmark, timed by
// the thread's processor time (the machine is shared; the wall clock counts
// other people's work), each on its own copy of the same pixels: ours in the program's
// format (top byte a transparency), pixman's premultiplied (alpha 255 - T).
//
// Before timing, each side's first pass is checked on sampled rows, so a
// benchmark never times a wrong result: pixman's against the compositing
// formula evaluated here in floating point (within 2 per channel), ours
// against the general combine (exactly) and, where the method's formula is
// pixman's, against pixman's result (within 2 per premultiplied channel).
//
// Counters: MPix (megapixels per second) and vs_pixman (our rate / pixman's
// rate in this run).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"

namespace {

constexpr int kSide = 4096;
constexpr double kMegapixels = double(kSide) * kSide / 1e6;
constexpr int kSampleRowStep = 61;  // every 61st row is checked

enum class Content { Partial, Opaque };
const char* content_name(Content c) { return c == Content::Opaque ? "opaque" : "partial"; }

using Pixels = std::vector<uint32_t>;

// Ours (0xTTRRGGBB, T the transparency) to pixman's premultiplied a8r8g8b8.
uint32_t premultiplied(uint32_t p) {
  const uint32_t a = 255 - (p >> 24);
  uint32_t out = a << 24;
  for (int shift = 0; shift <= 16; shift += 8) out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
  return out;
}

// A layer whose every pixel is partly transparent, or a fully opaque one, and
// an opaque destination; in both formats.
struct Buffers {
  Pixels src, dst, pixman_src, pixman_dst;
  explicit Buffers(Content content) : src(size_t(kSide) * kSide), dst(src.size()) {
    std::mt19937 rng(42);
    for (size_t i = 0; i < src.size(); ++i) {
      const uint32_t top = content == Content::Opaque ? 0 : 1 + rng() % 254;
      src[i] = top << 24 | (rng() & 0x00FFFFFF);
      dst[i] = rng() & 0x00FFFFFF;
    }
    pixman_src.resize(src.size());
    pixman_dst.resize(dst.size());
    std::transform(src.begin(), src.end(), pixman_src.begin(), premultiplied);
    std::transform(dst.begin(), dst.end(), pixman_dst.begin(), premultiplied);
  }
};

Buffers& buffers(Content content) {
  static Buffers partial(Content::Partial), opaque(Content::Opaque);
  return content == Content::Opaque ? opaque : partial;
}

// The sampled rows of an image, one after another.
Pixels sample_rows(const Pixels& image) {
  Pixels out;
  for (int y = 0; y < kSide; y += kSampleRowStep)
    out.insert(out.end(), image.begin() + ptrdiff_t(y) * kSide, image.begin() + ptrdiff_t(y + 1) * kSide);
  return out;
}

int channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

bool within(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift <= 24; shift += 8)
    if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
  return true;
}

// ---- the compositing formulas pixman's operators follow ----------------------

struct Rgb {
  double c[3];
};

double lum(const Rgb& x) { return 0.3 * x.c[0] + 0.59 * x.c[1] + 0.11 * x.c[2]; }

Rgb clip_colour(Rgb x) {
  const double l = lum(x);
  const double n = std::min({x.c[0], x.c[1], x.c[2]}), m = std::max({x.c[0], x.c[1], x.c[2]});
  for (double& v : x.c) {
    if (n < 0) v = l + (v - l) * l / (l - n);
    if (m > 1) v = l + (v - l) * (1 - l) / (m - l);
  }
  return x;
}

Rgb set_lum(Rgb x, double l) {
  const double d = l - lum(x);
  for (double& v : x.c) v += d;
  return clip_colour(x);
}

double sat(const Rgb& x) { return std::max({x.c[0], x.c[1], x.c[2]}) - std::min({x.c[0], x.c[1], x.c[2]}); }

Rgb set_sat(Rgb x, double s) {
  const double n = std::min({x.c[0], x.c[1], x.c[2]}), m = std::max({x.c[0], x.c[1], x.c[2]});
  for (double& v : x.c) v = m > n ? (v - n) * s / (m - n) : 0;
  return x;
}

double separable(pixman_op_t op, double b, double s) {
  switch (op) {
    case PIXMAN_OP_MULTIPLY:
      return b * s;
    case PIXMAN_OP_SCREEN:
      return b + s - b * s;
    case PIXMAN_OP_OVERLAY:
      return b <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
    case PIXMAN_OP_HARD_LIGHT:
      return s <= 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
    case PIXMAN_OP_DARKEN:
      return std::min(b, s);
    case PIXMAN_OP_LIGHTEN:
      return std::max(b, s);
    case PIXMAN_OP_DIFFERENCE:
      return std::abs(b - s);
    case PIXMAN_OP_SOFT_LIGHT: {
      if (s <= 0.5) return b - (1 - 2 * s) * b * (1 - b);
      const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
      return b + (2 * s - 1) * (d - b);
    }
    default:  // OVER
      return s;
  }
}

Rgb blend(pixman_op_t op, const Rgb& b, const Rgb& s) {
  switch (op) {
    case PIXMAN_OP_HSL_HUE:
      return set_lum(set_sat(s, sat(b)), lum(b));
    case PIXMAN_OP_HSL_SATURATION:
      return set_lum(set_sat(b, sat(s)), lum(b));
    case PIXMAN_OP_HSL_COLOR:
      return set_lum(s, lum(b));
    case PIXMAN_OP_HSL_LUMINOSITY:
      return set_lum(b, lum(s));
    default: {
      Rgb out;
      for (int i = 0; i < 3; ++i) out.c[i] = separable(op, b.c[i], s.c[i]);
      return out;
    }
  }
}

// The premultiplied result of the operator for a source pixel (ours) at the
// opacity over an opaque destination: (1 - as) cb + as B(cb, cs).
uint32_t reference(pixman_op_t op, uint32_t s, uint32_t d, double opacity) {
  // The source as pixman reads it: premultiplied to 8 bits, then divided back.
  const uint32_t ps = premultiplied(s);
  const double as = channel(ps, 24) / 255.0;
  Rgb cs{}, cb{};
  for (int i = 0; i < 3; ++i) {
    cs.c[i] = as > 0 ? channel(ps, 16 - 8 * i) / 255.0 / as : 0;
    cb.c[i] = channel(d, 16 - 8 * i) / 255.0;
  }
  const Rgb mixed = blend(op, cb, cs);
  const double a = as * opacity;
  uint32_t out = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const double v = (1 - a) * cb.c[i] + a * mixed.c[i];
    out |= uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << (16 - 8 * i);
  }
  return out;
}

// ---- the two sides -------------------------------------------------------------

// One pixman composite: an operator, the source's content and a solid mask's
// opacity (1 for none).
struct PixmanCase {
  pixman_op_t op;
  const char* op_name;
  Content content;
  double opacity;
  std::string name() const {
    std::string n = std::string("pixman_") + op_name;
    if (opacity < 1) n += "_" + std::to_string(int(std::lround(opacity * 100))) + "pc";
    return n + "/" + content_name(content);
  }
};

// What each pixman case measured in this run, by name: its rate and the
// sampled rows of its first (checked) pass.
struct PixmanRun {
  double rate = 0;
  Pixels sampled;
};
std::map<std::string, PixmanRun>& pixman_runs() {
  static std::map<std::string, PixmanRun> runs;
  return runs;
}

void pixman_composite(const PixmanCase& c, Pixels& src, Pixels& dst) {
  pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, src.data(), kSide * 4);
  pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, dst.data(), kSide * 4);
  pixman_image_t* mask = nullptr;
  if (c.opacity < 1) {
    const pixman_color_t grey{0, 0, 0, uint16_t(std::lround(c.opacity * 65535))};
    mask = pixman_image_create_solid_fill(&grey);
  }
  pixman_image_composite32(c.op, s, mask, d, 0, 0, 0, 0, 0, 0, kSide, kSide);
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(s);
  pixman_image_unref(d);
}

double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void report(benchmark::State& state, double seconds) {
  state.counters["MPix"] = state.iterations() * kMegapixels / seconds;
}

void BM_Pixman(benchmark::State& state, PixmanCase c) {
  Buffers& b = buffers(c.content);
  Pixels src = b.pixman_src, dst = b.pixman_dst;
  pixman_composite(c, src, dst);
  // The first pass against the formula, on the sampled rows.
  const Pixels got = sample_rows(dst), s = sample_rows(b.src), d = sample_rows(b.dst);
  for (size_t i = 0; i < got.size(); ++i) {
    if (!within(got[i], reference(c.op, s[i], d[i], c.opacity), 2)) {
      state.SkipWithError("pixman's result is not the operator's formula");
      return;
    }
  }
  const double start = thread_seconds();
  for (auto _ : state) {
    pixman_composite(c, src, dst);
    benchmark::ClobberMemory();
  }
  const double took = thread_seconds() - start;
  report(state, took);
  pixman_runs()[c.name()] = {state.iterations() * kMegapixels / took, got};
}

// One of ours: a method in its mask-keeping form (item masking on, background
// off) or its alpha-computing form, at an opacity.
struct OurCase {
  short method;
  uint16_t opacity;
  bool alpha;
  Content content;
  std::string pixman;  // the pixman case it is compared with, or empty
  bool same_formula;   // whether its result must be pixman's
};

FloatCombineProc select(const OurCase& c, bool general) {
  set_force_general_combine(general);
  IRIPCombine rip;
  rip.float_combine_setup(c.opacity, false, c.method, true, false, false, false, c.alpha);
  set_force_general_combine(false);
  return rip.GetFloatCombineProc();
}

void combine_rows(FloatCombineProc proc, Pixels& dst, Pixels& src, int first_row, int row_step) {
  IRIPCombine rip;
  for (int y = first_row, row = 0; y < kSide; y += row_step, ++row) {
    rip.SetCombineCoordinates(0, y);
    const size_t at = size_t(row_step == 1 ? y : row) * kSide;
    proc(&dst[at], &src[at], short(kSide));
  }
}

// Whether our first pass is the general combine's on the sampled rows, and
// pixman's within 2 per premultiplied channel where the formulas are the same.
const char* check(const OurCase& c, const Pixels& sampled) {
  Buffers& b = buffers(c.content);
  Pixels src = sample_rows(b.src), want = sample_rows(b.dst);
  const FloatCombineProc general = select(c, true);
  IRIPCombine::float_combine_opacity = c.opacity;
  IRIPCombine rip;
  for (int y = 0, row = 0; y < kSide; y += kSampleRowStep, ++row) {
    rip.SetCombineCoordinates(0, y);
    general(&want[size_t(row) * kSide], &src[size_t(row) * kSide], short(kSide));
  }
  if (sampled != want) return "our result is not the general combine's";
  if (c.same_formula) {
    const Pixels& theirs = pixman_runs()[c.pixman].sampled;
    if (theirs.size() != sampled.size()) return "its pixman case did not run first (widen the filter)";
    for (size_t i = 0; i < sampled.size(); ++i)
      if (!within(premultiplied(sampled[i]), theirs[i], 2)) return "our result is not pixman's";
  }
  return nullptr;
}

void BM_Ours(benchmark::State& state, OurCase c) {
  Buffers& b = buffers(c.content);
  Pixels src = b.src, dst = b.dst;
  const FloatCombineProc proc = select(c, false);
  IRIPCombine rip;
  rip.float_combine_setup(c.opacity, false, c.method, true, false, false, false, c.alpha);
  combine_rows(proc, dst, src, 0, 1);
  if (const char* error = check(c, sample_rows(dst))) {
    state.SkipWithError(error);
    return;
  }
  rip.float_combine_setup(c.opacity, false, c.method, true, false, false, false, c.alpha);
  const double start = thread_seconds();
  for (auto _ : state) {
    combine_rows(proc, dst, src, 0, 1);
    benchmark::ClobberMemory();
  }
  const double took = thread_seconds() - start;
  report(state, took);
  if (!c.pixman.empty() && pixman_runs()[c.pixman].rate > 0) {
    state.counters["vs_pixman"] = state.iterations() * kMegapixels / took / pixman_runs()[c.pixman].rate;
  }
}

// ---- the cases -------------------------------------------------------------------

constexpr uint16_t kFull = 65535, kSixty = 39321;

// Methods with a pixman operator: number, name, operator, and whether its
// mask-keeping and alpha-computing forms follow the operator's formula (soft
// light, difference and the hue methods have formulas of their own).
struct Method {
  short number;
  const char* name;
  pixman_op_t op;
  const char* op_name;
  bool same_mask_keeping, same_alpha;
};
const Method kMethods[] = {
    {0, "normal", PIXMAN_OP_OVER, "over", true, true},
    {11, "multiply", PIXMAN_OP_MULTIPLY, "multiply", true, true},
    {12, "screen", PIXMAN_OP_SCREEN, "screen", true, true},
    {13, "overlay", PIXMAN_OP_OVERLAY, "overlay", true, true},
    {14, "soft_light", PIXMAN_OP_SOFT_LIGHT, "soft_light", false, true},
    {15, "hard_light", PIXMAN_OP_HARD_LIGHT, "hard_light", true, true},
    {17, "darken", PIXMAN_OP_DARKEN, "darken", true, true},
    {18, "lighten", PIXMAN_OP_LIGHTEN, "lighten", true, true},
    {19, "difference", PIXMAN_OP_DIFFERENCE, "difference", false, true},
    {21, "hue", PIXMAN_OP_HSL_HUE, "hsl_hue", false, false},
    {22, "saturation", PIXMAN_OP_HSL_SATURATION, "hsl_saturation", false, false},
    {23, "color", PIXMAN_OP_HSL_COLOR, "hsl_color", false, false},
    {24, "luminosity", PIXMAN_OP_HSL_LUMINOSITY, "hsl_luminosity", false, false},
};

// Methods pixman has no operator for.
struct OwnMethod {
  short number;
  const char* name;
};
const OwnMethod kOwnMethods[] = {{1, "dye"},       {2, "colorize"}, {3, "reverse"},   {5, "zb"},
                                 {6, "shift_hue"}, {9, "dissolve"}, {25, "gel_cover"}};

void add_pixman(const PixmanCase& c) {
  if (pixman_runs().count(c.name())) return;
  pixman_runs()[c.name()];
  benchmark::RegisterBenchmark(c.name().c_str(), BM_Pixman, c)->Unit(benchmark::kMillisecond);
}

void add_ours(const std::string& name, OurCase c) {
  benchmark::RegisterBenchmark(name.c_str(), BM_Ours, c)->Unit(benchmark::kMillisecond);
}

// Each pixman case is registered (and so runs) before the cases compared with it.
void add_compared(const Method& m, const char* form, uint16_t opacity, bool alpha, Content content,
                  bool same_formula) {
  const PixmanCase p{m.op, m.op_name, content, opacity / 65535.0};
  add_pixman(p);
  add_ours(std::string(m.name) + "_" + form + "/" + content_name(content),
           {m.number, opacity, alpha, content, p.name(), same_formula});
}

struct Registrar {
  Registrar() {
    const Method& normal = kMethods[0];
    for (Content content : {Content::Partial, Content::Opaque}) {
      add_compared(normal, "over", kFull, false, content, true);
      add_compared(normal, "alpha", kFull, true, content, true);
    }
    add_compared(normal, "over_60pc", kSixty, false, Content::Partial, true);
    add_compared(normal, "alpha_60pc", kSixty, true, Content::Partial, true);
    for (const Method& m : kMethods) {
      if (m.number == 0) continue;
      add_compared(m, "over", kFull, false, Content::Partial, m.same_mask_keeping);
      add_compared(m, "alpha", kFull, true, Content::Partial, m.same_alpha);
    }
    for (const OwnMethod& m : kOwnMethods) {
      for (bool alpha : {false, true})
        add_ours(std::string(m.name) + (alpha ? "_alpha" : "_over") + "/partial",
                 {m.number, kFull, alpha, Content::Partial, "", false});
    }
  }
} registrar;

}  // namespace
