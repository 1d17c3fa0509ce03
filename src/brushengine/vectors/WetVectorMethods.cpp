/*
 * Adds, mixes and removes paint along runs of pixels by working on absorption instead of colour.
 * The watercolour members keep dye amounts in the pixel and can add water to a second buffer of
 * floats, while the digital-wet and marker members keep a colour under a coverage or brightness
 * byte and go through the absorption and density tables. Two shared loops do the checking,
 * skipping and storing, and take the differing dye or colour formula as a callable. The removal
 * members and the marker run loops of their own.
 */
#include "brushengine/vectors/WetVectorMethods.h"

#include <cstring>

#include "brushengine/core/DyePixel.h"
#include "brushengine/core/GrainEffect.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/vectors/ColourVectorFrame.h"
#include "brushlibrary/BrushDefinition.h"
#include "raster/BrushState.h"

using colour_vector::capped_forms;
using colour_vector::RunForms;

namespace {

constexpr uint32_t kCoverage = 0xFF000000u;

// Returns 0 for a run that can't be painted, so callers test one value and may then read dest and
// pen, and selection in modes 2 and 3, without further checks.
int run_mode(const VectorBrushMessage* m) {
  const int mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3 || !m->dest || !m->pen || m->count <= 0) return 0;
  if (mode > 1 && !m->selection) return 0;
  return mode;
}

// The selection weight of pixel i: 255 in mode 1, the selection byte in mode 2, its complement
// in mode 3.
uint32_t sigma_of(int mode, const uint32_t* sel, int i) {
  if (mode == 1) return 255;
  const uint32_t top = sel[i] >> 24;
  return mode == 2 ? top : 255 - top;
}

uint32_t channel(uint32_t v, int k) { return (v >> (16 - 8 * k)) & 0xFF; }

// The current colour's absorptions: red aims the cyan dye, green the magenta, blue the yellow.
struct Aims {
  int32_t a[3];
};
Aims aims_of(const BrushStateRec& s) {
  Aims r{};
  for (int k = 0; k < 3; ++k) r.a[k] = s.absorption_table[channel(s.cur_color, k)];
  return r;
}

// The water a run adds per unit of coverage, formed once per run in single precision.
float water_factor(int mode) {
  const BrushDefinition* b = glbTessary.bdef;
  if (!b) return 0.0f;
  // The selection modes multiply by p x sigma, up to 65025, so their base is about 1/65025 where
  // mode 1 has 1/255. Full coverage therefore adds the same water in each mode.
  const float base = mode == 1 ? 1.0f / 255.0f : 1.5379e-05f;
  return base * b->wetness * b->opacity;
}

template <class Dye>
void watercolour_run(VectorBrushMessage* m, BrushStateRec* s, Dye dye) {
  const int mode = run_mode(m);
  if (!mode || !s->absorption_table) return;
  const RunForms f = capped_forms(*s);
  const Aims aim = aims_of(*s);
  const float K = water_factor(mode);
  auto* d = static_cast<uint32_t*>(m->dest);
  // Here aux holds floats of water; the digital-wet members read the same field as pixel words.
  float* water = reinterpret_cast<float*>(m->aux);
  for (int i = 0; i < m->count; ++i) {
    const uint32_t p = m->pen[i];
    if (p == 0) continue;
    const uint32_t sigma = sigma_of(mode, m->selection, i);
    if (mode != 1 && sigma == 0) continue;
    const uint32_t g = m->grain ? m->grain[i] : 128;
    // Grain becomes a factor in 256ths around a neutral 128, which is also what a missing grain
    // row stands in for. With g257 = 257, grain 128 gives 256, 255 gives 383 and 0 gives 127; the
    // added 65536 keeps the sum positive before the shift.
    const int32_t gm = int32_t((uint32_t((int32_t(g) - 128) * int32_t(f.g257) + 65536) >> 8) & 65535);
    const int32_t u = mode == 1 ? int32_t((uint32_t(gm) * p * f.o257) >> 16)
                                : int32_t((((uint32_t(gm) * f.o257 * sigma) >> 16) * p * 257) >> 16);
    dyePixel px(d[i]);
    const int32_t cur[3] = {px.GetCyan(), px.GetMagenta(), px.GetYellow()};
    int32_t out[3];
    for (int k = 0; k < 3; ++k) out[k] = dye(cur[k], aim.a[k], u);
    px.StoreLimit(out[0], out[1], out[2]);
    d[i] = px.Get();
    if (water) water[i] += float(mode == 1 ? p : p * sigma) * K;
  }
}

// The digital-wet paint condition: the pixel may take paint.
bool may_paint(bool direct, const BrushStateRec& s, uint32_t dest, const uint32_t* aux, int i) {
  // A pixel is refused only when every way in fails: not painting directly, no alpha write, an
  // empty top byte, and an aux pixel whose top byte is 255. The null test has to precede the read
  // of aux[i].
  return direct || s.layer_alpha_write || (dest & kCoverage) != 0 || !aux || (aux[i] >> 24) != 255;
}

template <class Colour>
void digital_wet_run(VectorBrushMessage* m, BrushStateRec* s, Colour colour) {
  const int mode = run_mode(m);
  if (!mode || !s->absorption_table || !s->density_table) return;
  const bool direct = colour_vector::paints_document_itself();
  const RunForms f = capped_forms(*s);
  const uint32_t wet = uint32_t(s->wet_mode & 2) << 24;
  auto* d = static_cast<uint32_t*>(m->dest);
  for (int i = 0; i < m->count; ++i) {
    const uint32_t p = m->pen[i];
    if (p == 0) continue;
    if (!may_paint(direct, *s, d[i], m->aux, i)) continue;
    const uint32_t sigma = sigma_of(mode, m->selection, i);
    if (mode != 1 && sigma == 0) continue;
    const bool empty = d[i] == 0;
    // An empty pixel is all zero bits, which would read as black; starting from white makes the
    // paint mix as if on bare paper.
    const uint32_t base = empty ? 0x00FFFFFFu : d[i];
    const uint32_t ge = grain_effect(m->grain ? m->grain[i] : 255, f.g);
    const uint32_t rgb = colour(base, ge, sigma, mode, f);
    // Pen coverage isn't passed to the colour formula: it only skips pixels and shapes the top
    // byte. The old top byte must be read before d[i] is overwritten.
    const uint32_t cov = digital_wet_coverage(d[i] >> 24, p, empty);
    d[i] = ((cov << 24) & ~kWetBit) | wet | rgb;
  }
}

}  // namespace

// The low bit selects the rule. An even t rises to a larger p but yields to any odd p, so t = 200
// with p = 101 gives 101. An odd t yields only to a smaller odd p: 101 becomes 51 for p = 51 but
// stays 101 for p = 200.
uint32_t digital_wet_coverage(uint32_t t, uint32_t p, bool empty) {
  if (empty) return p;
  const bool p_odd = (p & 1) != 0;
  if ((t & 1) == 0) return p_odd || p > t ? p : t;
  return p_odd && p < t ? p : t;
}

void dwrd_mix(uint32_t& red, uint32_t& green, uint32_t& blue, uint32_t colour, const uint32_t*, uint32_t k16,
              const short* A, const unsigned char* D) {
  const auto scaled = [&](int k) {
    return uint32_t(D[(uint32_t(A[channel(colour, k)]) * k16 + 32768) >> 16]);
  };
  red = scaled(0);
  green = scaled(1);
  blue = scaled(2);
}

void grain_wet_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  // Moves the dye toward the aim by u 256ths: d = 100, a = 300 and u = 128 give 200.
  watercolour_run(m, s, [](int32_t d, int32_t a, int32_t u) { return d + (((a - d) * u) >> 8); });
}

void wet_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  // Adds to the dye already there instead of replacing it, so passes build up: d = 100, a = 300
  // and u = 128 give 250.
  watercolour_run(m, s, [](int32_t d, int32_t a, int32_t u) { return d + ((a * u) >> 8); });
}

void wet_remove_density(VectorBrushMessage* m, BrushStateRec* s) {
  const int mode = run_mode(m);
  if (!mode) return;
  const uint32_t o = capped_forms(*s).o65535;
  auto* d = static_cast<uint32_t*>(m->dest);
  uint32_t* second = m->aux;
  for (int i = 0; i < m->count; ++i) {
    const uint32_t p = m->pen[i];
    if (p == 0) continue;
    const uint32_t sigma = sigma_of(mode, m->selection, i);
    // k16 is the share of dye kept. In mode 1 the largest product, 65535 x 65535, fits only
    // because it is unsigned; it leaves k16 = 1, which truncates the dye to nothing.
    const uint32_t k16 = mode == 1 ? 65535 - ((p * o * 257) >> 16) : 65535 - ((p * sigma * o) >> 16);
    const uint32_t other = second ? second[i] : 0;
    if (d[i] == 0 && other == 0) continue;
    const auto thin = [k16](uint32_t word) {
      dyePixel px(word);
      px.Store((uint32_t(px.GetCyan()) * k16) >> 16, (uint32_t(px.GetMagenta()) * k16) >> 16,
               (uint32_t(px.GetYellow()) * k16) >> 16);
      return px.Get();
    };
    d[i] = thin(d[i]);
    if (second) second[i] = thin(other);
  }
}

void grain_digital_wet_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  // The tables may be null here: they are read only inside the callable, which digital_wet_run
  // reaches after checking them.
  const short* A = s->absorption_table;
  const unsigned char* D = s->density_table;
  const uint32_t paint = s->cur_color;
  digital_wet_run(m, s, [=](uint32_t base, uint32_t ge, uint32_t sigma, int mode, const RunForms& f) {
    uint32_t gm =
        (uint32_t((int32_t(ge) - 128) * int32_t((f.o257 * uint32_t(f.o65535)) >> 16) + 65536) >> 8) & 65535;
    if (mode != 1) gm = (gm * sigma) >> 8;
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
      const int32_t c = A[channel(base, k)];
      // The opacity is halved to 15 bits and rounded, so full opacity reaches the paint exactly: c
      // = 100 and paint 300 give 300. Grain then scales the mixed absorption, not just the paint's
      // share.
      const int32_t a = c + (((A[channel(paint, k)] - c) * int32_t(f.o65535 >> 1) + 16384) >> 15);
      out = out << 8 | D[(uint32_t(a) * gm) >> 8];
    }
    return out;
  });
}

void digital_wet_diffuse_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  const short* A = s->absorption_table;
  const unsigned char* D = s->density_table;
  const uint32_t paint = s->cur_color;
  digital_wet_run(m, s, [=](uint32_t base, uint32_t ge, uint32_t sigma, int mode, const RunForms& f) {
    const uint32_t gm = (uint32_t((int32_t(ge) - 128) * int32_t(f.o257) + 65536) >> 8) & 65535;
    // The paint's share in 256ths, added on top of the base absorption, which stays whole. Neutral
    // grain at full opacity gives 255.
    const uint32_t gm2 = mode == 1 ? (gm * f.o65535) >> 16 : (gm * f.o257 * sigma) >> 16;
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
      out = out << 8 | D[A[channel(base, k)] + ((uint32_t(A[channel(paint, k)]) * gm2) >> 8)];
    return out;
  });
}

void digital_wet_remove_density(VectorBrushMessage* m, BrushStateRec* s) {
  const int mode = m->flags & kMaskModeBits;
  if (mode < 1 || mode > 3 || !m->dest || !m->pen || m->count <= 0) return;
  // The selection comes from aux in this member, so run_mode, which tests the selection field,
  // doesn't fit.
  if (mode > 1 && !m->aux) return;
  if (!s->absorption_table || !s->density_table) return;
  const uint32_t o = capped_forms(*s).o65535;
  const uint32_t wet = uint32_t(s->wet_mode & 2) << 24;
  auto* d = static_cast<uint32_t*>(m->dest);
  for (int i = 0; i < m->count; ++i) {
    const uint32_t p = m->pen[i];
    if (p == 0 || d[i] == 0) continue;
    const uint32_t sigma = sigma_of(mode, m->aux, i);
    const uint32_t k16 = mode == 1 ? 65535 - ((p * o * 257) >> 16) : 65535 - ((p * sigma * o) >> 16);
    uint32_t r, g, b;
    dwrd_mix(r, g, b, d[i], d + i, k16, s->absorption_table, s->density_table);
    d[i] = ((d[i] & kCoverage) & ~kWetBit) | wet | r << 16 | g << 8 | b;
  }
}

void grain_marker_opacity(VectorBrushMessage* m, BrushStateRec* s) {
  const int mode = run_mode(m);
  if (!mode || !s->absorption_table || !s->density_table) return;
  const short* A = s->absorption_table;
  const unsigned char* D = s->density_table;
  const bool direct = colour_vector::paints_document_itself();
  const RunForms f = capped_forms(*s);
  auto* d = static_cast<uint32_t*>(m->dest);
  for (int i = 0; i < m->count; ++i) {
    const uint32_t p = m->pen[i];
    if (p == 0) continue;
    if (!may_paint(direct, *s, d[i], m->aux, i)) continue;
    const uint32_t sigma = sigma_of(mode, m->selection, i);
    if (mode != 1 && sigma == 0) continue;
    const int32_t ge = int32_t(grain_effect(m->grain ? m->grain[i] : 255, f.g));
    // Grain strength pulls the effect toward 256, meaning no grain: g65535 = 0 gives 256 for any
    // grain, while 65535 leaves ge = 128 at 128.
    const int32_t lifted = (((ge - 256) * int32_t(f.g65535)) >> 16) + 256;
    uint32_t q = ((uint32_t(lifted) * f.o65535 >> 16) * f.o257) & 0xFFFF;
    q = (q * p) >> 8;
    if (mode != 1) q = (q * sigma) >> 8;
    uint32_t colour = 0, sum = 0;
    for (int k = 0; k < 3; ++k) {
      const uint32_t c = D[(uint32_t(A[channel(s->cur_color, k)]) * q) >> 16];
      colour = colour << 8 | c;
      sum += c;
    }
    const uint32_t L = sum / 3;  // a multiplication by the compiler
    const uint32_t t = d[i] >> 24;
    // The top byte stores the mean brightness of the paint laid, and a pixel is replaced whole
    // only by paint as dark or darker. Over t = 120, L = 90 replaces and L = 150 does nothing, so
    // overlapping strokes don't build up.
    if (t == 0 || L <= t) d[i] = L << 24 | colour;
  }
}
