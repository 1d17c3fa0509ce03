// What playing a recorded variant switch asks of the program: whether a clone source is open (a
// cloning variant plays only with one; without the program's answer every cloner failed with stop
// alert 114) and the variant's clone type.

#include <gtest/gtest.h>

#include "ScopedRestore.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "strokes/CloneType.h"

namespace app {
namespace {

class VariantTokenHooksTest : public ::testing::Test {
 protected:
  ScopedRestore<VariantTokenHooks> hooks_{variant_token_hooks()};
  ScopedRestore<PictureState> pictures_{picture_state};
  ScopedRestore<BrushDefinition> bdef_{bdef};
  ScopedRestore<std::uint8_t> clone_type_{clone_type};
  void SetUp() override {
    variant_token_hooks() = VariantTokenHooks{};
    install_variant_switch_hooks();
  }
};

TEST_F(VariantTokenHooksTest, TheCloneSourceCheckFollowsTheOpenCloneSource) {
  ASSERT_NE(variant_token_hooks().has_clone_source, nullptr);
  picture source;
  const struct {
    picture* open;
    bool has;
  } cases[] = {{nullptr, false}, {&source, true}, {nullptr, false}};
  for (const auto& c : cases) {
    clone_source = c.open;
    EXPECT_EQ(variant_token_hooks().has_clone_source(), c.has) << (c.open ? "open" : "none");
  }
}

TEST_F(VariantTokenHooksTest, APlayedVariantTakesItsCloneType) {
  ASSERT_NE(variant_token_hooks().set_clone_type, nullptr);
  for (short type : {0, 3, 5}) {
    variant_token_hooks().set_clone_type(type);
    EXPECT_EQ(bdef.clone_type, type);
    EXPECT_EQ(clone_type, type);
  }
}

}  // namespace
}  // namespace app
