// Shared set-up of the combine procedure tables: running a procedure over a fixture's pixels, for both
// procedure forms (mask-keeping and alpha-computing).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"

namespace combinetest {

inline int ch(pixel_word c, int shift) { return int((c >> shift) & 0xFF); }

// The nine mask modes of the mask-keeping procedures, named as the procedures are.
struct Mode {
  ItemMaskMode item;
  BackgroundMaskMode background;
  const char* name;
};
inline constexpr Mode kModes[] = {
    {kItemMask, kBackgroundFlat, "mask_flat"},       {kItemMask, kBackgroundNorm, "mask_norm"},
    {kItemMask, kBackgroundInv, "mask_inv"},         {kItemInvMask, kBackgroundFlat, "invmask_flat"},
    {kItemInvMask, kBackgroundNorm, "invmask_norm"}, {kItemInvMask, kBackgroundInv, "invmask_inv"},
    {kItemUnmask, kBackgroundFlat, "unmask_flat"},   {kItemUnmask, kBackgroundNorm, "unmask_norm"},
    {kItemUnmask, kBackgroundInv, "unmask_inv"},
};

// Pixel pairs that a fixture fills in SetUp; run() combines copies of them, so each case starts afresh.
// The opacity is class-wide: the fixture puts back the value it found.
struct CombineRuns : ::testing::Test {
  std::vector<pixel_word> sources, dests;

  CombineRuns() : saved_opacity_(IRIPCombine::float_combine_opacity) {}
  ~CombineRuns() override { IRIPCombine::float_combine_opacity = saved_opacity_; }

  std::vector<pixel_word> run(FloatCombineProc proc, unsigned op) const {
    IRIPCombine::float_combine_opacity = uint16_t(op);
    std::vector<pixel_word> out = dests, src = sources;
    proc(out.data(), src.data(), short(out.size()));
    return out;
  }

 private:
  uint16_t saved_opacity_;
};

}  // namespace combinetest
