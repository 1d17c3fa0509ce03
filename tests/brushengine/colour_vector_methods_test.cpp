// The vector methods on colour pixels against the weights and operations evaluated here per
// pixel, plainly and in 64 bits: every member over mask modes 0 to 4, the document's own plane and
// a layer (with and without its transparency coding), and the cloner options.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "TestHost.h"
#include "VectorWeights.h"
#include "brushengine/core/BrushStateSetters.h"
#include "brushengine/vectors/ColourVectorMethods.h"
#include "brushengine/core/GrainEffect.h"
#include "outside/lumivane/ColourMixTables.h"
#include "picture/model/Canvas.h"
#include "picture/pixels/MaskReads.h"
#include "raster/RIP.h"

namespace {

using namespace vector_weights;

// This is 1.0 in 16.16 fixed point, the scale in which opacity and grain are given to the state's
// setters.
constexpr int32_t kOne = 0x10000;

// ---------------------------------------------------------------------------------------------
// The reference.

int64_t FlatCloner(const In& x) {
  // Coverage does not enter the weight: Reference::Pixel drops p = 0, and any other coverage
  // paints equally strongly, so 1 weighs as much as 255. Modes 2 and 3 put the selection weight
  // sigma where a pen has its coverage.
  return x.mode == 1 ? x.s->opacity_clamped >> 1 : (x.sigma * x.s->opacity_x16447 + 64) >> 7;
}
int64_t GrainFlat(const In& x) {
  // As in FlatCloner, p only decides whether the pixel is painted; the grain texel g takes its
  // place in the weight. At full opacity g = 255 in mode 1 gives (255 x 16447 + 64) >> 7 = 32766,
  // just under the 32768 that counts as one in a blend.
  const BrushStateRec& s = *x.s;
  return x.mode == 1 ? (x.g * s.opacity_x16447 + 64) >> 7 : (x.g * x.sigma * s.opacity_x516 + 512) >> 10;
}
int64_t GrainSubtractive(const In& x) {
  const BrushStateRec& s = *x.s;
  // The grain effect scales the coverage. The result is a 16-bit weight, because the subtractive
  // operation shifts by 16 where a blend shifts by 15.
  const int64_t ge = GE(x.g, s);
  return x.mode == 1 ? (x.p * ge * s.opacity_x258) >> 8 : (x.p * ge * x.sigma * s.opacity_x257) >> 16;
}
int64_t RemoveDensity(const In& x) {
  // The weight is the share of absorption that stays, so it falls as coverage rises. With o =
  // 65535 and p = 255, mode 1 gives 65535 - 65534 = 1, which leaves practically nothing; mode 2
  // with sigma 255 gives 65535 - 65024 = 511.
  const int64_t o = x.s->opacity_clamped;
  if (x.mode == 1) return 65535 - ((x.p * o * 257) >> 16);
  // A weight of 65535 is still a little below one and would send the pixel through the tables, so
  // a sigma of 0 returns -1, which Reference::Pixel takes as leaving the pixel untouched.
  return x.sigma == 0 ? -1 : 65535 - ((x.p * x.sigma * o) >> 16);
}
int64_t IncreaseDensity(const In& x) {
  // The weight runs from 32768, which is one under the shift by 15, to nearly two: with p = 255
  // and o = 65535 it is 32768 + 32767 = 65535. Coverage can therefore only add density.
  const int64_t o = x.s->opacity_clamped;
  return x.mode == 1 ? 32768 + ((x.p * o * 257) >> 17) : 32768 + ((x.p * x.sigma * o) >> 17);
}

enum class Op {
  kBlend,
  kDither,
  kSubtractive,
  kThresholdOverwrite,
  kThresholdSubtractive,
  kRemove,
  kIncrease
};
// This says where the painted colour comes from: the current colour, the cloner's source pixel,
// the paper, or the mask table indexed by the destination's top byte or by the grain texel.
enum class Target { kCurrent, kSource, kPaper, kMaskBySelection, kMaskByGrain };
// This is how a cloner obeys the source's selection when clone flag 1 is set: kSkip leaves the
// pixel once the source's top byte reaches 128, while kScale fades the weight in proportion to
// that byte.
enum class Clone { kNone, kSkip, kScale };

// One row pairs a method under test with the formula and operation that must reproduce it. A
// negative result from weigh means the pixel is left alone; for the two threshold operations only
// that sign matters, since their strength does not come from the weight.
struct Member {
  const char* name;
  VectorProc proc;
  int64_t (*weigh)(const In&);
  Op op;
  Target target = Target::kCurrent;
  Clone clone = Clone::kNone;
  // When false, the method never uses the transparency coding, even where the path's
  // layer_alpha_write is set.
  bool layer = true;
};

// Both the formula test and the test of strengths above one walk this table, so a row added here
// is covered by both. The defaults stand for a method that paints the current colour, is no cloner
// and takes part in the coding.
const Member kMembers[] = {
    {"flat_overwrite", flat_overwrite, Flat, Op::kBlend},
    {"clone_flat_overwrite", clone_flat_overwrite, FlatCloner, Op::kBlend, Target::kSource, Clone::kSkip},
    {"pen_opacity", pen_opacity, Pen, Op::kDither},
    {"clone_pen_opacity", clone_pen_opacity, Pen, Op::kBlend, Target::kSource, Clone::kScale},
    {"pen_subtractive", pen_subtractive, Subtractive, Op::kSubtractive},
    {"grain_flat_opacity", grain_flat_opacity, GrainFlat, Op::kBlend},
    {"grain_pen_opacity", grain_pen_opacity, GrainPen, Op::kBlend},
    {"grain_clone_opacity", grain_clone_opacity, GrainPen, Op::kBlend, Target::kSource, Clone::kScale},
    {"grain_pen_subtractive", grain_pen_subtractive, GrainSubtractive, Op::kSubtractive},
    {"grain_threshold_overwrite", grain_threshold_overwrite, Threshold, Op::kThresholdOverwrite},
    {"grain_bandpass_opacity", grain_bandpass_opacity, GrainBandpass, Op::kBlend},
    {"grain_clone_bandpass_opacity", grain_clone_bandpass_opacity, GrainBandpass, Op::kBlend, Target::kSource,
     Clone::kScale},
    {"grain_bandpass_subtractive", grain_bandpass_subtractive, GrainBandpassSubtractive, Op::kSubtractive},
    {"bandpass_subtractive", bandpass_subtractive, BandpassSubtractive, Op::kSubtractive},
    {"grain_threshold_subtractive", grain_threshold_subtractive, Threshold, Op::kThresholdSubtractive},
    {"pen_eraser", pen_eraser, Pen, Op::kBlend, Target::kPaper, Clone::kNone, false},
    {"mask_colorize", mask_colorize, Pen, Op::kBlend, Target::kMaskBySelection, Clone::kNone, false},
    {"grain_colorize", grain_colorize, Pen, Op::kBlend, Target::kMaskByGrain},
    {"pen_remove_density", pen_remove_density, RemoveDensity, Op::kRemove, Target::kCurrent, Clone::kNone,
     false},
    {"pen_increase_density", pen_increase_density, IncreaseDensity, Op::kIncrease, Target::kCurrent,
     Clone::kNone, false},
};

int64_t Channel(uint32_t v, int k) { return (v >> (16 - 8 * k)) & 0xFF; }
// The top byte is left at 0 for the caller to fill. Each component must already lie in 0 to 255,
// or its excess bits would run into the neighbouring component.
uint32_t Pack(const int64_t c[3]) { return uint32_t(c[0] << 16 | c[1] << 8 | c[2]); }

// One run's inputs.
constexpr int kCount = 16;
// Entries with the same index belong to one pixel. The values mix both extremes with middling
// ones, and the top bytes of dest and selection differ, so reading the selection from the wrong
// place shows up in the result.
struct RunData {
  std::array<uint8_t, kCount> pen{0, 255, 1, 128, 255, 64, 200, 255, 17, 255, 90, 255, 255, 3, 180, 255};
  std::array<uint8_t, kCount> grain{0, 255, 37, 128, 200, 250, 250, 100, 255, 60, 0, 31, 255, 128, 77, 240};
  std::array<uint32_t, kCount> dest{0x00FFFFFF, 0x00000000, 0x32BB3E00, 0xFF000000, 0x80FFFFFF, 0x00102030,
                                    0xB4405060, 0x14C35721, 0xFF123456, 0x00FF8040, 0x7F7F7F7F, 0x01010101,
                                    0xFEFEFEFE, 0x00808080, 0x40C0C0C0, 0xC8A0B0C0};
  std::array<uint32_t, kCount> selection{
      0x00000000, 0xFF000000, 0x80000000, 0x4D000000, 0x01000000, 0xC8000000, 0x7F000000, 0xFE000000,
      0x00000000, 0x10000000, 0xFF000000, 0x33000000, 0x00000000, 0xA0000000, 0x80000000, 0x20000000};
  std::array<uint32_t, kCount> source{0x00204080, 0x32FFFFFF, 0x80102030, 0xC8E0D0C0, 0x7FABCDEF, 0x00000000,
                                      0xFF808080, 0x05FF0000, 0x00FFFFFF, 0x80000000, 0x10FF00FF, 0x00123456,
                                      0x7F00FF00, 0xFF0000FF, 0x40404040, 0x00C0C0C0};
};

struct Path {
  const char* name;
  bool direct;  // painting straight into the document's colour plane
  uint8_t layer_alpha_write;
};
constexpr Path kPaths[] = {
    {"document", true, 0}, {"document, coded", true, 1}, {"layer", false, 0}, {"layer, coded", false, 1}};

// This works out the expected pixels of one run. It is stateful: next_token advances with each
// dithered pixel, so Pixel must be called once per index in ascending order, with tokens captured
// just before the run.
struct Reference {
  const Member& m;
  const BrushStateRec& s;
  const RunData& in;
  int mode;
  const Path& path;
  uint8_t flags;
  const std::vector<int32_t>& tokens;
  size_t next_token = 0;

  // 16384 is half of 32768 and rounds a blend to the nearest value. The dithered pen replaces that
  // constant with the next token of the ring, wrapping round when the list ends.
  int64_t Token(bool dither) { return dither ? tokens[next_token++ % tokens.size()] : 16384; }

  uint32_t Target(int i, uint32_t d) const {
    const uint32_t* table = static_cast<const uint32_t*>(s.mask_table);
    switch (m.target) {
      case Target::kSource:
        return in.source[i] & 0xFFFFFF;
      case Target::kPaper:
        return s.paper_color;
      case Target::kMaskBySelection:
        return table[d >> 24];
      case Target::kMaskByGrain:
        return table[in.grain[i]];
      default:
        return s.cur_color;
    }
  }

  uint32_t Pixel(int i) {
    const uint32_t d = in.dest[i];
    const int64_t p = in.pen[i];
    // Only modes 1 to 3 paint. Modes 0 and 4 are run as well, to show that the methods leave every
    // pixel alone there. Returning here also uses up no token.
    if (p == 0 || mode < 1 || mode > 3) return d;
    // On the document the destination's top byte is the selection; on a layer that byte is
    // transparency and the selection comes from its own row. mask_colorize uses the destination's
    // byte on both.
    const bool own = path.direct || m.target == Target::kMaskBySelection;
    const int64_t sel = own ? d >> 24 : in.selection[i] >> 24;
    // Mode 1 ignores the selection, mode 2 weighs by it and mode 3 by its inverse: a selection
    // byte of 50 gives sigma 255, 50 and 205 in turn.
    const int64_t sigma = mode == 1 ? 255 : mode == 2 ? sel : 255 - sel;
    const int64_t source_top = in.source[i] >> 24;
    const bool obey = flags & 1, copy = (flags & 2) && m.clone != Clone::kNone;
    // In modes 2 and 3 the document's top byte holds the selection, so it cannot be coded as
    // transparency there; a layer can be coded in every painting mode.
    bool coded = m.layer && path.layer_alpha_write && (mode == 1 || !path.direct);
    // Copying the source's selection writes the top byte itself, so in mode 1 it takes precedence
    // over the coding.
    if (copy && mode == 1) coded = false;
    if (m.clone == Clone::kSkip && obey && source_top >= 128) return d;
    int64_t w = m.weigh(In{p, in.grain[i], sigma, mode, &s});
    if (w < 0) return d;
    // A source byte of 50 keeps 205/255 of the weight and one of 255 leaves none. This comes after
    // the test for a negative weight, so that the skip mark is never scaled.
    if (m.clone == Clone::kScale && obey) w = w * (255 - source_top) / 255;

    const short* A = s.absorption_table;
    const uint8_t* D = s.density_table;
    int64_t c[3];
    short alpha = 0, r, g, b;
    if (coded) {
      // The coding takes coverage in 8 bits. Subtractive weights have 16 bits and drop 8, while
      // blend weights have 15 and drop 7: 65535 >> 8 and 32766 >> 7 are both 255. The threshold
      // pen lays full coverage wherever it paints.
      const int coverage = m.op == Op::kThresholdSubtractive ? 255
                           : m.op == Op::kSubtractive        ? int(w >> 8)
                                                             : int(w >> 7);
      if (m.op == Op::kThresholdOverwrite) return s.cur_color;  // opaque, the colour whole
      if (!trans_mask_load(d, coverage, alpha, r, g, b)) return d;
      c[0] = r, c[1] = g, c[2] = b;
    } else {
      for (int k = 0; k < 3; ++k) c[k] = Channel(d, k);
    }
    const uint32_t t = Target(i, d);
    // One token serves all three components, and it is drawn only after every early return, so
    // skipped pixels do not move the ring. Drawing it earlier would shift the tokens of all later
    // pixels in the run.
    const int64_t rounding = Token(m.op == Op::kDither);
    for (int k = 0; k < 3; ++k) {
      const int64_t tk = Channel(t, k);
      switch (m.op) {
        case Op::kBlend:
        case Op::kDither:
          // The shift rounds downward for negative differences too, and the rounding term corrects
          // for it. From 255 toward 17 with weight 32767: (-238 x 32767 + 16384) >> 15 = -238,
          // which lands exactly on 17.
          c[k] += ((tk - c[k]) * w + rounding) >> 15;
          break;
        case Op::kSubtractive:
          // Paint is added as density: the absorption table turns both components into densities,
          // the colour's share is weighted and added, and the density table turns the sum back
          // into a component.
          c[k] = D[A[c[k]] + ((A[tk] * w) >> 16)];
          break;
        case Op::kThresholdOverwrite:
          c[k] = tk;
          break;
        case Op::kThresholdSubtractive:
          c[k] = D[A[c[k]] + ((A[tk] * int64_t(s.opacity_clamped)) >> 16)];
          break;
        case Op::kRemove:
          c[k] = D[(A[c[k]] * w) >> 16];
          break;
        case Op::kIncrease:
          // The absorption table holds signed shorts, so an entry above 32767 would read as
          // negative; the cast takes it as unsigned before the weight, which may be close to two,
          // multiplies it.
          c[k] = D[(int64_t(uint16_t(A[c[k]])) * w) >> 15];
          break;
      }
    }
    if (coded) {
      uint32_t out;
      // The threshold pen covers fully, so it stores alpha 0, which is opaque; the other
      // operations store the alpha that the load worked out.
      trans_mask_store(&out, m.op == Op::kThresholdSubtractive ? 0 : alpha, short(c[0]), short(c[1]),
                       short(c[2]));
      return out;
    }
    // When copying, the smaller of the two top bytes wins; otherwise the destination's own byte
    // survives the painting.
    const uint32_t top = copy ? std::min(d >> 24, in.source[i] >> 24) : d >> 24;
    return top << 24 | Pack(c);
  }
};

// ---------------------------------------------------------------------------------------------
// The host.

struct ColourHost : TestHost {
  ColourHost() {
    bsr.absorption_table = Lumivane::getAbsorptionTable();
    bsr.density_table = Lumivane::getDensityTable();
    bsr.cur_color = 0x00C03010;
    bsr.paper_color = 0x00F0E8D0;
    // The three components follow different slopes, so a wrong index or swapped components cannot
    // pass unnoticed: entry 128 is 0x00807F40.
    for (int i = 0; i < 256; ++i) ramp[i] = uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(i / 2);
    bsr.mask_table = ramp.data();
    Install();
  }
  void SetPath(const Path& path) {
    main_drawing_buffer = &document;
    // Whether the drawing picture is the document itself is what separates the direct paths from
    // the layer paths. Both pictures are members, so these pointers hold only as long as the host
    // lives.
    main_drawing_picture = path.direct ? static_cast<picture*>(&document) : &layer_picture;
    bsr.layer_alpha_write = path.layer_alpha_write;
  }
  // Opacity and grain in 16.16, through the state's setters (grain range 0..1 maps 1:1).
  void SetStrength(int32_t opacity, int32_t grain) {
    set_brush_state_opacity(opacity);
    set_brush_state_grain(grain);
  }
  // Runs m over a copy of the data; the top bytes of the document's pixels are its selection.
  std::array<uint32_t, kCount> Run(VectorProc proc, RunData& in, int mode) {
    // The method paints on a copy, so in.dest keeps the pixels from before the run for the
    // reference and for the comparison.
    std::array<uint32_t, kCount> out = in.dest;
    VectorBrushMessage msg{};
    msg.flags = uint16_t(0x8000 | mode);  // a kind bit set: the methods read only the low 4 bits
    msg.count = kCount;
    msg.dest = out.data();
    msg.pen = in.pen.data();
    msg.grain = in.grain.data();
    msg.source = in.source.data();
    msg.selection = in.selection.data();
    proc(&msg, &bsr);
    return out;
  }

  canvas document;
  picture layer_picture;
  std::array<uint32_t, 256> ramp;
};

// The ring of airbrush tokens from where it stands: a full turn leaves it where it was.
std::vector<int32_t> PeekTokens() {
  std::vector<int32_t> ring(RIP::RRandomData::kTableSize);
  for (int32_t& t : ring) t = RIP_instance()->GetRandomData()->get_airrand_token();
  return ring;
}

// Turns the ring back to where PeekTokens saw `before` start.
void RewindTokens(const std::vector<int32_t>& before) {
  const std::vector<int32_t> now = PeekTokens();
  const size_t n = now.size();
  for (size_t moved = 0; moved < n; ++moved) {
    bool same = true;
    // The ring has moved by the smallest shift that lines up the two readings. If 3 of 10 tokens
    // had been drawn, moved would be 3 and 7 further draws would complete the turn; a shift of 0
    // draws none.
    for (size_t i = 0; i < n && same; ++i) same = now[i] == before[(i + moved) % n];
    if (!same) continue;
    for (size_t k = 0; k < (n - moved) % n; ++k) RIP_instance()->GetRandomData()->get_airrand_token();
    return;
  }
  FAIL() << "the ring is not the one seen before";
}

struct Strength {
  int32_t opacity, grain;
};
constexpr Strength kStrengths[] = {{kOne * 6 / 10, kOne * 8 / 10}, {kOne, kOne}, {kOne / 4, kOne / 2}};

TEST(ColourVectorMethods, EveryMemberMatchesItsFormulas) {
  ColourHost host;
  RunData in;
  for (const Member& m : kMembers) {
    int changed = 0;
    for (const Strength& st : kStrengths) {
      host.SetStrength(st.opacity, st.grain);
      for (const Path& path : kPaths) {
        host.SetPath(path);
        // Bit 0 obeys the source's selection and bit 1 copies it, so cloners run all four
        // combinations and the other methods just one.
        for (uint8_t flags = 0; flags < (m.clone == Clone::kNone ? 1 : 4); ++flags) {
          host.bdef.clone_flags = flags;
          for (int mode = 0; mode <= 4; ++mode) {
            // The ring must be read before the run, because the run moves it on; the first token
            // in this list is then the first one the method draws.
            const std::vector<int32_t> tokens = PeekTokens();
            const auto out = host.Run(m.proc, in, mode);
            Reference ref{m, host.bsr, in, mode, path, flags, tokens};
            for (int i = 0; i < kCount; ++i) {
              const uint32_t want = ref.Pixel(i);
              changed += out[i] != in.dest[i];
              ASSERT_EQ(out[i], want)
                  << m.name << " mode " << mode << ", " << path.name << ", clone flags " << int(flags)
                  << ", opacity " << st.opacity << ", pixel " << i << std::hex << ": " << in.dest[i] << " -> "
                  << out[i] << " want " << want;
            }
          }
        }
      }
    }
    // A method that painted nothing would agree with a reference that painted nothing, so at least
    // one pixel has to change over all the runs.
    EXPECT_GT(changed, 0) << m.name;
  }
}

// ---------------------------------------------------------------------------------------------
// The worked cases.

// One pixel run of a method with coverage p, grain texel g and destination d, in mode 1 on the
// document.
uint32_t OnePixel(ColourHost& host, VectorProc proc, uint32_t d, uint8_t p, uint8_t g, uint32_t source = 0,
                  int mode = 1) {
  // The message points at this function's own copies, so the caller's pixel is untouched and the
  // result comes back by value. The selection row is 0; on the document the weight comes from the
  // top byte of d instead.
  uint8_t pen = p, grain = g;
  uint32_t sel = 0;
  VectorBrushMessage msg{};
  msg.flags = uint16_t(mode);
  msg.count = 1;
  msg.dest = &d;
  msg.pen = &pen;
  msg.grain = &grain;
  msg.source = &source;
  msg.selection = &sel;
  proc(&msg, &host.bsr);
  return d;
}

TEST(ColourVectorMethods, FullOpacityOpacityPenLandsOnTheColour) {
  ColourHost host;
  host.SetPath(kPaths[0]);
  host.SetStrength(kOne, kOne);
  // The weight is (255 x 16447 + 64) >> 7 = 32766; the token (at least 5461) makes up the rest.
  EXPECT_EQ((255 * host.bsr.opacity_x16447 + 64) >> 7, 32766);
  for (uint32_t colour : {0x00000000u, 0x00FFFFFFu, 0x00C03010u, 0x00010203u}) {
    host.bsr.cur_color = colour;
    for (uint32_t d : {0x00FFFFFFu, 0x00000000u, 0x7F8090A0u, 0x00C03011u}) {
      // The weight falls short of one by 2/32768, at most 510 for a difference of 255, and the
      // smallest token covers that: (255 x 32766 + 5461) >> 15 = 255. Every token has to land
      // exactly, hence the repetition.
      for (int n = 0; n < 200; ++n) {  // more than a turn of the ring
        ASSERT_EQ(OnePixel(host, pen_opacity, d, 255, 0), (d & 0xFF000000u) | colour) << std::hex << d;
      }
    }
  }
}

TEST(ColourVectorMethods, HalfCoverageOpacityPenDithers) {
  ColourHost host;
  host.SetPath(kPaths[0]);
  host.SetStrength(kOne, kOne);
  host.bsr.cur_color = 0x00000000;
  RunData in;
  // Coverage 128 gives a weight of 16447. A component of 1 going to 0 becomes (-16447 + token) >>
  // 15, so it drops to 0 for tokens below 16447 and stays 1 for the rest.
  in.pen.fill(128);
  // Half of an odd component lies between two values: the token decides.
  in.dest.fill(0x00010305);
  const auto first = host.Run(pen_opacity, in, 1);
  const auto second = host.Run(pen_opacity, in, 1);
  EXPECT_NE(first, second);  // the ring moved on
  for (uint32_t v : first) {
    EXPECT_LE(v >> 16, 1u);
    EXPECT_NEAR(int((v >> 8) & 0xFF), 1, 1);
    EXPECT_NEAR(int(v & 0xFF), 2, 1);
  }
}

TEST(ColourVectorMethods, ThresholdAndBandpassCases) {
  ColourHost host;
  host.SetPath(kPaths[0]);
  host.SetStrength(kOne, kOne);
  host.bsr.cur_color = 0x00112233;
  // Grain 1.0 and coverage 255: a texel passes when at most (255 x 65535) >> 13 = 2039, so all do.
  EXPECT_EQ((255 * host.bsr.grain_clamped) >> 13, 2039);
  for (int g = 0; g < 256; ++g) {
    ASSERT_EQ(OnePixel(host, grain_threshold_overwrite, 0x40FFFFFF, 255, uint8_t(g)), 0x40112233u) << g;
  }
  // Bandpass with coverage 255 and texel 255: t = 254 - 31 = 223, c = 255, weight (255 x 257) >> 1.
  const int32_t w = (255 * 257) >> 1;
  const auto blend = [w](int c, int t) { return c + (((t - c) * w + 16384) >> 15); };
  const uint32_t want =
      uint32_t(blend(0xFF, 0x11)) << 16 | uint32_t(blend(0xFF, 0x22)) << 8 | uint32_t(blend(0xFF, 0x33));
  EXPECT_EQ(OnePixel(host, grain_bandpass_opacity, 0x00FFFFFF, 255, 255), want);
  // Half opacity halves the weight; a weaker dab over strong grain lays nothing (t <= 0).
  host.SetStrength(kOne / 2, kOne);
  EXPECT_NE(OnePixel(host, grain_bandpass_opacity, 0x00FFFFFF, 255, 255), want);
  EXPECT_EQ(OnePixel(host, grain_bandpass_opacity, 0x00FFFFFF, 8, 255), 0x00FFFFFFu);
}

TEST(ColourVectorMethods, FlatClonerObeysAndCopiesTheSourceSelection) {
  ColourHost host;
  host.SetPath(kPaths[0]);
  host.SetStrength(kOne, kOne);
  host.bdef.clone_flags = 1;  // obey
  EXPECT_EQ(OnePixel(host, clone_flat_overwrite, 0x00FFFFFF, 255, 0, 0x80000000), 0x00FFFFFFu);
  // The limit lies between these two lines: a source byte of 0x80 keeps the white pixel, while
  // 0x7F lets the source's black through at full weight, not scaled by the selection.
  EXPECT_EQ(OnePixel(host, clone_flat_overwrite, 0x00FFFFFF, 255, 0, 0x7F000000), 0x00000000u);
  host.bdef.clone_flags = 2;  // copy: the smaller top byte wins
  EXPECT_EQ(OnePixel(host, clone_flat_overwrite, 0xC8FFFFFF, 255, 0, 0x32000000) >> 24, 50u);
  EXPECT_EQ(OnePixel(host, clone_flat_overwrite, 0x32FFFFFF, 255, 0, 0xC8000000) >> 24, 50u);
  // On a coded layer in mode 1 the copy keeps the plain path: the top byte is the source's.
  host.SetPath(kPaths[3]);
  EXPECT_EQ(OnePixel(host, clone_flat_overwrite, 0xC8FFFFFF, 255, 0, 0x32000000), 0x32000000u);
}

TEST(ColourVectorMethods, InvertedSelectionOnALayerReadsTheSelectionRow) {
  ColourHost host;
  host.SetPath(kPaths[3]);
  host.SetStrength(kOne, kOne);
  host.bsr.cur_color = 0x00000000;
  // Destination top byte 0 (opaque) says nothing about the selection: the row's 255 (fully
  // outside) weighs fully in mode 2 and not at all in mode 3.
  uint32_t d = 0x00FFFFFF, sel = 0xFF000000;
  uint8_t pen = 255, grain = 0;
  VectorBrushMessage msg{};
  msg.count = 1;
  msg.dest = &d;
  msg.pen = &pen;
  msg.grain = &grain;
  msg.selection = &sel;
  // Mode 3 has to run first: it must leave d white, and the mode 2 run that follows starts from
  // that same pixel and turns it black.
  msg.flags = 3;
  grain_threshold_subtractive(&msg, &host.bsr);
  EXPECT_EQ(d, 0x00FFFFFFu);
  msg.flags = 2;
  grain_threshold_subtractive(&msg, &host.bsr);
  EXPECT_EQ(d, 0x00000000u);
  // A transparent layer pixel becomes opaque where painted.
  d = 0xFF000000;
  grain_threshold_subtractive(&msg, &host.bsr);
  EXPECT_EQ(d >> 24, 0u);
}

TEST(ColourVectorMethods, MissingInputsLeaveTheRun) {
  ColourHost host;
  host.SetPath(kPaths[2]);
  RunData in;
  const auto none = [&](VectorProc proc, int mode) { return host.Run(proc, in, mode) == in.dest; };
  host.bsr.mask_table = nullptr;
  EXPECT_TRUE(none(mask_colorize, 1));
  EXPECT_TRUE(none(grain_colorize, 1));
  // The mask table is put back before the absorption table is taken away, so that each group of
  // checks lacks one input only.
  host.bsr.mask_table = host.ramp.data();
  host.bsr.absorption_table = nullptr;
  EXPECT_TRUE(none(pen_subtractive, 1));
  EXPECT_TRUE(none(pen_remove_density, 1));
  EXPECT_TRUE(none(grain_threshold_subtractive, 1));
  EXPECT_TRUE(none(vector_nop, 1));
  // A selection-weighted run on a layer without its selection row.
  std::array<uint32_t, kCount> out = in.dest;
  // The selection pointer stays null from the initialisation. Mode 2 on a layer needs that row for
  // its weight, so the whole run must be left as it was.
  VectorBrushMessage msg{};
  msg.flags = 2;
  msg.count = kCount;
  msg.dest = out.data();
  msg.pen = in.pen.data();
  pen_opacity(&msg, &host.bsr);
  EXPECT_EQ(out, in.dest);
}

// Opacity or grain above 1.0 (the state allows it) paints exactly as 1.0 does: no weight passes
// 1.0, so no blend overshoots and wraps, no grain effect turns negative and no density index
// leaves its table.
TEST(ColourVectorMethods, OpacityAndGrainAboveOneActAsOne) {
  ColourHost host;
  RunData in;
  for (const Member& m : kMembers) {
    for (const Path& path : kPaths) {
      host.SetPath(path);
      for (int mode = 1; mode <= 3; ++mode) {
        host.SetStrength(kOne, kOne);
        // The ring is noted before the run at 1.0, and each later run starts from that same point.
        // Without this the dithered pen would differ through its tokens and not through its
        // strength.
        const std::vector<int32_t> ring = PeekTokens();
        const auto at_one = host.Run(m.proc, in, mode);
        for (const Strength st :
             {Strength{3 * kOne, kOne}, Strength{kOne, 5 * kOne / 2}, Strength{4 * kOne, 4 * kOne}}) {
          host.SetStrength(st.opacity, st.grain);
          RewindTokens(ring);  // the dithered pen draws the same tokens again
          const auto above = host.Run(m.proc, in, mode);
          for (int i = 0; i < kCount; ++i) {
            ASSERT_EQ(above[i], at_one[i]) << m.name << " mode " << mode << ", " << path.name << ", opacity "
                                           << st.opacity << ", grain " << st.grain << ", pixel " << i;
          }
        }
      }
    }
  }
  // The dithered pen at opacity 2.0 over black toward white: without a cap the weight doubles and
  // the component wraps to a dark value.
  host.SetPath(kPaths[0]);
  host.bsr.cur_color = 0x00FFFFFF;
  host.SetStrength(2 * kOne, kOne);
  for (int n = 0; n < 200; ++n) ASSERT_EQ(OnePixel(host, pen_opacity, 0x00000000, 255, 0), 0x00FFFFFFu);
  host.SetStrength(kOne, 3 * kOne);
  EXPECT_EQ(grain_effect(0, host.bsr.grain), 0u);
  EXPECT_EQ(grain_effect(0, kOne), 0u);
  EXPECT_EQ(grain_effect(128, kOne / 2), 192u);
}

}  // namespace
