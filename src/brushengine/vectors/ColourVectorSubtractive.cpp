// The subtractive members: paint adds absorption (c' = D[A[c] + weighted A[k]]) through the
// colour-mix tables, as the raster engine's colour mix does; the density members scale a pixel's
// own absorption; the threshold members paint wherever the grain lets the dab through.
#include "brushengine/vectors/ColourVectorFrame.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "brushengine/core/GrainEffect.h"

using namespace colour_vector;

namespace {

// Borrowed pointers into the brush state's tables. a is indexed by a component byte; d is indexed
// by an absorption, including the sum of a pixel's and the paint's, so its range must cover such
// sums.
struct Tables {
  const short* a;
  const uint8_t* d;
};

// k counts from the high component down: for 0x123456, k 0 gives 0x12 and k 2 gives 0x56. The top
// byte is never returned.
uint32_t component(uint32_t v, int k) { return (v >> (16 - 8 * k)) & 0xFF; }

// The mix with the current colour by a 16-bit weight (65535 about 1.0).
template <class Weigh>
struct SubtractiveKernel {
  using Weight = uint32_t;
  // Looks up the paint's three absorptions once, so that mix needs only the pixel's own lookups.
  SubtractiveKernel(Weigh w, Tables t, uint32_t colour) : weigh_fn(w), tables(t) {
    for (int k = 0; k < 3; ++k) paint[k] = t.a[component(colour, k)];
  }
  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, uint32_t& w16) {
    return weigh_fn(std::integral_constant<int, Mode>{}, i, p, sigma, w16);
  }
  uint32_t mix(uint32_t rgb, uint32_t w16) const {
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
      // The product fits a signed 32-bit integer only while w16 is at most 65535: 32767 x 65535 is
      // just under 2^31. The shift truncates, so an absorption of 1000 at full weight adds 999.
      const int32_t added = (paint[k] * int32_t(w16)) >> 16;
      out |= uint32_t(tables.d[tables.a[component(rgb, k)] + added]) << (16 - 8 * k);
    }
    return out;
  }
  void plain(uint32_t& d, int, uint32_t w16) { d = (d & kTop) | mix(d, w16); }
  void layer(uint32_t& d, int, uint32_t w16) {
    short a, r, g, b;
    // The decoder takes an 8-bit coverage, so 65535 goes in as 255. When it returns false the
    // pixel keeps its old word.
    if (!trans_mask_load(d, int(w16 >> 8), a, r, g, b)) return;
    store_rgb(d, a, mix(pack_rgb(r, g, b), w16));
  }

  Weigh weigh_fn;
  Tables tables;
  int32_t paint[3];
};

// Both tables are checked before the kernel is built, because its constructor already reads the
// absorption table.
template <class Weigh>
void subtractive_run(VectorBrushMessage* m, BrushStateRec* s, Weigh weigh) {
  if (!s->absorption_table || !s->density_table) return;
  const RunFrame frame = run_frame(m, *s, true);
  if (!frame.mode) return;
  SubtractiveKernel<Weigh> k(weigh, Tables{s->absorption_table, s->density_table}, s->cur_color);
  run(m, frame, k);
}

// Where the grain passes, the current colour's absorption at full opacity (fixed for the run) is
// added; on a layer the pixel becomes opaque.
struct ThresholdSubtractive {
  using Weight = bool;
  // The grain test is the whole answer, so the bool weight stays unset and the writers ignore it.
  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, bool&) {
    return threshold_passes<Mode>(p, sigma, grain[i], f);
  }
  uint32_t mix(uint32_t rgb) const {
    uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
      out |= uint32_t(tables.d[tables.a[component(rgb, k)] + paint[k]]) << (16 - 8 * k);
    return out;
  }
  void plain(uint32_t& d, int, bool) { d = (d & kTop) | mix(d); }
  void layer(uint32_t& d, int, bool) {
    short a, r, g, b;
    trans_mask_load(d, 255, a, r, g, b);
    // The decoded transparency is dropped and 0 is stored in its place, however clear the pixel
    // was.
    store_rgb(d, 0, mix(pack_rgb(r, g, b)));
  }

  RunForms f;
  const uint8_t* grain;
  Tables tables;
  int32_t paint[3];
};

struct ThresholdOverwrite {
  using Weight = bool;
  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, bool&) {
    return threshold_passes<Mode>(p, sigma, grain[i], f);
  }
  void plain(uint32_t& d, int, bool) { d = (d & kTop) | colour; }
  void layer(uint32_t& d, int, bool) { d = colour; }  // opaque

  RunForms f;
  const uint8_t* grain;
  // Its top byte must be 0: plain ORs it beneath the kept selection byte, and layer stores the
  // word as it is, where 0 means opaque.
  uint32_t colour;
};

// Scales each component's absorption by a factor the kernel's weigh computes; plain pixels only.
template <class Weigh, int Shift>
struct DensityKernel {
  using Weight = uint32_t;
  template <int Mode>
  bool weigh(int i, uint32_t p, uint32_t sigma, uint32_t& factor) {
    return weigh_fn(std::integral_constant<int, Mode>{}, i, p, sigma, factor);
  }
  void plain(uint32_t& d, int, uint32_t factor) {
    uint32_t out = d & kTop;
    for (int k = 0; k < 3; ++k)
      out |= uint32_t(tables.d[index(tables.a[component(d, k)], factor)]) << (16 - 8 * k);
    d = out;
  }
  // density_run requests its frame with layer_ok false; this body changes nothing if it is called.
  void layer(uint32_t&, int, uint32_t) {}
  // Removing density reads the absorption as signed, adding it as unsigned (up to twice it).
  static uint32_t index(short a, uint32_t factor) {
    // Shift fixes what factor means 1.0. At 16 the factor tops out at 65535, so 1000 gives 999; at
    // 15, 32768 is exactly 1.0 and 65535 nearly doubles, so 1000 gives 1000 and 1999.
    if constexpr (Shift == 16) {
      return uint32_t((int32_t(a) * int32_t(factor)) >> 16);
    } else {
      return (uint32_t(uint16_t(a)) * factor) >> 15;
    }
  }

  Weigh weigh_fn;
  Tables tables;
};

template <int Shift, class Weigh>
void density_run(VectorBrushMessage* m, BrushStateRec* s, Weigh weigh) {
  if (!s->absorption_table || !s->density_table) return;
  const RunFrame frame = run_frame(m, *s, false);
  DensityKernel<Weigh, Shift> k{weigh, Tables{s->absorption_table, s->density_table}};
  run(m, frame, k);
}

}  // namespace

void pen_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  subtractive_run(m, s, [&](auto mode, int, uint32_t p, uint32_t sigma, uint32_t& w16) {
    w16 = pen_subtractive_weight<decltype(mode)::value>(p, sigma, f);
    return true;
  });
}

void grain_pen_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  subtractive_run(m, s, [&](auto mode, int i, uint32_t p, uint32_t sigma, uint32_t& w16) {
    const uint32_t ge = grain_effect(grain[i], f.g);
    // Without a selection the product has one byte factor fewer, hence the shift of 8 instead of
    // 16. With p, ge and sigma at 255 and f.o257 at 257, the other branch's product is 4261413375,
    // which still fits 32 bits, and w16 is 65024.
    if constexpr (decltype(mode)::value == 1) {
      w16 = (p * ge * f.o258) >> 8;
    } else {
      w16 = (p * ge * sigma * f.o257) >> 16;
    }
    return true;
  });
}

void grain_bandpass_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunForms f = capped_forms(*s);
  const uint8_t* grain = m->grain;
  subtractive_run(m, s, [&](auto mode, int i, uint32_t p, uint32_t sigma, uint32_t& w16) {
    const uint32_t c = bandpass_coverage<decltype(mode)::value>(p, sigma, grain[i] >> 3u, f);
    // Uses the full 16-bit product that grain_bandpass_opacity halves: c 128 with f.o257 at 257
    // gives 32896, about half strength.
    w16 = (c * f.o257) & 0xFFFF;
    return c != 0;
  });
}

void bandpass_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  subtractive_run(m, s, [&](auto mode, int, uint32_t p, uint32_t sigma, uint32_t& w16) {
    // A constant 0 stands in for the grain level, so this method works on runs that carry no
    // grain.
    const uint32_t c = bandpass_coverage<decltype(mode)::value>(p, sigma, 0, f);
    w16 = (c * f.o257) & 0xFFFF;
    return c != 0;
  });
}

void grain_threshold_subtractive(VectorBrushMessage* m, BrushStateRec* s) {
  // The tables must be known to exist before the paint loop below, which reads the absorption
  // table ahead of the run.
  if (!m->grain || !s->absorption_table || !s->density_table) return;
  const RunFrame frame = run_frame(m, *s, true);
  if (!frame.mode) return;
  ThresholdSubtractive k;
  k.f = capped_forms(*s);
  k.grain = m->grain;
  k.tables = Tables{s->absorption_table, s->density_table};
  // Opacity is the same for the whole run, so it is folded into the paint here: an absorption of
  // 1000 with f.o65535 at 32768 becomes 500. k.tables has to be set first.
  for (int c = 0; c < 3; ++c)
    k.paint[c] = (k.tables.a[component(s->cur_color, c)] * int32_t(k.f.o65535)) >> 16;
  run(m, frame, k);
}

void grain_threshold_overwrite(VectorBrushMessage* m, BrushStateRec* s) {
  if (!m->grain) return;
  const RunFrame frame = run_frame(m, *s, true);
  ThresholdOverwrite k;
  k.f = capped_forms(*s);
  k.grain = m->grain;
  k.colour = s->cur_color & ~kTop;
  run(m, frame, k);
}

void pen_remove_density(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  density_run<16>(m, s, [&](auto mode, int, uint32_t p, uint32_t sigma, uint32_t& k16) {
    if constexpr (decltype(mode)::value == 1) {
      // 257 widens the coverage byte to 16 bits. At p 255 and f.o65535 65535 the factor is 1,
      // removing nearly all absorption; at p 128 it is 32640, leaving about half.
      k16 = 65535 - ((p * f.o65535 * 257) >> 16);
    } else {
      // An unselected pixel must be skipped, not scaled: its factor would be 65535, and the
      // truncating shift would still take one off a positive absorption.
      if (sigma == 0) return false;
      k16 = 65535 - ((p * sigma * f.o65535) >> 16);
    }
    return true;
  });
}

void pen_increase_density(VectorBrushMessage* m, BrushStateRec* s) {
  const RunForms f = capped_forms(*s);
  density_run<15>(m, s, [&](auto mode, int, uint32_t p, uint32_t sigma, uint32_t& k15) {
    if constexpr (decltype(mode)::value == 1) {
      // Full coverage and opacity add 32767, so the factor peaks at 65535 and its product with a
      // 16-bit absorption stays within 32 bits.
      k15 = 32768 + ((p * f.o65535 * 257) >> 17);
    } else {
      // No skip is needed for sigma 0: the factor is then exactly 32768, which leaves the
      // absorption index unchanged.
      k15 = 32768 + ((p * sigma * f.o65535) >> 17);
    }
    return true;
  });
}
