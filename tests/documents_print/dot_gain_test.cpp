// The dot-gain compensation and the transfer table built from it.
#include <gtest/gtest.h>

#include "documents/print/DotGain.h"
#include "documents/print/Screens.h"

namespace {

struct DotGainTest : ::testing::Test {
  PrintScreenState kept = print_screen_state();
  void TearDown() override { print_screen_state() = kept; }
};

TEST_F(DotGainTest, TranslateTableEntries) {
  struct Case {
    short dotgain;
    int index;
    int entry;
  } const cases[] = {
      {0, 0, 0}, {0, 128, 74}, {0, 255, 255}, {15, 0, 0}, {15, 128, 111}, {15, 255, 255},
  };
  for (auto const& c : cases) {
    print_screen_state().dotgain = c.dotgain;
    build_translate_table();
    EXPECT_EQ(print_screen_state().translate_table[c.index], c.entry) << c.dotgain << "% entry " << c.index;
  }
}

TEST_F(DotGainTest, InverseOfTheGainCurve) {
  EXPECT_NEAR(invert_dot_gain(0.5), 0.3615, 0.0001);
  // The tint found prints, after the gain, as the tint asked for; no gain leaves it alone.
  for (double v : {0.0, 0.1, 0.5, 0.9, 1.0}) {
    double const t = invert_dot_gain(v);
    EXPECT_NEAR(t + 4 * 0.15 * t * (1 - t), v, 1e-12) << v;
  }
  print_screen_state().dotgain = 0;
  EXPECT_EQ(invert_dot_gain(0.42), 0.42);
}

}  // namespace
