// A picture made the clone source as a pattern: the offset fraction it leaves, the cloning code's
// calls it makes in their order, and a null picture that leaves no source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/MaterialHooks.h"
#include "materials/PatternSource.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "scripting/tokens/ChangedMask.h"
#include "ScopedRestore.h"

namespace {

std::vector<std::string>& calls() {
  static std::vector<std::string> made;
  return made;
}

class PatternSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls().clear();
    MaterialHooks& hooks = material_hooks();
    hooks.check_clone_source_item = [](short item) { calls().push_back("check " + std::to_string(item)); };
    hooks.clear_clone_tracing = [] { calls().push_back("tracing off"); };
    hooks.clone_points_to_corners = [] {
      calls().push_back("corners of " + std::to_string(clone_source->width));
    };
    hooks.impasto_new_clone = [] { calls().push_back("impasto"); };
  }
  void TearDown() override { clone_source = nullptr; }

  ScopedRestore<MaterialHooks> keepHooks_{material_hooks()};
  ScopedRestore<PictureState> keepState_{picture_state};
  ScopedRestore<PatternSourceState> keepPattern_{pattern_source_state};
};

TEST_F(PatternSourceTest, TheOffsetBecomesAFractionOfTheTile) {
  struct Case {
    short mode, shift, width, height;
    std::int32_t fraction;
  } cases[] = {
      {1, 20, 75, 40, 0},      // plain tiling has no offset
      {2, 38, 75, 40, 33205},  // 38 / 75 of the width, rounded
      {3, 10, 75, 40, 16384},  // a quarter of the height
      {2, 0, 75, 40, 0},      {3, 40, 75, 40, 65536},
  };
  for (const Case& c : cases) {
    picture p;
    p.width = c.width;
    p.height = c.height;
    p.wrap_mode = c.mode;
    p.wrap_shift = c.shift;
    pattern_source_state.pattern_offset = 12345;
    set_clone_to_pattern(&p);
    EXPECT_EQ(pattern_source_state.pattern_offset, c.fraction) << "mode " << c.mode << " shift " << c.shift;
    EXPECT_EQ(p.wrap_enabled, 1);
    EXPECT_EQ(p.wrap_shift, c.shift) << "the picture's own offset stays";
    clone_source = nullptr;
  }
}

TEST_F(PatternSourceTest, TheCloningCodeFollowsTheNewSource) {
  picture p;
  p.width = 64;
  p.height = 32;
  p.wrap_mode = 1;
  picture_state.clone_movie = true;
  changed_mask() = 0;
  set_clone_to_pattern(&p);
  EXPECT_EQ(clone_source, &p);
  EXPECT_FALSE(picture_state.clone_movie);
  EXPECT_EQ(changed_mask() & 64u, 64u);
  // The corners are taken once the picture is the source.
  EXPECT_EQ(calls(), (std::vector<std::string>{"check 1", "tracing off", "corners of 64", "impasto"}));
  clone_source = nullptr;
}

TEST_F(PatternSourceTest, WithoutAPictureNoSourceIsLeft) {
  picture other;
  clone_source = &other;
  pattern_source_state.pattern_offset = 777;
  material_hooks().clone_points_to_corners = [] { calls().push_back("corners"); };
  set_clone_to_pattern(nullptr);
  EXPECT_EQ(clone_source, nullptr);
  EXPECT_EQ(pattern_source_state.pattern_offset, 777);
  EXPECT_EQ(calls(), (std::vector<std::string>{"check 1", "tracing off", "corners", "impasto"}));
}

}  // namespace
