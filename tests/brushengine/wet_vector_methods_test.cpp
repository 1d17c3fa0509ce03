// The vector methods on watercolour and digital-watercolour planes against their formulas worked
// out here per pixel in 64 bits, over mask modes 0 to 4, and the cases that pin their rules: the
// coverage rule, the marker that never lightens, the dye step at full strength, the water added.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "TestHost.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/vectors/WetVectorMethods.h"
#include "outside/lumivane/ColourMixTables.h"
#include "picture/model/Canvas.h"

namespace {

// Runs vector methods on twelve pixels at a time and compares the results with references computed
// in 64-bit integers from the same tables and brush-state words. Strength() sets the opacity and
// grain words, so it must come before FormsOf() or any expectation that reads them; Call() then
// packs the pixel arrays into one message and runs the method. Digital-wet pixels hold a coverage
// byte above three colour bytes, while watercolour pixels hold three ten-bit dyes and have a
// separate plane of water. The formula tests also run modes 0 and 4, which must leave the pixels
// as they were.
constexpr int32_t kOne = 0x10000;
constexpr int kCount = 12;

struct RunData {
  std::array<uint8_t, kCount> pen{0, 255, 1, 128, 255, 64, 200, 255, 17, 255, 90, 7};
  std::array<uint8_t, kCount> grain{0, 255, 37, 128, 200, 250, 250, 100, 255, 60, 0, 128};
  // The arrays are read in step, so an index is one complete case. Pixel 0 has no pen coverage,
  // pixel 1 has full coverage over an empty wet word and an empty layer pixel, and the remaining
  // top bytes mix odd and even coverages for the coverage rule.
  std::array<uint32_t, kCount> dest{0x00000000, 0x00000000, 0x0AC0B0A0, 0x07102030, 0x09405060, 0x0CC35721,
                                    0xFF123456, 0x02FF8040, 0x41808080, 0x28FFFFFF, 0x05000000, 0x01010101};
  // Top byte: the selection (digital wet: the colour plane under the wet plane; 255 = empty
  // layer pixel there).
  std::array<uint32_t, kCount> selection{0x00000000, 0xFF000000, 0x80000000, 0x4D000000,
                                         0x01000000, 0xC8000000, 0x7F000000, 0xFE000000,
                                         0x00000000, 0x10000000, 0xFF000000, 0x33000000};
};

uint32_t Ch(uint32_t v, int k) { return (v >> (16 - 8 * k)) & 0xFF; }
// Mode 2 takes the selection byte as it is and the other modes its complement: 0x80 gives 128 in
// mode 2 and 127 in mode 3. Mode 1 ignores the selection, so callers handle it themselves.
int64_t Sigma(int mode, uint32_t sel) { return mode == 2 ? sel >> 24 : 255 - (sel >> 24); }
// Lifts the grain texel toward 255 as the grain strength G falls. At G = 65536 the texel is
// unchanged, at 0 the result is 255, and a texel of 100 at 32768 gives 255 - 77 = 178.
int64_t GE(int64_t g, int64_t G) { return 255 - (((255 - g) * G) >> 16); }

struct WetHost : TestHost {
  WetHost() {
    bsr.absorption_table = Lumivane::getAbsorptionTable();
    bsr.density_table = Lumivane::getDensityTable();
    // The watercolour tests look up the absorptions of 0xC0, 0x30 and 0x10 directly, so this
    // colour and those lookups must change together.
    bsr.cur_color = 0x00C03010;
    bdef.wetness = 38.0f;
    bdef.opacity = 0.5f;
    main_drawing_buffer = &document;
    main_drawing_picture = &layer;
    Install();
  }
  void Strength(int32_t opacity, int32_t grain) {
    set_brush_state_opacity(opacity);
    set_brush_state_grain(grain);
  }
  // What aux points at depends on the method: the colour plane under a digital-wet plane, the
  // water of a watercolour plane as floats, or the second dye plane for wet_remove_density. Some
  // calls pass null for it.
  void Call(VectorProc proc, int mode, uint32_t* dest, RunData& in, uint32_t* aux) {
    VectorBrushMessage m{};
    m.flags = uint16_t(0x4000 | mode);
    m.count = kCount;
    m.dest = dest;
    m.pen = in.pen.data();
    m.grain = in.grain.data();
    m.selection = in.selection.data();
    m.aux = aux;
    proc(&m, &bsr);
  }
  canvas document;
  picture layer;
};

// ---------------------------------------------------------------------------------------------
// The references.

struct Forms {
  // The words are widened to 64 bits here because products of two or three of them would overflow
  // 32 bits.
  int64_t o257, o65535, g257, g65535, G;
};
Forms FormsOf(const BrushStateRec& s) {
  return {s.opacity_x257, s.opacity_clamped, s.grain_x257, s.grain_clamped, s.grain};
}

// Digital wet: the coverage rule written from its cases.
int64_t NewCoverage(uint32_t dest, int64_t p) {
  if (dest == 0) return p;
  const int64_t t = dest >> 24;
  const bool podd = p % 2 == 1, todd = t % 2 == 1;
  // An odd coverage wins over an even one whatever their sizes: 7 over 10 gives 7, and so does 10
  // over 7. Size decides only between equals, the smaller of two odd values or the larger of two
  // even ones.
  if (podd && !todd) return p;
  if (!podd && todd) return t;
  if (podd) return std::min(p, t);
  return std::max(p, t);
}

uint32_t DigitalRef(int member, uint32_t d, int64_t p, int64_t g, uint32_t sel, int mode,
                    const BrushStateRec& s, const Forms& f) {
  const short* A = s.absorption_table;
  const unsigned char* D = s.density_table;
  if (p == 0) return d;
  const int64_t sigma = mode == 1 ? 255 : Sigma(mode, sel);
  // Paint is barred only where the wet pixel has no coverage and the colour pixel under it is
  // empty, and then only while layer_alpha_write is off. Pixel 1 is that case: wet word 0 and
  // selection byte 255, so it stays 0 despite its pen coverage of 255.
  const bool P = s.layer_alpha_write || (d >> 24) != 0 || (sel >> 24) != 255;
  if (!P) return d;
  if (mode != 1 && sigma == 0) return d;
  // An empty wet pixel counts as white, not as the black its zero bytes would mean.
  const uint32_t base = d == 0 ? 0xFFFFFF : d;
  const int64_t ge = GE(g, f.G);
  int64_t out[3];
  for (int k = 0; k < 3; ++k) {
    const int64_t c = A[Ch(base, k)], a_k = A[Ch(s.cur_color, k)];
    if (member == 35) {
      // Moves the absorption toward the brush's with a 15-bit weight and rounding. At o65535 =
      // 65535 the weight is 32767, and a difference of 100 gives (3276700 + 16384) >> 15 = 100, so
      // full opacity still arrives exactly.
      const int64_t a = c + (((a_k - c) * (f.o65535 >> 1) + 16384) >> 15);
      // A grain effect of 128 is neutral: the product is 0 and 65536 >> 8 = 256, which the later
      // shift by 8 turns into a factor of 1. Higher values strengthen the result and lower ones
      // weaken it.
      int64_t gm = (((ge - 128) * ((f.o257 * f.o65535) >> 16) + 65536) >> 8) & 65535;
      if (mode != 1) gm = (gm * sigma) >> 8;
      out[k] = D[(a * gm) >> 8];
    } else {
      const int64_t gm = (((ge - 128) * f.o257 + 65536) >> 8) & 65535;
      const int64_t gm2 = mode == 1 ? (gm * f.o65535) >> 16 : (gm * f.o257 * sigma) >> 16;
      // Unlike member 35, which moves toward the brush's absorption, this one adds to what is
      // already there.
      out[k] = D[c + ((a_k * gm2) >> 8)];
    }
  }
  // Bit 1 of the coverage byte carries the wet mode, so it is cleared before wet_mode, 0 or 2, is
  // put in. A coverage of 7 is stored as 5 in wet mode 0 and as 7 in wet mode 2.
  const int64_t cov = (NewCoverage(d, p) & ~int64_t(2)) | s.wet_mode;
  return uint32_t(cov << 24 | out[0] << 16 | out[1] << 8 | out[2]);
}

TEST(WetVectorMethods, DigitalWetMembersMatchTheirFormulas) {
  WetHost host;
  RunData in;
  struct Case {
    int member;
    VectorProc proc;
  };
  const Case members[] = {{35, grain_digital_wet_subtractive}, {37, digital_wet_diffuse_subtractive}};
  const int32_t strengths[][2] = {{kOne, kOne}, {kOne * 6 / 10, kOne * 8 / 10}, {kOne / 4, kOne / 2}};
  for (const Case& c : members) {
    for (const auto& st : strengths) {
      for (uint8_t wet_mode : {0, 2}) {
        for (int mode = 0; mode <= 4; ++mode) {
          host.Strength(st[0], st[1]);
          host.bsr.wet_mode = wet_mode;
          std::array<uint32_t, kCount> aux = in.selection;  // P reads the colour under the wet word
          std::array<uint32_t, kCount> out = in.dest;
          host.Call(c.proc, mode, out.data(), in, aux.data());
          const Forms f = FormsOf(host.bsr);
          for (int i = 0; i < kCount; ++i) {
            const uint32_t want = mode < 1 || mode > 3
                                      ? in.dest[i]
                                      : DigitalRef(c.member, in.dest[i], in.pen[i], in.grain[i],
                                                   in.selection[i], mode, host.bsr, f);
            EXPECT_EQ(out[i], want) << c.member << " mode " << mode << " pixel " << i << " wet "
                                    << int(wet_mode);
          }
        }
      }
    }
  }
}

TEST(WetVectorMethods, CoverageRuleCases) {
  struct Case {
    uint32_t t, p, want;
  };
  const Case cases[] = {{10, 7, 7}, {7, 10, 7}, {9, 5, 5}, {12, 20, 20}, {20, 12, 20}, {5, 9, 5}, {0, 4, 4}};
  for (const Case& c : cases) EXPECT_EQ(digital_wet_coverage(c.t, c.p, false), c.want) << c.t << " " << c.p;
  EXPECT_EQ(digital_wet_coverage(0, 6, true), 6u);
}

TEST(WetVectorMethods, DigitalRemoveDensityScalesAbsorptionAndKeepsCoverage) {
  WetHost host;
  host.Strength(kOne * 3 / 4, kOne);
  const short* A = host.bsr.absorption_table;
  const unsigned char* D = host.bsr.density_table;
  RunData in;
  for (uint8_t wet_mode : {0, 2}) {
    for (int mode = 1; mode <= 3; ++mode) {
      host.bsr.wet_mode = wet_mode;
      std::array<uint32_t, kCount> out = in.dest;
      std::array<uint32_t, kCount> aux = in.selection;  // sigma comes from here
      host.Call(digital_wet_remove_density, mode, out.data(), in, aux.data());
      for (int i = 0; i < kCount; ++i) {
        const uint32_t d = in.dest[i];
        uint32_t want = d;
        if (in.pen[i] != 0 && d != 0) {
          const int64_t p = in.pen[i], o = host.bsr.opacity_clamped, sigma = Sigma(mode, in.selection[i]);
          // k16 is the share of absorption kept, out of 65535. With sigma 0 it is 65535 and
          // rounding returns the same absorption, but the pixel is still rewritten and takes the
          // current wet mode. Only zero pen coverage or an empty word leaves it wholly untouched.
          const int64_t k16 = mode == 1 ? 65535 - ((p * o * 257) >> 16) : 65535 - ((p * sigma * o) >> 16);
          want = ((d >> 24) & ~2u) << 24 | uint32_t(wet_mode) << 24;
          for (int k = 0; k < 3; ++k) want |= uint32_t(D[(A[Ch(d, k)] * k16 + 32768) >> 16]) << (16 - 8 * k);
        }
        EXPECT_EQ(out[i], want) << "mode " << mode << " pixel " << i;
      }
    }
  }
}

TEST(WetVectorMethods, MarkerNeverLightensAndPaintsOverEmpty) {
  WetHost host;
  host.Strength(kOne, kOne);
  const short* A = host.bsr.absorption_table;
  const unsigned char* D = host.bsr.density_table;
  // One pixel over each coverage; colours from the palest to black.
  const uint32_t colours[] = {0x00F0F0F0, 0x00C03010, 0x00606060, 0x00202020, 0x00000000};
  for (uint32_t colour : colours) {
    for (uint32_t t : {0u, 40u, 200u}) {
      host.bsr.cur_color = colour;
      RunData in;
      in.pen.fill(255);
      in.grain.fill(255);
      in.selection.fill(0x00000000);  // the colour under it is opaque: P holds
      std::array<uint32_t, kCount> out;
      out.fill(t << 24 | 0x123456);
      host.Call(grain_marker_opacity, 1, out.data(), in, in.selection.data());
      // Full strength and coverage, grain texel 255 (effect 255): q from its formula.
      const int64_t lifted = (((int64_t(255) - 256) * 65535) >> 16) + 256;
      const int64_t q = ((((lifted * 65535) >> 16) * 257) & 0xFFFF) * 255 >> 8;
      int64_t sum = 0;
      uint32_t marker = 0;
      for (int k = 0; k < 3; ++k) {
        const int64_t c = D[(A[Ch(colour, k)] * q) >> 16];
        sum += c;
        marker = marker << 8 | uint32_t(c);
      }
      // The marker stores its mean channel value as the coverage, so a smaller coverage means
      // darker paint. A pixel is replaced only if the new mean is no greater than the stored one;
      // a coverage of 0 counts as empty and is painted whatever the mean.
      const uint32_t L = uint32_t(sum / 3);
      const uint32_t want = (t == 0 || L <= t) ? L << 24 | marker : t << 24 | 0x123456;
      EXPECT_EQ(out[0], want) << std::hex << colour << " over " << std::dec << t;
      if (t == 40) {
        EXPECT_LE(out[0] >> 24, 40u);
      }
    }
  }
}

TEST(WetVectorMethods, DigitalMembersHonourThePaintCondition) {
  WetHost host;
  host.Strength(kOne, kOne);
  RunData in;
  in.pen.fill(255);
  in.selection.fill(0xFF000000);  // an empty layer pixel under an empty wet pixel
  const VectorProc procs[] = {grain_digital_wet_subtractive, digital_wet_diffuse_subtractive,
                              grain_marker_opacity};
  for (VectorProc proc : procs) {
    std::array<uint32_t, kCount> out{};
    // The last call for the previous method left this at 1, which would lift the condition for the
    // next one.
    host.bsr.layer_alpha_write = 0;
    host.main_drawing_picture = &host.layer;
    host.Call(proc, 1, out.data(), in, in.selection.data());
    for (uint32_t w : out) EXPECT_EQ(w, 0u);
    // Painting the document itself, or writing a layer's transparency, lifts the condition.
    host.main_drawing_picture = &host.document;
    host.Call(proc, 1, out.data(), in, in.selection.data());
    EXPECT_NE(out[0], 0u);
    // The call above painted these pixels, and their coverage would satisfy the paint condition by
    // itself, hiding what layer_alpha_write does.
    out.fill(0);
    host.main_drawing_picture = &host.layer;
    host.bsr.layer_alpha_write = 1;
    host.Call(proc, 1, out.data(), in, in.selection.data());
    EXPECT_NE(out[0], 0u);
  }
}

// ---------------------------------------------------------------------------------------------
// Watercolour.

struct Dyes {
  int64_t c, m, y;
};
Dyes Split(uint32_t v) { return {(v >> 20) & 1023, (v >> 10) & 1023, v & 1023}; }
// A negative value also becomes 1023, not 0, so -5 and 1024 both give 1023.
uint32_t Limit(int64_t v) { return (v < 0 || v >= 1024) ? 1023 : uint32_t(v); }

TEST(WetVectorMethods, WatercolourMembersMatchTheirFormulas) {
  WetHost host;
  const short* A = host.bsr.absorption_table;
  const std::array<uint32_t, kCount> dyes{0x00000000, 0x3FFFFFFF, 0x00100401, 0x12345678,
                                          0x0FF003FF, 0x20080200, 0x00000001, 0x3FF00000,
                                          0x00500140, 0x1FFFFFFF, 0x00000000, 0x0AAAAAAA};
  const int32_t strengths[][2] = {{kOne, kOne}, {kOne * 6 / 10, kOne * 8 / 10}, {kOne / 4, 0}};
  for (bool grain_member : {true, false}) {
    for (const auto& st : strengths) {
      for (int mode = 0; mode <= 4; ++mode) {
        host.Strength(st[0], st[1]);
        RunData in;
        std::array<uint32_t, kCount> out = dyes;
        std::array<float, kCount> water{};
        water.fill(0.25f);
        host.Call(grain_member ? grain_wet_subtractive : wet_subtractive, mode, out.data(), in,
                  reinterpret_cast<uint32_t*>(water.data()));
        // The second constant is about 1/(255 * 255), because in modes 2 and 3 it multiplies p *
        // sigma instead of p alone. With wetness 38 and opacity 0.5 a full dab in mode 1 adds 255
        // / 255 * 19 = 19 to the water. The opacity here is the brush definition's, not the word
        // set by Strength().
        const float K = (mode == 1 ? 1.0f / 255.0f : 1.5379e-05f) * host.bdef.wetness * host.bdef.opacity;
        for (int i = 0; i < kCount; ++i) {
          uint32_t want = dyes[i];
          float want_water = 0.25f;
          const int64_t p = in.pen[i];
          const int64_t sigma = mode == 1 ? 255 : Sigma(mode, in.selection[i]);
          if (mode >= 1 && mode <= 3 && p != 0 && (mode == 1 || sigma != 0)) {
            const int64_t o = host.bsr.opacity_x257;
            const int64_t gm = (((in.grain[i] - 128) * int64_t(host.bsr.grain_x257) + 65536) >> 8) & 65535;
            const int64_t u = mode == 1 ? (gm * p * o) >> 16 : ((((gm * o * sigma) >> 16) * p * 257) >> 16);
            const Dyes d = Split(dyes[i]);
            const int64_t a[3] = {A[0xC0], A[0x30], A[0x10]};
            const int64_t in3[3] = {d.c, d.m, d.y};
            uint32_t o3[3];
            // The grain member moves each dye toward the brush's absorption and can lower it,
            // while the other member adds to it.
            for (int k = 0; k < 3; ++k)
              o3[k] =
                  Limit(grain_member ? in3[k] + (((a[k] - in3[k]) * u) >> 8) : in3[k] + ((a[k] * u) >> 8));
            want = o3[0] << 20 | o3[1] << 10 | o3[2];
            want_water = 0.25f + float(mode == 1 ? p : p * sigma) * K;
          }
          EXPECT_EQ(out[i], want) << grain_member << " mode " << mode << " pixel " << i;
          EXPECT_FLOAT_EQ(water[i], want_water) << grain_member << " mode " << mode << " pixel " << i;
        }
      }
    }
  }
}

TEST(WetVectorMethods, FullStrengthDyeStepIsTheSameForEveryGrainStrength) {
  WetHost host;
  const short* A = host.bsr.absorption_table;
  for (int32_t grain : {0, kOne / 3, kOne}) {
    host.Strength(kOne, grain);
    RunData in;
    in.pen.fill(255);
    // 128 is the neutral texel: (128 - 128) times any grain strength is 0, so gm is 65536 >> 8 =
    // 256 each time. With full pen coverage and opacity the step is then 255 out of 256, the
    // factor used in the expectation.
    in.grain.fill(128);
    std::array<uint32_t, kCount> out;
    out.fill(100u << 20 | 500u << 10 | 900u);
    host.Call(grain_wet_subtractive, 1, out.data(), in, nullptr);
    const int64_t c = 100 + (((A[0xC0] - 100) * 255) >> 8), m = 500 + (((A[0x30] - 500) * 255) >> 8),
                  y = 900 + (((A[0x10] - 900) * 255) >> 8);
    EXPECT_EQ(out[0], Limit(c) << 20 | Limit(m) << 10 | Limit(y)) << grain;
  }
}

TEST(WetVectorMethods, WetRemoveDensityThinsBothPlanesEvenOutsideTheSelection) {
  WetHost host;
  host.Strength(kOne / 2, kOne);
  RunData in;
  in.selection.fill(0);  // mode 2: sigma 0 everywhere
  std::array<uint32_t, kCount> dest, second;
  for (int i = 0; i < kCount; ++i) {
    // Every third word is empty here and every fourth in the second plane, so all combinations
    // occur. At i = 11 the first dye is 1067, which spills past its ten bits; Split() masks it to
    // 43.
    dest[i] = i % 3 == 0 ? 0 : uint32_t(i * 97) << 20 | uint32_t(1023 - i) << 10 | uint32_t(i * 3);
    second[i] = i % 4 == 0 ? 0 : 0x12345678u & 0x3FFFFFFFu;
  }
  std::array<uint32_t, kCount> out = dest, out2 = second;
  host.Call(wet_remove_density, 2, out.data(), in, out2.data());
  // With sigma 0 the factor is 65535, and the truncating shift takes 1 from each dye above 0: 43
  // becomes 42, while 0 stays 0.
  const auto step = [](uint32_t v) {
    const Dyes d = Split(v);
    return uint32_t((d.c * 65535) >> 16) << 20 | uint32_t((d.m * 65535) >> 16) << 10 |
           uint32_t((d.y * 65535) >> 16);
  };
  for (int i = 0; i < kCount; ++i) {
    const bool touched = in.pen[i] != 0 && (dest[i] != 0 || second[i] != 0);
    EXPECT_EQ(out[i], touched ? step(dest[i]) : dest[i]) << i;
    EXPECT_EQ(out2[i], touched ? step(second[i]) : second[i]) << i;
  }
  // Mode 1 at full coverage and opacity 1/2 halves (about) each dye.
  host.Strength(kOne, kOne);
  std::array<uint32_t, kCount> full;
  full.fill(1000u << 20 | 600u << 10 | 2u);
  in.pen.fill(255);
  host.Call(wet_remove_density, 1, full.data(), in, nullptr);
  // 255 * 257 is 65535 and 65535 * 65535 >> 16 is 65534, so k16 is 1 and the dyes 1000, 600 and 2
  // all come out as 0.
  const int64_t k16 = 65535 - ((int64_t(255) * 65535 * 257) >> 16);
  EXPECT_EQ(full[0], uint32_t((1000 * k16) >> 16) << 20 | uint32_t((600 * k16) >> 16) << 10 |
                         uint32_t((2 * k16) >> 16));
}

}  // namespace
