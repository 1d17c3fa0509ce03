// The vector methods on mask planes against their weights and operations evaluated here per value
// in 64 bits: every member over mask modes 0 to 4, mask steps 1 and 4, and the worked cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "TestHost.h"
#include "VectorWeights.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/vectors/MaskVectorMethods.h"
#include "brushengine/stores/PenTypeTables.h"
#include "outside/lumivane/ColourMixTables.h"

namespace {

using namespace vector_weights;

// Checks the vector mask methods by computing each result a second time with plain 64-bit
// arithmetic and comparing byte by byte. The kMembers table pairs a method with a weight function
// and an Op; Expected turns these into the wanted byte. MaskHost holds the brush state the methods
// read, SetStrength changes it, and Run lays out a mask plane, calls the method and returns the
// bytes. Strength must therefore be set before Run, and Expected must read the same brush state
// before it changes again. The later tests pin down single rules: limits, missing inputs, worked
// numbers and the pen-type lookup.
constexpr int32_t kOne = 0x10000;

// ---------------------------------------------------------------------------------------------
// The reference: the weights the mask members do not share with the colour members. The mask
// form of the grain subtractive weight keeps 16 bits in mode 1.

int64_t GrainSubtractive(const In& x) {
  const BrushStateRec& s = *x.s;
  const int64_t ge = GE(x.g, s);
  // In mode 1 the masking wraps rather than saturates: a shifted product of 65536 would become
  // weight 0, not 65535. The other modes bring in sigma and are not masked.
  return x.mode == 1 ? ((x.p * ge * s.opacity_x258) >> 8) & 65535
                     : (x.p * ge * x.sigma * s.opacity_x257) >> 16;
}
// The result is a height in mask units, not a blend fraction, because kMax compares it directly
// with the stored value. In mode 1 an opacity of 0x10000 returns the pen value itself, so 200
// stays 200.
int64_t Height(const In& x) {
  const BrushStateRec& s = *x.s;
  return x.mode == 1 ? (x.p * s.opacity) >> 16 : (x.p * s.opacity_x257 * x.sigma) >> 16;
}

enum class Op { kBlend, kErase, kSubtractive, kThresholdOverwrite, kThresholdSubtractive, kMax };

// One row of the comparison. A negative result from weigh means the value is not painted;
// otherwise op decides how the weight is applied.
struct Member {
  const char* name;
  VectorProc proc;
  int64_t (*weigh)(const In&);
  Op op;
};

// pen_mask and mask_eraser share the Pen weight and differ only in the value they move towards.
// For the two threshold rows only the sign of the weight matters, since Expected does not use its
// size.
const Member kMembers[] = {
    {"pen_mask", pen_mask, Pen, Op::kBlend},
    {"flat_mask_overwrite", flat_mask_overwrite, Flat, Op::kBlend},
    {"mask_eraser", mask_eraser, Pen, Op::kErase},
    {"pen_subtractive_mask", pen_subtractive_mask, Subtractive, Op::kSubtractive},
    {"grain_pen_opacity_mask", grain_pen_opacity_mask, GrainPen, Op::kBlend},
    {"grain_pen_subtractive_mask", grain_pen_subtractive_mask, GrainSubtractive, Op::kSubtractive},
    {"grain_bandpass_opacity_mask", grain_bandpass_opacity_mask, GrainBandpass, Op::kBlend},
    {"grain_bandpass_subtractive_mask", grain_bandpass_subtractive_mask, GrainBandpassSubtractive,
     Op::kSubtractive},
    {"bandpass_subtractive_mask", bandpass_subtractive_mask, BandpassSubtractive, Op::kSubtractive},
    {"grain_threshold_overwrite_mask", grain_threshold_overwrite_mask, Threshold, Op::kThresholdOverwrite},
    {"grain_threshold_subtractive_mask", grain_threshold_subtractive_mask, Threshold,
     Op::kThresholdSubtractive},
    {"pen_zbuf_mask", pen_zbuf_mask, Height, Op::kMax},
};

constexpr int kCount = 16;
// Entry i of the four arrays describes one mask value. Coverage, grain and mask include both 0 and
// 255. Only the top byte of a selection word counts, so 0x80123456 must act as 0x80.
struct RunData {
  std::array<uint8_t, kCount> pen{0, 255, 1, 128, 255, 64, 200, 255, 17, 255, 90, 255, 255, 3, 180, 255};
  std::array<uint8_t, kCount> grain{0, 255, 37, 128, 200, 250, 250, 100, 255, 60, 0, 31, 255, 128, 77, 240};
  std::array<uint8_t, kCount> mask{255, 0, 50, 128, 200, 16, 96, 255, 1, 0, 127, 254, 30, 77, 180, 240};
  std::array<uint32_t, kCount> selection{
      0x00FFFFFF, 0xFF000000, 0x80123456, 0x4D000000, 0x01000000, 0xC8000000, 0x7F000000, 0xFE000000,
      0x00000000, 0x10000000, 0xFF000000, 0x33000000, 0x00000000, 0xA0000000, 0x80000000, 0x20000000};
};

int64_t Expected(const Member& m, const BrushStateRec& s, const RunData& in, int mode, int i) {
  const int64_t v = in.mask[i];
  const int64_t p = in.pen[i];
  // Zero coverage paints nothing, even for the flat and threshold methods, and modes 0 and 4 must
  // leave the plane untouched.
  if (p == 0 || mode < 1 || mode > 3) return v;
  const int64_t sel = in.selection[i] >> 24;
  // Mode 2 uses the selection and mode 3 its complement: a top byte of 0x4D gives 77 in mode 2 and
  // 178 in mode 3.
  const int64_t sigma = mode == 1 ? 255 : mode == 2 ? sel : 255 - sel;
  const int64_t w = m.weigh(In{p, in.grain[i], sigma, mode, &s});
  if (w < 0) return v;
  const int64_t target = s.cur_color & 0xFF;
  const short* A = s.absorption_table;
  const uint8_t* D = s.density_table;
  switch (m.op) {
    case Op::kBlend:
      // Here 32768 is a full weight, and adding 16384 rounds to nearest. Exact halves go upwards
      // even when the value falls: v 255, target 160 and w 16384 give -47.5, which becomes -47, so
      // the result is 208.
      return v + (((target - v) * w + 16384) >> 15);
    case Op::kErase:
      return v + (((255 - v) * w + 16384) >> 15);
    case Op::kSubtractive:
      // Absorptions are added, then the density table turns the sum back into a mask value. This
      // weight is on a 65536 scale, unlike the 32768 scale of the blend and the eraser.
      return D[A[v] + ((A[target] * w) >> 16)];
    case Op::kThresholdOverwrite:
      return target;
    case Op::kThresholdSubtractive:
      // The strength comes from opacity_clamped, not from w; the weight has only decided whether
      // the value is painted.
      return D[A[v] + ((A[target] * int64_t(s.opacity_clamped)) >> 16)];
    case Op::kMax:
      return std::max(v, w);
  }
  return v;
}

// ---------------------------------------------------------------------------------------------
// The host.

struct MaskHost : TestHost {
  MaskHost() {
    bsr.absorption_table = Lumivane::getAbsorptionTable();
    bsr.density_table = Lumivane::getDensityTable();
    bsr.cur_color = 0x00C030A0;  // the target grey is 0xA0
    Install();
  }
  // Grain is mapped through bdef.max_grain when it is set, so a change to max_grain takes effect
  // only if it comes before this call.
  void SetStrength(int32_t opacity, int32_t grain) {
    set_brush_state_opacity(opacity);
    set_brush_state_grain(grain);
  }
  // Runs proc over the mask values laid out step bytes apart in `bytes`, each other byte 0x5A.
  std::vector<uint8_t> Run(VectorProc proc, RunData& in, int mode, int step) {
    // The filler exposes stray writes: with step 4 the values sit at bytes 0, 4, 8 and so on, and
    // the three bytes after each must still read 0x5A.
    std::vector<uint8_t> bytes(size_t(kCount * step), 0x5A);
    for (int i = 0; i < kCount; ++i) bytes[size_t(i * step)] = in.mask[i];
    bsr.mask_step = uint16_t(step);
    VectorBrushMessage msg{};
    msg.flags = uint16_t(0x4000 | mode);  // a kind bit set: the methods read only the low 4 bits
    msg.count = kCount;
    msg.dest = bytes.data();
    msg.pen = in.pen.data();
    msg.grain = in.grain.data();
    msg.selection = in.selection.data();
    proc(&msg, &bsr);
    return bytes;
  }
  // One value in mode 1 with step 1.
  uint8_t One(VectorProc proc, uint8_t v, uint8_t p, uint8_t g = 0) {
    // All sixteen entries are the same, so the first result stands for the run. The default
    // selection stays in place, but mode 1 takes sigma as 255 regardless.
    RunData in;
    in.mask.fill(v);
    in.pen.fill(p);
    in.grain.fill(g);
    return Run(proc, in, 1, 1)[0];
  }
};

struct Strength {
  int32_t opacity, grain;
};
// 16.16 fractions; the integer division truncates, so 0.6 is 39321.
constexpr Strength kStrengths[] = {{kOne * 6 / 10, kOne * 8 / 10}, {kOne, kOne}, {kOne / 4, kOne / 2}};

TEST(MaskVectorMethods, EveryMemberMatchesItsFormulas) {
  MaskHost host;
  RunData in;
  for (const Member& m : kMembers) {
    int changed = 0;
    for (const Strength& st : kStrengths) {
      host.SetStrength(st.opacity, st.grain);
      for (int step : {1, 4}) {
        for (int mode = 0; mode <= 4; ++mode) {
          const std::vector<uint8_t> out = host.Run(m.proc, in, mode, step);
          for (int i = 0; i < kCount * step; ++i) {
            const bool value = i % step == 0;
            const int64_t want = value ? Expected(m, host.bsr, in, mode, i / step) : 0x5A;
            if (value) changed += out[size_t(i)] != in.mask[i / step];
            ASSERT_EQ(out[size_t(i)], want) << m.name << " mode " << mode << ", step " << step << ", opacity "
                                            << st.opacity << ", grain " << st.grain << ", byte " << i;
          }
        }
      }
    }
    // Guards against a vacuous pass: the count covers all strengths, steps and modes of one
    // method, so a method that never alters a value fails here.
    EXPECT_GT(changed, 0) << m.name;
  }
}

// Opacity and grain past 1.0 paint as 1.0 does: no weight past 1.0, no height past a byte.
TEST(MaskVectorMethods, StrengthPastOnePaintsAsOne) {
  MaskHost host;
  RunData in;
  for (const Member& m : kMembers) {
    for (int mode = 1; mode <= 3; ++mode) {
      host.SetStrength(kOne, kOne);
      const std::vector<uint8_t> at_one = host.Run(m.proc, in, mode, 1);
      host.bdef.max_grain = 1.25;  // grain 1.0 maps to 1.25
      host.SetStrength(kOne * 3 / 2, kOne);
      EXPECT_EQ(host.Run(m.proc, in, mode, 1), at_one) << m.name << " mode " << mode;
      // Restored so that the next baseline is again taken with a grain limit of 1.
      host.bdef.max_grain = 1;
    }
  }
}

TEST(MaskVectorMethods, ARunWithoutItsInputsIsLeftAlone) {
  MaskHost host;
  RunData in;
  for (const Member& m : kMembers) {
    // Modes 2 and 3 without selection words; a step of 0.
    for (int mode : {2, 3}) {
      std::vector<uint8_t> bytes(in.mask.begin(), in.mask.end());
      VectorBrushMessage msg{};
      msg.flags = uint16_t(mode);
      msg.count = kCount;
      msg.dest = bytes.data();
      msg.pen = in.pen.data();
      msg.grain = in.grain.data();
      // A valid step, so that the absent selection is the only reason to leave the bytes alone.
      host.bsr.mask_step = 1;
      m.proc(&msg, &host.bsr);
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), in.mask.begin())) << m.name << " mode " << mode;
    }
    std::vector<uint8_t> bytes(in.mask.begin(), in.mask.end());
    VectorBrushMessage msg{};
    msg.flags = 1;
    msg.count = kCount;
    msg.dest = bytes.data();
    msg.pen = in.pen.data();
    msg.grain = in.grain.data();
    // Mode 1 needs no selection, which leaves the zero step as the only thing stopping the method.
    host.bsr.mask_step = 0;
    m.proc(&msg, &host.bsr);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), in.mask.begin())) << m.name << " step 0";
  }
  // Without the colour-mix tables the subtractive members do nothing.
  host.bsr.absorption_table = nullptr;
  for (VectorProc proc : {pen_subtractive_mask, grain_pen_subtractive_mask, grain_bandpass_subtractive_mask,
                          bandpass_subtractive_mask, grain_threshold_subtractive_mask})
    EXPECT_EQ(host.One(proc, 200, 255), 200);
}

// ---------------------------------------------------------------------------------------------
// The worked cases.

TEST(MaskVectorMethods, ZBufferNeverLowersAValue) {
  MaskHost host;
  RunData in;
  host.SetStrength(kOne * 9 / 10, kOne);
  std::vector<uint8_t> first = host.Run(pen_zbuf_mask, in, 1, 1);
  // The first pass becomes the starting plane. Heights at 0.3 lie below those at 0.9, and sigma
  // can only reduce them further, so a correct maximum returns the plane unchanged in all three
  // modes.
  std::copy(first.begin(), first.end(), in.mask.begin());
  host.SetStrength(kOne * 3 / 10, kOne);
  for (int mode = 1; mode <= 3; ++mode) EXPECT_EQ(host.Run(pen_zbuf_mask, in, mode, 1), first) << mode;
  // A higher dab raises what it covers.
  EXPECT_EQ(host.One(pen_zbuf_mask, 10, 200), (200 * int64_t(host.bsr.opacity)) >> 16);
}

TEST(MaskVectorMethods, FullEraserClearsInOnePass) {
  MaskHost host;
  host.SetStrength(kOne, kOne);
  // The weight stops just short of 32768, yet rounding still completes the move: (255 x 32766 +
  // 16384) >> 15 is 255.
  EXPECT_EQ((255 * host.bsr.opacity_x16447 + 64) >> 7, 32766);
  EXPECT_EQ(host.One(mask_eraser, 0, 255), 255);
}

TEST(MaskVectorMethods, FlatOverwriteMovesByTheSameWeightWhateverTheCoverage) {
  MaskHost host;
  host.SetStrength(kOne / 2, kOne);
  const uint8_t at_low = host.One(flat_mask_overwrite, 20, 1);
  EXPECT_EQ(at_low, host.One(flat_mask_overwrite, 20, 255));
  // The halving takes a 65536-scale opacity to the 32768 blend scale. With opacity_clamped at
  // 32768 the weight is 16384, and 20 moves by 70 to 90.
  EXPECT_EQ(at_low, 20 + (((0xA0 - 20) * (host.bsr.opacity_clamped >> 1) + 16384) >> 15));
}

TEST(MaskVectorMethods, ThresholdSubtractiveAddsTheSameAbsorptionInEveryMode) {
  MaskHost host;
  host.SetStrength(kOne * 7 / 10, kOne);
  RunData in;
  in.pen.fill(255);
  in.grain.fill(0);
  in.mask.fill(180);
  // Sigma is then 128 in mode 2 and 127 in mode 3, against 255 in mode 1, so a method that scaled
  // by the selection would give different bytes.
  for (auto& w : in.selection) w = 0x80000000;
  const std::vector<uint8_t> mode1 = host.Run(grain_threshold_subtractive_mask, in, 1, 1);
  // Without this check, three runs that did nothing would also agree with each other.
  EXPECT_NE(mode1[0], 180);
  EXPECT_EQ(host.Run(grain_threshold_subtractive_mask, in, 2, 1), mode1);
  EXPECT_EQ(host.Run(grain_threshold_subtractive_mask, in, 3, 1), mode1);
}

// The pen-type choice now names the mask and depth members, not empty slots.
TEST(MaskVectorMethods, ThePenTypeChoiceHoldsTheMembers) {
  // This entry is reached through the colour lookup although it holds a mask method; the other two
  // come from the mask lookup. Each pointer is asserted non-null before it is read.
  const PenChoice* frisket = colour_pen_choice(28);
  ASSERT_NE(frisket, nullptr);
  EXPECT_EQ(frisket->first.vector, &pen_mask);
  const PenChoice* linoleum = mask_pen_choice(33);
  ASSERT_NE(linoleum, nullptr);
  EXPECT_EQ(linoleum->first.vector, &pen_zbuf_mask);
  const PenChoice* eraser = mask_pen_choice(15);
  ASSERT_NE(eraser, nullptr);
  EXPECT_EQ(eraser->first.vector, &mask_eraser);
}

}  // namespace
