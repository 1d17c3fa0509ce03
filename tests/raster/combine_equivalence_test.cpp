// Every fast combine procedure against the general combine: each family in each
// mask mode, in the form the processor runs (the AVX2 build where it has AVX2)
// and with the scalar form forced, and each alpha-computing procedure; over a
// table of pixels at the channel and mask edges and random ones, at several
// opacities, the fast procedure called on runs of awkward lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "combine_test_support.h"
#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"

namespace {

const char* const kFamilyNames[] = {
#define COMPOSITE_FAMILY(f, alpha) #f,
#include "raster/combine/CompositeFamilies.def"
#undef COMPOSITE_FAMILY
};

using combinetest::kModes;
using combinetest::Mode;

const unsigned kOpacities[] = {65535, 65534, 32768, 30000, 257, 1};

// Run lengths the fast procedures are called with, in turn: single pixels,
// lengths either side of a vector's width, and long runs.
const int kChunks[] = {1, 3, 8, 9, 17, 33, 64, 100, 7, 250};

// The lookups give what the switches say while this lives, and the fast
// procedures again afterwards.
struct ForcedForm {
  ForcedForm(bool scalar, bool general) {
    set_force_scalar_combine(scalar);
    set_force_general_combine(general);
  }
  ~ForcedForm() {
    set_force_scalar_combine(false);
    set_force_general_combine(false);
  }
};

// Source and destination pixels: every pairing of edge mask bytes, with edge
// channel values, random channels, greys, and equal pixels.
struct PixelTable {
  std::vector<pixel_word> src, dst;
  PixelTable() {
    const pixel_word edges[] = {0, 1, 127, 128, 254, 255};
    std::mt19937 rng(20261214);
    auto edge = [&] { return edges[rng() % 6]; };
    auto edge_colour = [&] { return edge() << 16 | edge() << 8 | edge(); };
    for (pixel_word ts : edges) {
      for (pixel_word td : edges) {
        for (int i = 0; i < 24; ++i) {
          const bool random = i % 2 == 1;
          src.push_back(ts << 24 | (random ? rng() & 0x00FFFFFF : edge_colour()));
          dst.push_back(td << 24 | (random ? rng() & 0x00FFFFFF : edge_colour()));
        }
        for (pixel_word grey : {0x000000u, 0x7F7F7Fu, 0x808080u, 0xFFFFFFu}) {
          src.push_back(ts << 24 | grey);
          dst.push_back(td << 24 | (rng() & 0x00FFFFFF));
        }
        const pixel_word same = rng() & 0x00FFFFFF;  // equal colours: equal luma, nothing to blend
        src.push_back(ts << 24 | same);
        dst.push_back(td << 24 | same);
      }
    }
    for (int i = 0; i < 400; ++i) {  // random everything, masks included
      src.push_back(rng());
      dst.push_back(rng());
    }
  }
};

// The result of a procedure over the whole table at an opacity, the dissolve
// pattern started at the same place every time; in chunks or in one call.
std::vector<pixel_word> combine(FloatCombineProc proc, const PixelTable& t, unsigned opacity, bool chunked) {
  IRIPCombine::float_combine_opacity = uint16_t(opacity);
  SetDissolvePosition(17, 5);
  std::vector<pixel_word> out = t.dst, src = t.src;
  const int n = int(out.size());
  int at = 0;
  for (int k = 0; at < n; ++k) {
    const int len = chunked ? std::min(kChunks[k % std::size(kChunks)], n - at) : n;
    proc(out.data() + at, src.data() + at, short(len));
    at += len;
  }
  return out;
}

struct Disagreements {
  std::vector<std::string> found;
  int procedures_checked = 0;

  // Compares one fast procedure with its general one at every opacity; notes
  // the first differing pixel of each.
  void check(FloatCombineProc fast, FloatCombineProc general, const PixelTable& t, const std::string& what,
             std::vector<unsigned> opacities = {std::begin(kOpacities), std::end(kOpacities)}) {
    ASSERT_NE(fast, nullptr) << what;
    ASSERT_NE(general, nullptr) << what;
    ASSERT_NE(fast, general) << what << ": the general combine was not given";
    ++procedures_checked;
    for (unsigned op : opacities) {
      const std::vector<pixel_word> want = combine(general, t, op, false);
      const std::vector<pixel_word> got = combine(fast, t, op, true);
      for (size_t i = 0; i < want.size(); ++i) {
        if (got[i] == want[i]) continue;
        std::ostringstream line;
        line << what << " opacity " << op << std::hex << ": d " << t.dst[i] << " s " << t.src[i] << " gives "
             << got[i] << ", general " << want[i];
        found.push_back(line.str());
        return;
      }
    }
  }
};

FloatCombineProc member(CompositeFamily f, const Mode& m, bool scalar, bool general) {
  ForcedForm form(scalar, general);
  return RIP_fc_member(f, m.item, m.background);
}

FloatCombineProc alpha_member(CompositeFamily f, bool general) {
  ForcedForm form(false, general);
  return RIP_fc_alpha_member(f);
}

TEST(CombineEquivalence, EveryFastProcedureMatchesTheGeneralCombine) {
  const PixelTable table;
  Disagreements result;
  const bool avx2 = __builtin_cpu_supports("avx2");
  for (int fi = 0; fi < kCompositeFamilyCount; ++fi) {
    const CompositeFamily f = CompositeFamily(fi);
    for (const Mode& m : kModes) {
      const FloatCombineProc general = member(f, m, false, true);
      const std::string name = std::string(kFamilyNames[fi]) + "_" + m.name;
      result.check(member(f, m, false, false), general, table, name + (avx2 ? " (avx2)" : " (as loaded)"));
      result.check(member(f, m, true, false), general, table, name + " (scalar forced)");
    }
    if (alpha_member(f, false) != nullptr) {
      result.check(alpha_member(f, false), alpha_member(f, true), table,
                   std::string(kFamilyNames[fi]) + "_mask_flat_alpha");
    } else {
      EXPECT_EQ(alpha_member(f, true), nullptr) << kFamilyNames[fi];
    }
  }
  // 21 families x 9 mask modes x 2 forms, and the 20 alpha-computing procedures.
  EXPECT_EQ(result.procedures_checked, kCompositeFamilyCount * 9 * 2 + kCompositeFamilyCount - 1);
  RecordProperty("procedures_checked", result.procedures_checked);
  RecordProperty("avx2", avx2 ? "yes" : "no");
  std::string all;
  for (const std::string& line : result.found) all += line + "\n";
  EXPECT_TRUE(result.found.empty()) << result.found.size() << " procedures disagree:\n" << all;
}

// Every method number, through the layer set-up, at full and partial opacity:
// what each selects (max at full opacity for the normal method, the normal
// method for numbers that name nothing) matches the general combine.
TEST(CombineEquivalence, SelectionsByMethodNumberMatchTheGeneralCombine) {
  const PixelTable table;
  Disagreements result;
  IRIPCombine rip;
  for (short method = -1; method <= kCompositeMethodCount; ++method) {
    for (unsigned op : {65535u, 30000u}) {
      for (const Mode& m : kModes) {
        for (bool alpha : {false, true}) {
          auto select = [&](bool general) {
            ForcedForm form(false, general);
            rip.float_combine_setup(uint16_t(op), false, method, m.item != kItemUnmask,
                                    m.item == kItemInvMask, m.background != kBackgroundFlat,
                                    m.background == kBackgroundInv, alpha);
            return rip.GetFloatCombineProc();
          };
          const FloatCombineProc fast = select(false);
          const FloatCombineProc general = select(true);
          std::ostringstream what;
          what << "method " << method << " " << m.name << (alpha ? " alpha" : "");
          result.check(fast, general, table, what.str(), {op});
        }
      }
    }
  }
  EXPECT_EQ(result.procedures_checked, (kCompositeMethodCount + 2) * 2 * 9 * 2);
  std::string all;
  for (const std::string& line : result.found) all += line + "\n";
  EXPECT_TRUE(result.found.empty()) << result.found.size() << " selections disagree:\n" << all;
}

// The switches reach the lookups the layer set-up uses, and are undone.
TEST(CombineEquivalence, ForcedFormsReachTheLayerSetUp) {
  IRIPCombine rip;
  const auto select = [&] {
    rip.float_combine_setup(40000, false, 12, true, false, true, false, false);
    return rip.GetFloatCombineProc();
  };
  EXPECT_EQ(select(), RIP_fc_screen_mask_norm);
  {
    ForcedForm form(false, true);
    EXPECT_NE(select(), RIP_fc_screen_mask_norm);
    EXPECT_EQ(select(), RIP_fc_member(kFamily_screen, kItemMask, kBackgroundNorm));
  }
  {
    ForcedForm form(true, false);
    const FloatCombineProc scalar = select();
    EXPECT_NE(scalar, nullptr);
    set_force_general_combine(true);
    EXPECT_NE(select(), scalar);  // the general combine wins over the scalar form
  }
  EXPECT_EQ(select(), RIP_fc_screen_mask_norm);
}

}  // namespace
