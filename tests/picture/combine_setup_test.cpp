// An item's composite settings select its combine procedure.
#include <gtest/gtest.h>

#include <vector>

#include "picture/model/LayerCombineSetup.h"
#include "picture/model/Picture.h"
#include "picture/model/Shape.h"
#include "raster/combine/CompositeMethods.h"
#include "raster/RIP.h"

namespace {

// Runs whatever procedure the last setup call left in the shared RIP instance, so a setup must
// come first. Both vectors are copies, which lets a test combine the same input twice.
std::vector<uint32_t> combine(std::vector<uint32_t> dst, std::vector<uint32_t> src) {
  RIP_instance()->GetFloatCombineProc()(dst.data(), src.data(), short(dst.size()));
  return dst;
}

TEST(CombineSetup, ViewMaskShowsTheLayersMaskAsGreyUnlessAlphaIsAsked) {
  layer l;
  l.opacity = 65535;
  l.view_mask = true;
  l.use_mask = 1;
  std::vector<uint32_t> dst{0x11223344, 0x00445566, 0x7F102030};
  std::vector<uint32_t> src{0x00ABCDEF, 0x80ABCDEF, 0xFFABCDEF};
  float_combine_setup(&l, false);
  // The source's top byte becomes the grey level (0x80 gives 0x808080) and its colour is dropped,
  // while the destination keeps its own top byte, as 0x11 and 0x7F show.
  EXPECT_EQ(combine(dst, src), (std::vector<uint32_t>{0x11000000, 0x00808080, 0x7FFFFFFF}));

  // Merging asks for alpha: the layer's own method is used and its colour comes through.
  float_combine_setup(&l, true);
  EXPECT_EQ(combine(dst, src)[0] & 0x00FFFFFF, 0x00ABCDEFu);
}

TEST(CombineSetup, ShapeFillAndStrokeTakeTheirMethodsFromTheFlagWord) {
  shape s;
  // The fill's method number starts at bit 20 of the flag word and the stroke's at bit 26.
  s.flags = (0x0Bu << 20) | (0x11u << 26) | kCruiserFilled | kCruiserStroked;
  s.fill_opacity = 40000;
  s.stroke_opacity = 30000;
  float_combine_setup_shapes(&s, false);
  EXPECT_EQ(RIP_instance()->GetFloatCombineProc(), &RIP_fc_mul_mask_flat);
  EXPECT_EQ(RIP_instance()->GetFloatCombineOpacity(), 40000);
  float_combine_setup_shapes(&s, true);
  EXPECT_EQ(RIP_instance()->GetFloatCombineProc(), &RIP_fc_darken_mask_flat);
  EXPECT_EQ(RIP_instance()->GetFloatCombineOpacity(), 30000);
}

TEST(CombineSetup, AnyNonZeroMaskingByteCountsAsSet) {
  struct Case {
    uint8_t item, item_inv, back, back_inv;
    FloatCombineProc expected;
  };
  // The columns are item, item inverted, background and background inverted. An inversion byte
  // counts only when its mask is on: 9 beside an item of 0 and 4 beside a background of 0 change
  // nothing. Values such as 2, 7 and 200 would expose a comparison with 1.
  const Case cases[] = {
      {2, 0, 0, 0, &RIP_fc_opacity_mask_flat},   {2, 7, 0, 0, &RIP_fc_opacity_invmask_flat},
      {1, 0, 2, 0, &RIP_fc_opacity_mask_norm},   {1, 0, 2, 200, &RIP_fc_opacity_mask_inv},
      {0, 9, 3, 0, &RIP_fc_opacity_unmask_norm}, {0, 0, 0, 4, &RIP_fc_opacity_unmask_flat},
  };
  for (auto const& c : cases) {
    layer l;
    l.opacity = 50000;
    l.use_mask = c.item;
    l.mask_inverted = c.item_inv;
    l.background_mask = c.back;
    l.background_inverted = c.back_inv;
    float_combine_setup(&l, false);
    EXPECT_EQ(RIP_instance()->GetFloatCombineProc(), c.expected)
        << int(c.item) << int(c.item_inv) << int(c.back) << int(c.back_inv);
    EXPECT_EQ(RIP_instance()->GetFloatCombineOpacity(), 50000);
  }
}

}  // namespace
