// A colour set made from the pad: its colours are the pad's, composited over the bare pad's colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MixerFixture.h"
#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"

namespace {

class MixerColorSetTest : public MixerPadTest {
 protected:
  MixerColorSetTest() : set_hooks_(color_set_hooks()) {
    color_set_state() = ColorSetState{};
    color_set_hooks() = {};
  }
  ~MixerColorSetTest() override {
    color_set_state() = ColorSetState{};
    colour_state.color_set_handle = nullptr;
  }
  ScopedRestore<ColorSetHooks> set_hooks_;
};

TEST_F(MixerColorSetTest, TheSetHoldsThePadsColoursOverItsBackground) {
  pad().DoMixerColorSet();  // no pad yet: nothing
  EXPECT_EQ(colour_state.color_set_handle, nullptr);
  ASSERT_TRUE(pad().EnsureSetUp());
  pad().SetParams(1, {0.5f, 0.5f}, 0xFFF8F8F8, false);
  for (long y = 0; y < 400; ++y)
    for (long x = 0; x < 800; ++x) pad().Row(y)[x] = 0xFF0000F8;  // top half opaque blue
  DoMixerColorSet();
  ASSERT_NE(colour_state.color_set_handle, nullptr);
  std::vector<uint32_t> colours;
  for (short i = 0; i < color_count(); ++i) colours.push_back(color_at(i)->color);
  // The quantiser gives each box's representative at 5 bits a channel: near, not equal.
  auto near = [&](uint32_t want) {
    return std::any_of(colours.begin(), colours.end(), [want](uint32_t c) {
      for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((c >> shift) & 255) - int((want >> shift) & 255)) > 8) return false;
      return true;
    });
  };
  EXPECT_TRUE(near(0x0000F8));
  EXPECT_TRUE(near(0xF8F8F8));
  EXPECT_FALSE(near(0x00F800));
}

}  // namespace
