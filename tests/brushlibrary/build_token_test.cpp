// The "build" parameter (33) that every successful build records: its text form, and played back
// it builds the dab and is recorded again, so that a recording holding one plays to its end.
#include "BrushSettingsHarness.h"
#include "brushlibrary/settings/BrushBuildTest.h"

namespace brush_settings_test {
namespace {

int gBuilds = 0;

class BuildToken : public BrushSettingsTest {
 protected:
  void SetUp() override {
    BrushSettingsTest::SetUp();
    terminate_scripts();
    ASSERT_TRUE(initialize_scripts(std::vector<script_handler>{proc_build}));
    recording_ = open_memory_writer(true);
    gBuilds = 0;
    variant_switch_hooks().build_brush = [](bool) {
      ++gBuilds;
      return short(0);
    };
  }
};

TEST_F(BuildToken, ParsesPrintsPlaysAndIsRecordedAgain) {
  Bytes token;
  ASSERT_TRUE(parse("build", &token));
  EXPECT_EQ(token, short_token(33, 0));
  EXPECT_EQ(print(token), "build\n");
  EXPECT_FALSE(parse("build now", &token));
  ASSERT_TRUE(run(short_token(33, 0), kHandlerPlayBack));
  EXPECT_EQ(gBuilds, 1);
  EXPECT_EQ(recorded(), short_token(33, 0));
  // A token cut short builds nothing.
  EXPECT_FALSE(run(Bytes{0, 6, 0, 33, 0, 0, 0, 10}, kHandlerPlayBack));
  EXPECT_EQ(gBuilds, 1);
}

}  // namespace
}  // namespace brush_settings_test
