// The combine set-up: which procedure a layer's method, opacity and mask modes select.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/combine/CombineSetup.h"
#include "raster/combine/CompositeMethods.h"

namespace {

// One set-up call's arguments, with defaults for the plainest layer: full opacity, method 0, item
// mask on, background mask off. Left untouched they select RIP_fc_max_mask_flat, so a case sets
// only the fields it is about.
struct Layer {
  unsigned short opacity = 65535;
  bool view_mask = false;
  short method = 0;
  bool item_mask = true, item_inverted = false;
  bool background_mask = false, background_inverted = false;
  bool alpha = false;
};

// Runs the full set-up on a fresh object and returns the chosen procedure. The opacity is
// class-wide, so each call also replaces it for every other IRIPCombine object, and the last
// layer's value stays behind.
FloatCombineProc select(const Layer& l) {
  IRIPCombine rip;
  rip.float_combine_setup(l.opacity, l.view_mask, l.method, l.item_mask, l.item_inverted, l.background_mask,
                          l.background_inverted, l.alpha);
  return rip.GetFloatCombineProc();
}

// Opacity defaults to full, which matters for methods 0 and 8: only at exactly 65535 do they take
// the max family.
Layer with(short method, unsigned short opacity = 65535) {
  Layer l;
  l.method = method;
  l.opacity = opacity;
  return l;
}

TEST(CombineSetup, MethodsPickTheirFamilies) {
  struct Case {
    short method;
    unsigned short opacity;
    FloatCombineProc want;
  };
  // Methods 0 and 8 are both normal: 65535 gives max, which does not weigh by opacity, while 65534
  // already needs the opacity family. Methods 4 and 11 share the mul family. All rows keep the
  // default masks, hence the common mask_flat ending.
  const Case cases[] = {
      {0, 65535, RIP_fc_max_mask_flat},         {0, 65534, RIP_fc_opacity_mask_flat},
      {8, 65535, RIP_fc_max_mask_flat},         {8, 100, RIP_fc_opacity_mask_flat},
      {1, 65535, RIP_fc_dye_mask_flat},         {2, 65535, RIP_fc_colorize_mask_flat},
      {3, 65535, RIP_fc_rev_mask_flat},         {4, 65535, RIP_fc_mul_mask_flat},
      {11, 65535, RIP_fc_mul_mask_flat},        {5, 65535, RIP_fc_zb_mask_flat},
      {6, 65535, RIP_fc_psc_mask_flat},         {9, 65535, RIP_fc_dissolve_mask_flat},
      {12, 65535, RIP_fc_screen_mask_flat},     {13, 65535, RIP_fc_overlay_mask_flat},
      {14, 65535, RIP_fc_soft_light_mask_flat}, {15, 65535, RIP_fc_hard_light_mask_flat},
      {17, 65535, RIP_fc_darken_mask_flat},     {18, 65535, RIP_fc_lighten_mask_flat},
      {19, 65535, RIP_fc_difference_mask_flat}, {21, 65535, RIP_fc_hue_mask_flat},
      {22, 65535, RIP_fc_saturation_mask_flat}, {23, 65535, RIP_fc_color_mask_flat},
      {24, 65535, RIP_fc_luminosity_mask_flat}, {25, 65535, RIP_fc_gelcover_mask_flat},
  };
  for (const Case& c : cases) EXPECT_EQ(select(with(c.method, c.opacity)), c.want) << "method " << c.method;
}

TEST(CombineSetup, MergeModeKeysNameTheirMethods) {
  struct Case {
    short method;
    const char* key;
  };
  // The table is checked in both directions, so a key must lead back to its own number. Method 4
  // combines like 11 but has no key here; alg_multiply returns 11.
  const Case cases[] = {
      {0, "alg_opacity"}, {1, "alg_dye_absorption"}, {9, "alg_dissolve"},    {11, "alg_multiply"},
      {12, "alg_screen"}, {13, "alg_overlay"},       {14, "alg_soft_light"}, {15, "alg_hard_light"},
      {17, "alg_darken"}, {18, "alg_lighten"},       {19, "alg_difference"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(RIP_composite_method_key(c.method), c.key);
    EXPECT_EQ(RIP_composite_method_for_key(c.key), c.method);
  }
  // Methods the data source does not name, and numbers that name nothing.
  for (short m : {2, 4, 7, 8, 21, 25, -1, 26}) EXPECT_EQ(RIP_composite_method_key(m), nullptr) << m;
  // A failed lookup gives -1, which is itself a number without a key, so passing the result back
  // yields nullptr and not some method's name.
  EXPECT_EQ(RIP_composite_method_for_key("alg_unknown"), -1);
  EXPECT_EQ(RIP_composite_method_for_key(""), -1);
}

TEST(CombineSetup, MaskModesPickTheirMembers) {
  struct Case {
    bool item, item_inv, bg, bg_inv, alpha;
    FloatCombineProc want;
  };
  // Item and background masking each have three states, and the first ten rows reach all nine
  // pairs. The item state gives the first part of the ending, the background state the second:
  // item on and inverted with background on and not inverted gives invmask_norm.
  const Case cases[] = {
      {false, false, false, false, false, RIP_fc_screen_unmask_flat},
      {false, true, false, false, false, RIP_fc_screen_unmask_flat},  // inversion needs masking on
      {false, false, true, false, false, RIP_fc_screen_unmask_norm},
      {false, false, true, true, false, RIP_fc_screen_unmask_inv},
      {true, true, false, false, false, RIP_fc_screen_invmask_flat},
      {true, true, true, false, false, RIP_fc_screen_invmask_norm},
      {true, true, true, true, false, RIP_fc_screen_invmask_inv},
      {true, false, false, false, false, RIP_fc_screen_mask_flat},
      {true, false, true, false, false, RIP_fc_screen_mask_norm},
      {true, false, true, true, false, RIP_fc_screen_mask_inv},
      // alpha changes only item masking on, not inverted, background off
      {true, false, false, false, true, RIP_fc_screen_mask_flat_alpha},
      {true, false, true, false, true, RIP_fc_screen_mask_norm},
      {true, true, false, false, true, RIP_fc_screen_invmask_flat},
      {false, false, false, false, true, RIP_fc_screen_unmask_flat},
  };
  // Method 12 at full opacity with the mask view off leaves the mask flags and alpha as the only
  // things that can change the result. On failure the five flags print as digits, such as 11100.
  for (const Case& c : cases) {
    Layer l = with(12);
    l.item_mask = c.item, l.item_inverted = c.item_inv;
    l.background_mask = c.bg, l.background_inverted = c.bg_inv, l.alpha = c.alpha;
    EXPECT_EQ(select(l), c.want) << c.item << c.item_inv << c.bg << c.bg_inv << c.alpha;
  }
}

TEST(CombineSetup, OpacityViewMaskAndAlphaCases) {
  struct Case {
    Layer layer;
    FloatCombineProc want;
    const char* what;
  };
  // Mask view and alpha are both switched on here, so the row proves that zero opacity is decided
  // before either of them.
  Layer zero = with(12, 0);
  zero.view_mask = true;
  zero.alpha = true;
  Layer view = with(12, 65535);
  view.view_mask = true;
  Layer view_part = with(12, 1000);
  view_part.view_mask = true;
  // Differs from the view layer only in alpha, which shows that alpha is decided before the mask
  // view.
  Layer view_alpha = view;
  view_alpha.alpha = true;
  // Full opacity would normally pick max, but that family has no alpha member, so the opacity
  // family's one is used.
  Layer normal_alpha = with(0, 65535);
  normal_alpha.alpha = true;
  Layer normal_alpha_part = with(8, 30000);
  normal_alpha_part.alpha = true;
  const Case cases[] = {
      {zero, RIP_fc_zero_opacity, "opacity 0 wins over everything"},
      {view, RIP_fc_max_viewmask_flat, "mask view at full opacity"},
      {view_part, RIP_fc_viewmask_flat, "mask view"},
      {view_alpha, RIP_fc_screen_mask_flat_alpha, "alpha ignores the mask view"},
      {normal_alpha, RIP_fc_opacity_mask_flat_alpha, "max has no alpha member"},
      {normal_alpha_part, RIP_fc_opacity_mask_flat_alpha, "normal alpha"},
  };
  for (const Case& c : cases) EXPECT_EQ(select(c.layer), c.want) << c.what;
}

TEST(CombineSetup, MethodsThatNameNothingCombineNormally) {
  // The gaps in the method numbers, the values just outside both ends, and the limits of short.
  for (short method :
       {short(7), short(10), short(16), short(20), short(-1), short(26), short(-32768), short(32767)}) {
    IRIPCombine rip;
    // Leaves a screen procedure in place first, so an unknown method that merely kept the previous
    // choice would fail below.
    rip.float_combine_setup(65535, false, 12, true, false, false, false, false);
    rip.float_combine_setup(30000, false, method, false, false, true, true, false);
    EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_opacity_unmask_inv) << method;
    EXPECT_EQ(rip.GetFloatCombineOpacity(), 30000);
    // Full opacity with alpha also has to fall back as method 0 does, to the opacity family's
    // alpha member.
    rip.float_combine_setup(65535, false, method, true, false, false, false, true);
    EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_opacity_mask_flat_alpha) << method;
  }
}

TEST(CombineSetup, OnlyDissolveHasACoordinateHook) {
  IRIPCombine rip;
  rip.float_combine_setup(65535, false, 9, true, false, false, false, false);
  // A known start that differs from 40, 17, so the values read below can only have come through
  // the hook.
  SetDissolvePosition(1, 1);
  rip.SetCombineCoordinates(40, 17);
  EXPECT_EQ(DissolveSeedX, 40);
  EXPECT_EQ(DissolveSeedY, 17);
  // Another method must remove the hook: the seed stays at 40 although new coordinates are handed
  // over.
  rip.float_combine_setup(65535, false, 12, true, false, false, false, false);
  rip.SetCombineCoordinates(3, 4);
  EXPECT_EQ(DissolveSeedX, 40);
  // Installs the hook again; without this the zero-opacity set-up would find none to remove and
  // the last check would prove nothing.
  rip.float_combine_setup(65535, false, 9, true, false, false, false, false);
  rip.float_combine_setup(0, false, 9, true, false, false, false, false);  // zero opacity: no hook
  rip.SetCombineCoordinates(5, 6);
  EXPECT_EQ(DissolveSeedX, 40);
}

TEST(CombineSetup, OpacityAloneCanChange) {
  IRIPCombine rip;
  rip.float_combine_setup(20000, false, 13, true, false, false, false, false);
  // Changes the weight without selecting again: the overlay procedure chosen at 20000 stays in
  // place.
  rip.SetFloatCombineOpacity(123);
  EXPECT_EQ(rip.GetFloatCombineOpacity(), 123);
  EXPECT_EQ(IRIPCombine::float_combine_opacity, 123);
  EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_overlay_mask_flat);
}

TEST(CombineSetup, Shapes) {
  struct Case {
    unsigned short opacity;
    short method;
    FloatCombineProc want;
  };
  // Shapes pass no mask modes or alpha, so every result but zero opacity is a mask_flat member.
  // Method 25 counts as unknown here and follows the normal split: max at 65535, opacity at 500.
  const Case cases[] = {
      {0, 12, RIP_fc_zero_opacity},
      {65535, 0, RIP_fc_max_mask_flat},
      {100, 8, RIP_fc_opacity_mask_flat},
      {65535, 11, RIP_fc_mul_mask_flat},
      {65535, 24, RIP_fc_luminosity_mask_flat},
      {65535, 25, RIP_fc_max_mask_flat},  // no gel cover for shapes
      {500, 25, RIP_fc_opacity_mask_flat},
      {65535, 16, RIP_fc_max_mask_flat},
      {65535, -3, RIP_fc_max_mask_flat},
  };
  for (const Case& c : cases) {
    IRIPCombine rip;
    // A dissolve layer comes first so that a coordinate hook is installed, which the shape set-up
    // then has to clear.
    rip.float_combine_setup(65535, false, 9, true, false, false, false, false);
    rip.float_combine_setup_shapes(c.opacity, c.method);
    EXPECT_EQ(rip.GetFloatCombineProc(), c.want) << c.method;
    EXPECT_EQ(rip.GetFloatCombineOpacity(), c.opacity);
    EXPECT_EQ(IRIPCombine::set_combine_coords, nullptr);
  }
  IRIPCombine rip;
  // Dissolve for shapes gets its procedure but no hook, unlike the layer set-up, so
  // SetCombineCoordinates has nothing to call.
  rip.float_combine_setup_shapes(65535, 9);
  EXPECT_EQ(rip.GetFloatCombineProc(), RIP_fc_dissolve_mask_flat);
  EXPECT_EQ(IRIPCombine::set_combine_coords, nullptr);
}

// Walks the whole member table by casting plain indices, so the family and mask mode enumerators
// have to run from 0 without gaps.
TEST(CombineSetup, EveryMemberExistsAndIsDistinct) {
  std::vector<FloatCombineProc> seen;
  for (int f = 0; f < kCompositeFamilyCount; ++f) {
    for (int item = 0; item < 3; ++item) {
      for (int bg = 0; bg < 3; ++bg) {
        const FloatCombineProc p =
            RIP_fc_member(CompositeFamily(f), ItemMaskMode(item), BackgroundMaskMode(bg));
        ASSERT_NE(p, nullptr);
        // Members are told apart by address, so a link step that folds identical function bodies
        // into one would fail here.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), p), 0);
        seen.push_back(p);
      }
    }
    const FloatCombineProc alpha = RIP_fc_alpha_member(CompositeFamily(f));
    EXPECT_EQ(alpha == nullptr, f == kFamily_max) << f;
  }
  // 21 families times 3 item modes times 3 background modes. A new family changes this number.
  EXPECT_EQ(seen.size(), 189u);
}

}  // namespace

#include "raster/RIP.h"

namespace {

// The engine's facade carries the combine state: what one caller sets up,
// every caller reads through RIP_instance().
TEST(CombineSetup, ReachedThroughTheEngineFacade) {
  // 40000 is neither full nor the value set next, so each check below can tell which call it sees.
  RIP_instance()->float_combine_setup(40000, false, 18, true, false, true, false, false);
  EXPECT_EQ(RIP_instance()->GetFloatCombineProc(), RIP_fc_lighten_mask_norm);
  EXPECT_EQ(IRIP::float_combine_opacity, 40000);
  RIP_instance()->SetFloatCombineOpacity(65535);
  // Built after the change and never set up, yet it reads 65535: construction does not reset the
  // shared opacity.
  IRIPCombine other;
  EXPECT_EQ(other.GetFloatCombineOpacity(), 65535);
}

}  // namespace
