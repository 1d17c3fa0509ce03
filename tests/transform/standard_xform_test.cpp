// The standard form of a transform (scales, rotation, slant) and back, and the transform Duplicate
// starts with.
#include <gtest/gtest.h>

#include <cmath>

#include "transform/ReferenceMapping.h"
#include "transform/StandardXform.h"

namespace {

TEST(StandardXform, TheFormsGoRoundWithinRounding) {
  struct Case {
    char const* what;
    double h, v, rotation, skew;  // scales, degrees
  } const cases[] = {
      {"identity", 1, 1, 0, 0},
      {"scaled unevenly", 1.5, 0.5, 0, 0},
      {"turned", 1, 1, 30, 0},
      {"turned the other way and slanted", 2, 0.75, -120, 10},
      {"mirrored through a half turn", 0.25, 3, 180, -45},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // Scales are 16.16 fixed point, so 1.5 becomes 98304; angles are radians in the same scale, so
    // 180 degrees is about 205887.
    standard_xform const s{int32_t(c.h * 65536), int32_t(c.v * 65536), degrees_to_fixed_radians(c.rotation),
                           degrees_to_fixed_radians(c.skew)};
    ref_trans t = identity_ref_trans(0, 0);
    standard_xform_to_transform(&s, &t);
    // Starts unset, so the conversion has to fill all four fields checked below.
    standard_xform back;
    transform_to_standard_xform(&t, &back);
    EXPECT_NEAR(back.h_scale, s.h_scale, 8);
    EXPECT_NEAR(back.v_scale, s.v_scale, 8);
    // Angles agree up to whole turns.
    EXPECT_NEAR(std::remainder(double(back.rotation - s.rotation), 2 * 205887.4), 0, 8);
    // 205887.4 is pi times 65536, so the remainder drops whole turns: 180 degrees coming back as
    // -180 differs by about 411774 and leaves less than 1.
    EXPECT_NEAR(std::remainder(double(back.skew - s.skew), 2 * 205887.4), 0, 8);
    // The backward matrix undoes the forward one.
    int32_t p[2] = {37 << 16, -12 << 16};
    // Both calls rewrite p in place, so the second starts from the first one's result.
    reference_to_instance(&t, p);
    instance_to_reference(&t, p);
    EXPECT_NEAR(p[0] / 65536.0, 37, 0.01);
    EXPECT_NEAR(p[1] / 65536.0, -12, 0.01);
  }
  // Unlike the cases above, identity must come back exactly, with no rounding allowance.
  ref_trans const identity = identity_ref_trans(0, 0);
  standard_xform s;
  transform_to_standard_xform(&identity, &s);
  EXPECT_EQ(s.h_scale, 65536);
  EXPECT_EQ(s.v_scale, 65536);
  EXPECT_EQ(s.rotation, 0);
  EXPECT_EQ(s.skew, 0);
}

TEST(StandardXform, DuplicateStartsAHundredPixelsRightAndDown) {
  ref_trans const& t = dup_transform();
  EXPECT_EQ(t.dest_x, 100 << 16);
  EXPECT_EQ(t.dest_y, 100 << 16);
  // The matrix part stays the identity, so the starting transform only moves and neither scales
  // nor turns.
  EXPECT_EQ(t.forwards_xx, 65536);
  EXPECT_EQ(t.forwards_yy, 65536);
  EXPECT_EQ(t.forwards_xy, 0);
  EXPECT_EQ(t.forwards_yx, 0);
}

}  // namespace
