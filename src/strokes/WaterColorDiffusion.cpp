// One diffusion pass of a wet watercolour layer: the deposit step lets water evaporate and
// suspended dye settle into the paper (picking some paper dye back up); the diffuse step lets water
// run from each wet pixel to one chosen neighbour two pixels away (or adjacent, in the accurate
// variant), carrying dye with it. The neighbour is the one with the largest value: the water
// difference, the grain difference, a random term and the wind's bias.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "brushengine/core/DyePixel.h"
#include "brushengine/core/HostRecords.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/combine/CombineTargets.h"
#include "raster/math/FixedConversions.h"
#include "raster/combine/FloatLanes.h"
#include "strokes/MediaLayers.h"
#include "strokes/WaterColorInternals.h"
#include "strokes/WaterColorRandom.h"
#include "strokes/WaterColorTokens.h"

// The lane helpers are all inlined: no vector crosses a call between the AVX2 and the plain
// builds.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// Column and row offsets of the sixteen directions on the ring at distance 2, counter-clockwise
// from the right, up being towards smaller rows.
constexpr int kRing[16][2] = {{2, 0},  {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2}, {-2, -1},
                              {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2}, {0, 2},  {1, 2},   {2, 2},   {2, 1}};
// The accurate variant's eight adjacent neighbours, in evaluation order, with their directions.
constexpr int kAdjacentOrder[8] = {4, 0, 12, 8, 6, 2, 14, 10};

// The diffusion rows, grown on demand and never shrunk: start-of-step dye and water, the live
// rows that transfers write, and the paper grain under the window as floats, five of each.
struct DiffusionRows {
  std::array<std::vector<uint32_t>, 5> rd, rw, wd, ww;
  std::array<std::vector<float>, 5> gf;
  // One row's transfers, chosen before any is made: the candidate (-1: a dry pixel), the water
  // moved and its share of the source's water (16.16).
  std::vector<int32_t> choice, fraction;
  std::vector<float> amount;
  long size = 0;
};
DiffusionRows& rows() {
  static DiffusionRows r;
  return r;
}

const BrushDefinition& def() {
  static const BrushDefinition none{};
  return glbTessary.bdef ? *glbTessary.bdef : none;
}

long positive_mod(long a, long n) { return n <= 0 ? 0 : ((a % n) + n) % n; }

// The grain under window positions: each column wrapped on its own.
struct Grain {
  const uint8_t* body = nullptr;
  long ncols = 0, nrows = 0, stride = 0, xoff = 0, yoff = 0;
  Grain() {
    body = glbTessary.grain_body ? *glbTessary.grain_body : nullptr;
    ncols = glbTessary.grain_ncols ? *glbTessary.grain_ncols : 0;
    nrows = glbTessary.grain_nrows ? *glbTessary.grain_nrows : 0;
    stride = glbTessary.grain_x_ncols ? *glbTessary.grain_x_ncols : ncols;
    xoff = glbTessary.grain_x_offset ? *glbTessary.grain_x_offset : 0;
    yoff = glbTessary.grain_y_offset ? *glbTessary.grain_y_offset : 0;
    if (ncols <= 0 || nrows <= 0 || stride < ncols) body = nullptr;
  }
  int at(long x, long y) const {
    if (!body) return 0;
    return body[positive_mod(y + yoff, nrows) * stride + positive_mod(x + xoff, ncols)];
  }
};

// What weighs a candidate besides the water difference: the grain difference's factor and the
// wind's bias.
struct Chooser {
  float capillary;
  float wind;  // 40 x the wind's amount
};

// The share of a source's start-of-step water that `amount` is, in 16.16.
inline int32_t water_fraction(float amount, float source_water) {
  return DoubleToFixed(double(amount) / double(source_water));
}

// The transfer of `amount` of water (`fraction` of the source's start-of-step water) from a
// source's live cells to a neighbour's, carrying that share of the source's start-of-step dye.
inline void transfer(float amount, int32_t fraction, uint32_t source_dye, uint32_t& source_dye_cell,
                     float& source_water_cell, uint32_t& neighbour_dye_cell, float& neighbour_water_cell) {
  if (!(amount > 0)) return;
  if (source_dye_cell != 0 || neighbour_dye_cell != 0) {
    const dyePixel start(source_dye);
    const uint32_t k[3] = {uint32_t((int64_t(start.GetCyan()) * fraction) >> 16),
                           uint32_t((int64_t(start.GetMagenta()) * fraction) >> 16),
                           uint32_t((int64_t(start.GetYellow()) * fraction) >> 16)};
    dyePixel s(source_dye_cell), n(neighbour_dye_cell);
    // The live source may hold less than the start-of-step amount moved: never below 0.
    s.StoreLimitLo(std::max<int32_t>(s.GetCyan() - int32_t(k[0]), 0),
                   std::max<int32_t>(s.GetMagenta() - int32_t(k[1]), 0),
                   std::max<int32_t>(s.GetYellow() - int32_t(k[2]), 0));
    n.StoreLimitHi(n.GetCyan() + int32_t(k[0]), n.GetMagenta() + int32_t(k[1]),
                   n.GetYellow() + int32_t(k[2]));
    source_dye_cell = s.Get();
    neighbour_dye_cell = n.Get();
  }
  source_water_cell -= amount;
  neighbour_water_cell += amount;
}

// The transfer from a source (start-of-step dye and water, live cells) to a neighbour.
inline void diffuse(float share, uint32_t source_dye, float source_water, uint32_t& source_dye_cell,
                    float& source_water_cell, float neighbour_water, uint32_t& neighbour_dye_cell,
                    float& neighbour_water_cell) {
  const float amount = (source_water - neighbour_water) * share;
  if (!(amount > 0)) return;
  transfer(amount, water_fraction(amount, source_water), source_dye, source_dye_cell, source_water_cell,
           neighbour_dye_cell, neighbour_water_cell);
}

}  // namespace

bool water_color_layer::use_diffusion_buffers(long n) {
  DiffusionRows& r = rows();
  if (r.size >= n) return true;
  try {
    if (strokes_state.refuse_wet_buffers) throw std::bad_alloc();
    for (int i = 0; i < 5; ++i) {
      r.rd[size_t(i)].assign(size_t(n), 0);
      r.wd[size_t(i)].assign(size_t(n), 0);
      r.rw[size_t(i)].assign(size_t(n), 0);
      r.ww[size_t(i)].assign(size_t(n), 0);
      r.gf[size_t(i)].assign(size_t(n), 0.0f);
    }
    r.choice.assign(size_t(n), 0), r.fraction.assign(size_t(n), 0), r.amount.assign(size_t(n), 0.0f);
  } catch (const std::bad_alloc&) {
    for (int i = 0; i < 5; ++i) {
      r.rd[size_t(i)] = {}, r.wd[size_t(i)] = {}, r.rw[size_t(i)] = {}, r.ww[size_t(i)] = {};
      r.gf[size_t(i)] = {};
    }
    r.choice = {}, r.fraction = {}, r.amount = {};
    r.size = 0;
    host_stop_alert(kWaterColorOutOfMemory);
    return false;
  }
  r.size = n;
  return true;
}

namespace {
struct Vec {
  double x, y;
};
Vec dirvec(int d) {
  if (d < 0 || d > 15) return {0, 0};
  const double x = kRing[d][0], y = -kRing[d][1];
  const double len = std::sqrt(x * x + y * y);
  return {x / len, y / len};
}
double angle_of(Vec v) {
  double a = std::atan2(v.y, v.x);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}
}  // namespace

void water_color_layer::use_directional_diffusion_tables() {
  const BrushDefinition& b = def();
  const bool accurate = b.diffuse_accurate != 0;
  if (diffuse_direc_ready && b.diffuse_direction == installed_diffuse_direc &&
      b.diffuse_direction_amount == installed_diffuse_direc_amount && accurate == installed_diffuse_accurate)
    return;
  std::fill(std::begin(diffuse_direc_table), std::end(diffuse_direc_table), 0.0f);
  const int step = accurate ? 2 : 1;
  const double theta = b.diffuse_direction;
  const Vec u{std::cos(theta), std::sin(theta)};
  int i = 0, j = step;
  for (i = 0; i < 16; i += step) {
    j = (i + step) % 16;
    const Vec a = dirvec(i), c = dirvec(j);
    if (u.y * c.x - u.x * c.y <= 0.00001 && u.x * a.y - u.y * a.x <= 0.00001) break;
  }
  if (i >= 16) i = 16 - step, j = 0;
  const double alpha = angle_of(dirvec(i));
  double beta = angle_of(dirvec(j));
  if (alpha > beta) beta += 2 * std::numbers::pi;
  const double t = (theta - alpha) / (beta - alpha);
  diffuse_direc_table[i] = float(1 - t);
  diffuse_direc_table[j] = float(1 - (1 - t));
  installed_diffuse_direc = b.diffuse_direction;
  installed_diffuse_direc_amount = b.diffuse_direction_amount;
  installed_diffuse_accurate = accurate;
  diffuse_direc_ready = true;
}

bool water_color_layer::suspension_loop(Rect& changed) {
  if (is_dry) {
    changed = Rect{0, 0, 0, 0};
    return false;
  }
  const Rect remembered = wet_rect;
  bool ran = deposit_step();
  ran = (def().diffuse_accurate ? diffuse_step_small() : diffuse_step()) && ran;
  Rect out = remembered;
  if (!is_dry)
    out = Rect{std::min(out.top, wet_rect.top), std::min(out.left, wet_rect.left),
               std::max(out.bottom, wet_rect.bottom), std::max(out.right, wet_rect.right)};
  changed = out;
  // Recorded once the pass ran, so a script replays as many passes as were made.
  if (ran) rec_water_color_token(kTokenDiffuseWaterColorLayer);
  draw_icon();
  return true;
}

namespace {

// What the deposit step's rule reads besides the pixel: the pick-up held to 0..1, the water that
// evaporates at once, the drying rate and how much the grain soaks in.
struct SettleRule {
  float pickup, evaporation, dry_rate, soak;
};

// The lanes of a comparison that hold, as bits (lane j at bit j).
[[gnu::always_inline]] inline uint32_t lane_bits(LaneInts v) {
  uint32_t bits = 0;
  for (int j = 0; j < kLanes; ++j) bits |= uint32_t(v[j] != 0) << j;
  return bits;
}
constexpr uint32_t kAllLanes = (1u << kLanes) - 1;

// A dye field as StoreLimit keeps it: 1023 for a value of 1024 or more or below 0.
[[gnu::always_inline]] inline LaneInts limit_field(LaneInts v) { return (v < 0) | (v > 1023) ? 1023 : v; }
[[gnu::always_inline]] inline LaneWords pack_fields(const LaneInts* v) {
  return LaneWords(limit_field(v[0]) << 20 | limit_field(v[1]) << 10 | limit_field(v[2]));
}

// The deposit of eight neighbouring pixels, each lane doing what the one-pixel rule does in the
// same float operations (so the same bytes); returns the lanes left wet as bits.
[[gnu::always_inline]] inline uint32_t settle_lanes(uint32_t* paper, uint32_t* sus, float* water,
                                                    const uint8_t* grain, const SettleRule& rule) {
  LaneFloats w;
  std::memcpy(&w, water, sizeof w);
  const LaneInts active = w > 0;
  if (!lane_bits(active)) return 0;
  LaneWords P, S;
  std::memcpy(&P, paper, sizeof P);
  std::memcpy(&S, sus, sizeof S);
  LaneInts p[3] = {LaneInts(P >> 20 & 1023), LaneInts(P >> 10 & 1023), LaneInts(P & 1023)};
  LaneInts s[3] = {LaneInts(S >> 20 & 1023), LaneInts(S >> 10 & 1023), LaneInts(S & 1023)};
  LaneInts moved{};
  if (rule.pickup > 0) {
    for (int c = 0; c < 3; ++c) {
      LaneInts take =
          __builtin_convertvector(__builtin_convertvector(p[c], LaneFloats) * rule.pickup, LaneInts);
      take = take > 0 ? take : 0;
      p[c] -= take, s[c] += take;
      moved |= take;
    }
  }
  const float E = rule.evaporation;
  const LaneInts all_gone = E > w;
  const LaneFloats removed_part = E + (w - E) * rule.dry_rate;
  LaneFloats ratio = removed_part / w;
  ratio = ratio < 0 ? 0 : ratio;
  uint8_t g8[kLanes];
  std::memcpy(g8, grain, sizeof g8);
  LaneInts g;
  for (int j = 0; j < kLanes; ++j) g[j] = g8[j];
  const LaneFloats soaked =
      ((__builtin_convertvector(g, LaneFloats) * 0.0039216f - 1.0f) * rule.soak + 1.0f) * ratio;
  const LaneFloats f_part = ratio >= 1 ? 1.0f : soaked;
  const LaneFloats removed = all_gone ? w : removed_part;
  const LaneFloats f = all_gone ? 1.0f : f_part;
  const LaneInts settling = f > 0;
  // min(f, 1) as std::min takes it: 1 only where 1 is less than f.
  const LaneFloats share = 1.0f < f ? 1.0f : f;
  for (int c = 0; c < 3; ++c) {
    LaneInts settle = __builtin_convertvector(__builtin_convertvector(s[c], LaneFloats) * share, LaneInts);
    settle = (settle > 0 ? settle : 0) & settling;
    s[c] -= settle, p[c] += settle;
    moved |= settle;
  }
  const LaneInts changed = active & (moved != 0);
  const LaneWords new_paper = changed ? pack_fields(p) : P, new_sus = changed ? pack_fields(s) : S;
  std::memcpy(paper, &new_paper, sizeof new_paper);
  std::memcpy(sus, &new_sus, sizeof new_sus);
  LaneFloats left = w - removed;
  left = left < 0 ? 0 : left;
  const LaneFloats new_water = active ? left : w;
  std::memcpy(water, &new_water, sizeof new_water);
  return lane_bits(active & (left > 0));
}

// The deposit of a row's first n pixels, eight at a time (n a multiple of eight); the first and
// last left wet join first_wet and last_wet.
JOT_FC_CLONES void settle_row(uint32_t* paper, uint32_t* sus, float* water, const uint8_t* grain, int n,
                              const SettleRule& rule, int& first_wet, int& last_wet) {
  for (int i = 0; i < n; i += kLanes) {
    const uint32_t wet_lanes = settle_lanes(paper + i, sus + i, water + i, grain + i, rule);
    if (wet_lanes) {
      if (first_wet < 0) first_wet = i + std::countr_zero(wet_lanes);
      last_wet = i + 31 - std::countl_zero(wet_lanes);
    }
  }
}

}  // namespace

bool water_color_layer::deposit_step() {
  Rect r{std::max<short>(wet_rect.top, 0), std::max<short>(wet_rect.left, 0),
         std::min(wet_rect.bottom, height), std::min(wet_rect.right, width)};
  if (r.top >= r.bottom || r.left >= r.right) {
    is_dry = true;
    return true;
  }
  water_color_touch(this, kTouchSuspendedDye, r);
  water_color_touch(this, kTouchPaperDye, r);
  water_color_touch(this, kTouchWater, r);
  const short n = short(r.right - r.left);
  if (!use_scans(n)) return false;
  const BrushDefinition& b = def();
  const float pickup = std::clamp(b.pickup, 0.0f, 1.0f);
  Rect wet{0, 0, 0, 0};
  bool any = false;
  const float evaporation = b.evaporation_threshold, dry_rate = b.dry_rate, soak = b.grain_soak_in;
  // One pixel: paper dye picked up into the suspension, water evaporating, suspended dye settling
  // by the share of the water that left (grain g); false when it holds no water.
  const auto settle_pixel = [&](int i, int g) {
    float w = sus_water_scan[i];
    if (!(w > 0)) return false;
    dyePixel P(paper_dye_scan[i]), S(sus_dye_scan[i]);
    int32_t p[3] = {P.GetCyan(), P.GetMagenta(), P.GetYellow()};
    int32_t s[3] = {S.GetCyan(), S.GetMagenta(), S.GetYellow()};
    bool changed = false;
    if (pickup > 0) {
      for (int k = 0; k < 3; ++k) {
        const int32_t take = std::max<int32_t>(int32_t(float(p[k]) * pickup), 0);
        p[k] -= take, s[k] += take;
        changed = changed || take != 0;
      }
    }
    float removed, f;
    if (evaporation > w) {
      removed = w;
      f = 1;
    } else {
      removed = evaporation + (w - evaporation) * dry_rate;
      float ratio = removed / w;
      if (ratio < 0) ratio = 0;
      f = ratio >= 1 ? 1.0f : ((float(g) * 0.0039216f - 1.0f) * soak + 1.0f) * ratio;
    }
    if (f > 0) {
      for (int k = 0; k < 3; ++k) {
        const int32_t settle = std::max<int32_t>(int32_t(float(s[k]) * std::min(f, 1.0f)), 0);
        s[k] -= settle, p[k] += settle;
        changed = changed || settle != 0;
      }
    }
    if (changed) {
      P.StoreLimit(p[0], p[1], p[2]);
      S.StoreLimit(s[0], s[1], s[2]);
      paper_dye_scan[i] = P.Get();
      sus_dye_scan[i] = S.Get();
    }
    w -= removed;
    if (w < 0) w = 0;
    sus_water_scan[i] = w;
    return w > 0;
  };
  std::vector<uint8_t> grain_bytes(size_t(n), 0);
  for (short y = r.top; y < r.bottom; ++y) {
    paper_dye_get(y, r.left, n, paper_dye_scan);
    sus_dye_get(y, r.left, n, sus_dye_scan);
    sus_water_get(y, r.left, n, sus_water_scan);
    GrainLineIter grain(y, r.left);
    for (short i = 0; i < n; ++i, ++grain) grain_bytes[size_t(i)] = uint8_t(*grain);
    int first_wet = -1, last_wet = -1;
    int i = 0;
    if (!strokes_state.plain_wet_passes) {
      i = n / kLanes * kLanes;
      settle_row(paper_dye_scan, sus_dye_scan, sus_water_scan, grain_bytes.data(), i,
                 SettleRule{pickup, evaporation, dry_rate, soak}, first_wet, last_wet);
    }
    for (; i < n; ++i)
      if (settle_pixel(i, grain_bytes[size_t(i)])) {
        if (first_wet < 0) first_wet = i;
        last_wet = i;
      }
    // The row's wet span joins the wet rectangle.
    if (first_wet >= 0) {
      const short x0 = short(r.left + first_wet), x1 = short(r.left + last_wet + 1);
      if (!any) wet = Rect{y, x0, short(y + 1), x1};
      wet = Rect{std::min(wet.top, y), std::min(wet.left, x0), std::max<short>(wet.bottom, short(y + 1)),
                 std::max(wet.right, x1)};
      any = true;
    }
    paper_dye_put(y, r.left, n, paper_dye_scan);
    sus_dye_put(y, r.left, n, sus_dye_scan);
    sus_water_put(y, r.left, n, sus_water_scan);
  }
  if (any) {
    is_dry = false;
    wet_rect = wet;
  } else {
    is_dry = true;
  }
  return true;
}

namespace {

// The candidates of each step, in evaluation order: direction and (column, row) offsets.
struct Candidates {
  int count;
  int dir[16], dx[16], dy[16];
};
constexpr Candidates candidates_of(int reach) {
  Candidates c{};
  if (reach == 2) {
    for (int d = 0; d < 16; ++d)
      c.dir[c.count] = d, c.dx[c.count] = kRing[d][0], c.dy[c.count] = kRing[d][1], ++c.count;
  } else {
    for (int d : kAdjacentOrder)
      c.dir[c.count] = d, c.dx[c.count] = kRing[d][0] / 2, c.dy[c.count] = kRing[d][1] / 2, ++c.count;
  }
  return c;
}

// What a pixel's choice reads: per candidate its start-of-step water and grain (floats, at the
// candidate's column offset) and its chance of the wind; the centre's grain; the random numbers.
template <int count>
struct ChoiceInputs {
  const float* water[count];
  const float* grain[count];
  float wind_chance[count];
  float flat_grain;  // 0 times the capillary factor: the grain term on a flat paper
  bool grained;
  Chooser choose;
};

// The first candidate of the largest value, as a running comparison finds it (a later candidate
// wins only when strictly larger; a first value that is not a number stays the choice). A
// candidate's value: the water difference, the grain difference times the capillary factor, the
// wind where its chance beats the random number, then the random number (summed in float: the
// same value as a sum made in double and rounded to float).
template <int count>
int choose_candidate(const ChoiceInputs<count>& in, int i, float water, float centre_grain, const float* r) {
  const Chooser& ch = in.choose;
#if defined(__SSE2__)
  // Four candidates at a time; no branch per candidate, as the values are random.
  constexpr int quads = count / 4;
  const __m128 W = _mm_set1_ps(water);
  __m128 v[quads];
  int unordered = 0;
  for (int q = 0; q < quads; ++q) {
    const int c = 4 * q;
    const __m128 sw = _mm_setr_ps(in.water[c][i], in.water[c + 1][i], in.water[c + 2][i], in.water[c + 3][i]);
    __m128 t = _mm_sub_ps(W, sw);
    if (in.grained) {
      const __m128 g =
          _mm_setr_ps(in.grain[c][i], in.grain[c + 1][i], in.grain[c + 2][i], in.grain[c + 3][i]);
      // Grain levels are whole numbers below 256: their float difference is the exact one.
      t = _mm_add_ps(t, _mm_mul_ps(_mm_sub_ps(g, _mm_set1_ps(centre_grain)), _mm_set1_ps(ch.capillary)));
    } else {
      t = _mm_add_ps(t, _mm_set1_ps(in.flat_grain));
    }
    const __m128 rq = _mm_loadu_ps(r + c);
    if (ch.wind != 0) {
      const __m128 chance = _mm_loadu_ps(in.wind_chance + c);
      const __m128 blown = _mm_and_ps(_mm_cmpgt_ps(chance, _mm_setzero_ps()), _mm_cmpgt_ps(chance, rq));
      t = _mm_or_ps(_mm_and_ps(blown, _mm_add_ps(t, _mm_set1_ps(ch.wind))), _mm_andnot_ps(blown, t));
    }
    v[q] = _mm_add_ps(t, rq);
    unordered |= _mm_movemask_ps(_mm_cmpunord_ps(v[q], v[q]));
  }
  if (!unordered) {
    __m128 m = v[0];
    for (int q = 1; q < quads; ++q) m = _mm_max_ps(m, v[q]);
    m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_max_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    uint32_t holding = 0;
    for (int q = 0; q < quads; ++q) holding |= uint32_t(_mm_movemask_ps(_mm_cmpeq_ps(v[q], m))) << (4 * q);
    return std::countr_zero(holding);
  }
#endif
  // One candidate at a time (and where a value is not a number).
  int chosen = 0;
  float best = 0;
  for (int c = 0; c < count; ++c) {
    float value = water - in.water[c][i];
    value = value + (in.grained ? (in.grain[c][i] - centre_grain) * ch.capillary : in.flat_grain);
    if (ch.wind != 0 && in.wind_chance[c] > 0 && in.wind_chance[c] > r[c]) value = value + ch.wind;
    value = value + r[c];
    if (c == 0 || value > best) chosen = c, best = value;
  }
  return chosen;
}

// One wet pixel's choice, with the random numbers it takes (a run of them where the ring has
// one before its end, else one at a time).
template <int count>
int choose_pixel(const ChoiceInputs<count>& in, int i, float water, float centre_grain) {
  float drawn[16];
  const float* r = RandomBuffer::Take(count);
  if (!r) {
    for (int c = 0; c < count; ++c) drawn[c] = RandomBuffer::Next();
    r = drawn;
  }
  return choose_candidate<count>(in, i, water, centre_grain, r);
}

typedef double LaneDoubles __attribute__((vector_size(8 * kLanes)));
typedef int64_t LaneLongs __attribute__((vector_size(8 * kLanes)));

[[gnu::always_inline]] inline LaneFloats load_floats(const float* p) {
  LaneFloats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline LaneFloats splat(float x) { return LaneFloats{} + x; }

// What the choices of eight pixels read that stays the same along a row: the random ring's
// columns by place mod 16 (column k: BySixteen(k mod 16), one further along from k = 16 on) and
// the grain term on a flat paper.
struct LaneConstants {
  const float* random_columns[32];
  LaneFloats flat_grain;
};

// Candidate c's random numbers of eight pixels in a row that took `count` each from the ring's
// place p on (p = 16 q + residue): pixel j's is the value at p + count j + c.
template <int count>
[[gnu::always_inline]] inline LaneFloats lane_randoms(const float* const* columns, long q, int c) {
  if constexpr (count == 16) {
    return load_floats(columns[c] + q);
  } else {
    static_assert(count == 8);
    float even[4], odd[4];
    std::memcpy(even, columns[c] + q, sizeof even);
    std::memcpy(odd, columns[c + 8] + q, sizeof odd);
    return LaneFloats{even[0], odd[0], even[1], odd[1], even[2], odd[2], even[3], odd[3]};
  }
}

// The choices, water moved and fractions of eight wet pixels from i on, whose random numbers start
// at r: each lane makes choose_candidate's comparisons in its order, in the same float operations.
template <int count, bool grained, bool windy>
[[gnu::always_inline]] inline void choose_lanes(const ChoiceInputs<count>& in, const LaneConstants& k, int i,
                                                LaneFloats W, const float* centre_grain, const float* r,
                                                float share, int32_t* choice, float* amount,
                                                int32_t* fraction) {
  const long place = RandomBuffer::PlaceOf(r);
  const float* const* columns = k.random_columns + (place & 15);
  const long q = place >> 4;
  LaneFloats G{};
  if constexpr (grained) G = load_floats(centre_grain + i);
  LaneFloats best{}, best_diff{};
  LaneInts chosen{};
#pragma GCC unroll 16
  for (int c = 0; c < count; ++c) {
    const LaneFloats diff = W - load_floats(in.water[c] + i);
    LaneFloats t;
    if constexpr (grained) t = diff + (load_floats(in.grain[c] + i) - G) * in.choose.capillary;
    else t = diff + k.flat_grain;
    const LaneFloats rc = lane_randoms<count>(columns, q, c);
    if (windy && in.wind_chance[c] > 0) {
      const LaneInts blown = splat(in.wind_chance[c]) > rc;
      t = blown ? t + in.choose.wind : t;
    }
    const LaneFloats v = t + rc;
    if (c == 0) {
      best = v, best_diff = diff;
    } else {
      const LaneInts larger = v > best;
      best = larger ? v : best;
      best_diff = larger ? diff : best_diff;
      chosen = larger ? LaneInts{} + c : chosen;
    }
  }
  const LaneFloats moved = best_diff * share;
  const LaneDoubles shifted =
      __builtin_convertvector(moved, LaneDoubles) / __builtin_convertvector(W, LaneDoubles) +
      103079215104.0;  // as DoubleToFixed
  LaneLongs bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  const LaneInts f = __builtin_convertvector(bits, LaneInts);
  std::memcpy(choice + i, &chosen, sizeof chosen);
  std::memcpy(amount + i, &moved, sizeof moved);
  std::memcpy(fraction + i, &f, sizeof f);
}

// The choices of a row's pixels from..to (start-of-step water, centre grain), taking the random
// numbers in pixel order: eight wet pixels at a time where their numbers lie in one run, else one
// pixel at a time. A dry pixel's choice is -1.
template <int count, bool grained, bool windy>
[[gnu::always_inline]] inline void choose_row_body(const ChoiceInputs<count>& in, const float* water,
                                                   const float* grain, float share, int from, int to,
                                                   int32_t* choice, float* amount, int32_t* fraction) {
  const bool by_lanes = RandomBuffer::HasBySixteen();
  LaneConstants k{};
  if (by_lanes)
    for (int c = 0; c < 32; ++c) k.random_columns[c] = RandomBuffer::BySixteen(c & 15) + (c >> 4);
  k.flat_grain = splat(in.flat_grain);
  int i = from;
  while (i < to) {
    if (by_lanes && i + kLanes <= to) {
      const LaneFloats W = load_floats(water + i);
      if (lane_bits(W > 0) == kAllLanes) {
        if (const float* r = RandomBuffer::Take(kLanes * count)) {
          choose_lanes<count, grained, windy>(in, k, i, W, grain, r, share, choice, amount, fraction);
          i += kLanes;
          continue;
        }
      }
    }
    const float w = water[i];
    if (!(w > 0)) {
      choice[i] = -1;
    } else {
      const int c = choose_pixel<count>(in, i, w, grain[i]);
      amount[i] = (w - in.water[c][i]) * share;
      fraction[i] = water_fraction(amount[i], w);
      choice[i] = c;
    }
    ++i;
  }
}

template <int count>
[[gnu::always_inline]] inline void choose_row_of(const ChoiceInputs<count>& in, const float* water,
                                                 const float* grain, float share, int from, int to,
                                                 int32_t* choice, float* amount, int32_t* fraction) {
  const bool windy = in.choose.wind != 0;
  if (in.grained && windy)
    choose_row_body<count, true, true>(in, water, grain, share, from, to, choice, amount, fraction);
  else if (in.grained)
    choose_row_body<count, true, false>(in, water, grain, share, from, to, choice, amount, fraction);
  else if (windy)
    choose_row_body<count, false, true>(in, water, grain, share, from, to, choice, amount, fraction);
  else choose_row_body<count, false, false>(in, water, grain, share, from, to, choice, amount, fraction);
}

JOT_FC_CLONES void choose_row(const ChoiceInputs<16>& in, const float* water, const float* grain, float share,
                              int from, int to, int32_t* choice, float* amount, int32_t* fraction) {
  choose_row_of<16>(in, water, grain, share, from, to, choice, amount, fraction);
}
JOT_FC_CLONES void choose_row(const ChoiceInputs<8>& in, const float* water, const float* grain, float share,
                              int from, int to, int32_t* choice, float* amount, int32_t* fraction) {
  choose_row_of<8>(in, water, grain, share, from, to, choice, amount, fraction);
}

// The shared course of both diffuse steps: `reach` 2 (sixteen directions on the ring) or 1 (the
// eight adjacent pixels).
template <int reach>
bool diffuse_course(water_color_layer* l) {
  if (l->is_dry) return true;
  const Rect& wr = l->wet_rect;
  const Rect R{short(std::max(0, wr.top - reach)), short(std::max(0, wr.left - reach)),
               short(std::min<int>(l->height, wr.bottom + reach)),
               short(std::min<int>(l->width, wr.right + reach))};
  water_color_touch(l, kTouchSuspendedDye, R);
  water_color_touch(l, kTouchWater, R);
  if (!water_color_layer::use_diffusion_buffers(long(l->width) + 2 * reach)) return false;
  water_color_layer::use_directional_diffusion_tables();
  const Rect w{std::max<short>(wr.top, 0), std::max<short>(wr.left, 0), std::min(wr.bottom, l->height),
               std::min(wr.right, l->width)};
  if (w.top >= w.bottom || w.left >= w.right) {
    l->wet_rect = R;
    return true;
  }
  DiffusionRows& b = rows();
  const int span = 2 * reach + 1;
  const short L = short(w.left - reach);
  const short n = short(w.right - w.left + 2 * reach);
  const auto slot = [span](int y) { return size_t(((y % span) + span) % span); };
  const Grain grain;
  // The grain column of each window column, wrapped on its own (no read passes a grain row's end).
  std::vector<int> grain_column(size_t(n), 0);
  if (grain.body)
    for (int i = 0; i < n; ++i) grain_column[size_t(i)] = int(positive_mod(L + i + grain.xoff, grain.ncols));
  const auto enter = [&](int y) {
    const size_t s = slot(y);
    l->sus_dye_get(short(y), L, n, b.rd[s].data());
    l->sus_water_get(short(y), L, n, reinterpret_cast<float*>(b.rw[s].data()));
    std::copy(b.rd[s].begin(), b.rd[s].begin() + n, b.wd[s].begin());
    std::copy(b.rw[s].begin(), b.rw[s].begin() + n, b.ww[s].begin());
    if (grain.body) {
      const uint8_t* g = grain.body + positive_mod(y + grain.yoff, grain.nrows) * grain.stride;
      float* f = b.gf[s].data();
      for (int i = 0; i < n; ++i) f[i] = float(g[grain_column[size_t(i)]]);
    }
  };
  const auto leave = [&](int y) {
    const size_t s = slot(y);
    l->sus_dye_put(short(y), L, n, b.wd[s].data());
    l->sus_water_put(short(y), L, n, reinterpret_cast<const float*>(b.ww[s].data()));
  };
  const BrushDefinition& def_now = def();
  const Chooser choose{def_now.capillary_factor, 40.0f * def_now.diffuse_direction_amount};
  // Held to 0..1: a larger share would move more dye than the source holds and leave the fields.
  const float share = std::clamp(def_now.diffusion_amount, 0.0f, 1.0f);
  static constexpr Candidates cand = candidates_of(reach);
  constexpr int count = cand.count;
  ChoiceInputs<count> in{};
  in.flat_grain = 0.0f * choose.capillary;
  in.grained = grain.body != nullptr;
  in.choose = choose;
  for (int c = 0; c < count; ++c)
    in.wind_chance[c] = water_color_layer::diffuse_direc_table[cand.dir[c] & 15];
  for (int y = w.top - reach; y < w.top + reach; ++y) enter(y);
  for (int y = w.top; y < w.bottom; ++y) {
    enter(y + reach);
    // Row pointers of the window, by row offset -reach .. reach.
    const float* start_water[5];
    const uint32_t* start_dye[5];
    uint32_t* live_dye[5];
    float* live_water[5];
    const float* grain_row[5];
    for (int k = -reach; k <= reach; ++k) {
      const size_t sl = slot(y + k);
      start_water[k + 2] = reinterpret_cast<const float*>(b.rw[sl].data());
      start_dye[k + 2] = b.rd[sl].data();
      live_dye[k + 2] = b.wd[sl].data();
      live_water[k + 2] = reinterpret_cast<float*>(b.ww[sl].data());
      grain_row[k + 2] = b.gf[sl].data();
    }
    for (int c = 0; c < count; ++c) {
      in.water[c] = start_water[cand.dy[c] + 2] + cand.dx[c];
      in.grain[c] = grain_row[cand.dy[c] + 2] + cand.dx[c];
    }
    const int from = w.left - L, to = w.right - L;
    if (strokes_state.plain_wet_passes) {
      for (int i = from; i < to; ++i) {
        const float water = start_water[2][i];
        if (!(water > 0)) continue;
        const int chosen = choose_pixel<count>(in, i, water, grain_row[2][i]);
        const int dy = cand.dy[chosen] + 2, at = i + cand.dx[chosen];
        diffuse(share, start_dye[2][i], water, live_dye[2][i], live_water[2][i], start_water[dy][at],
                live_dye[dy][at], live_water[dy][at]);
      }
    } else {
      // A choice reads only start-of-step values: the row's choices first, then its transfers in
      // order.
      choose_row(in, start_water[2], grain_row[2], share, from, to, b.choice.data(), b.amount.data(),
                 b.fraction.data());
      for (int i = from; i < to; ++i) {
        const int chosen = b.choice[size_t(i)];
        if (chosen < 0) continue;
        const int dy = cand.dy[chosen] + 2, at = i + cand.dx[chosen];
        transfer(b.amount[size_t(i)], b.fraction[size_t(i)], start_dye[2][i], live_dye[2][i],
                 live_water[2][i], live_dye[dy][at], live_water[dy][at]);
      }
    }
    leave(y - reach);
  }
  for (int y = w.bottom - reach; y < w.bottom + reach; ++y) leave(y);
  l->wet_rect = R;
  return true;
}

}  // namespace

bool water_color_layer::diffuse_step() { return diffuse_course<2>(this); }
bool water_color_layer::diffuse_step_small() { return diffuse_course<1>(this); }
