// The gradient's options token: a line reads into the token (the angle in degrees kept as 16.16
// radians, the spirality truncated toward zero), prints back into a line that reads to the same
// token, and plays back into the painting type, angle and spirality and the gradient's order,
// recorded again. The palette's type and order setters record it and update their menu category.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientTokens.h"
#include "materials/MaterialHooks.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;

// type 3, order 1, angle 90 degrees = 102944 (0x19220), spirality -1.5 = -98303 (0xFFFE8001).
const Bytes kSpiralToken = {0, 121, 0, 0, 0, 0, 0, 20, 0, 3, 0, 1, 0, 1, 0x92, 0x20, 0xFF, 0xFE, 0x80, 0x01};

// The saved gradient state and hooks are members, so they are captured before SetUp and put back
// after TearDown has ended the script system. A test may therefore change either freely.
class GradientTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(gradient_script_handlers()));
    reset_script_parse_error();
  }
  void TearDown() override { terminate_scripts(); }

  static bool Parse(const std::string& line, session_channel* to) {
    return picturetest::parse_script_line(to, line);
  }
  static bool Run(const Bytes& stream, short mode) { return picturetest::run_stream(stream, mode); }
  static std::string Print(const Bytes& stream) { return picturetest::print_stream(stream); }
  // Makes a three-colour gradient current under the name "Three". The order is kept with the
  // gradient rather than beside the angle and spirality, so a test that expects an order to stick
  // has to call this first.
  void MakeGradient() {
    GradientRecord r;
    r.kind = kGradientColourTable;
    r.colors = {0xFF0000, 0x00FF00, 0x0000FF};
    r.count = 3;
    set_current_gradient(gradient_record_bytes(r), "Three");
  }

  ScopedRestore<GradientState> keepGradient{gradient_state};
  ScopedRestore<MaterialHooks> keepHooks{material_hooks()};
};

TEST_F(GradientTokens, ALineReadsPrintsAndReadsBackToTheSameToken) {
  // With false the writer is just a buffer handed to Parse. The tests that pass true never hand
  // their writer on, yet it receives what playing or a setter records.
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse("gradation_options type 3 order 1 angle 90 spirality -1.5", writer.get()));
  EXPECT_EQ(bytes_of(*writer), kSpiralToken);
  const std::string printed = Print(kSpiralToken);
  EXPECT_EQ(printed, "gradation_options type 3 order 1 angle   90.00 spirality -1.500\n");
  auto again = open_memory_writer(false);
  // The printed line ends in a newline, which is cut off before parsing. Rounding does no harm
  // here: -98303 / 65536 is -1.49998, which prints as -1.500 and reads back to -98303.
  ASSERT_TRUE(Parse(printed.substr(0, printed.size() - 1) + "", again.get()));
  EXPECT_EQ(bytes_of(*again), kSpiralToken);

  // The fields are all required, nothing may follow them, and their order is fixed. A refused line
  // must leave the writer empty, not holding half a token.
  for (const char* bad : {"gradation_options type 3 order 1 angle 90",
                          "gradation_options type 3 order 1 angle 90 spirality 1 more",
                          "gradation_options order 1 type 3 angle 90 spirality 1"}) {
    SCOPED_TRACE(bad);
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(Parse(bad, refused.get()));
    EXPECT_TRUE(bytes_of(*refused).empty());
  }
}

TEST_F(GradientTokens, PlayingSetsTheOptionsAndRecordsThemAgain) {
  MakeGradient();
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(Run(kSpiralToken, kHandlerPlayBack));
  EXPECT_EQ(gradient_state.ramp_type_index, 3);
  EXPECT_EQ(get_global_ramp_grad_order(), 1);
  EXPECT_EQ(gradient_state.ramp_angle, 102944);
  EXPECT_EQ(gradient_state.ramp_spirality, -98303);
  EXPECT_TRUE(gradient_state.ramp_changed);
  EXPECT_EQ(gradient_state.global_ramp_name, "Three") << "the gradient is kept, not replaced";
  EXPECT_EQ(bytes_of(*recording), kSpiralToken);
}

TEST_F(GradientTokens, WithoutAGradientTheValuesWaitAndTheOrderIsNotKept) {
  // Type and angle live in the state itself, so they are stored even now. The order has no
  // gradient to go into, and playing must still succeed without creating one.
  gradient_state.global_ramp.clear();
  ASSERT_TRUE(Run(kSpiralToken, kHandlerPlayBack));
  EXPECT_EQ(gradient_state.ramp_type_index, 3);
  EXPECT_EQ(gradient_state.ramp_angle, 102944);
  EXPECT_TRUE(gradient_state.global_ramp.empty());
}

TEST_F(GradientTokens, ThePalettesSettersRecordTheOptionsAndUpdateTheirMenuCategory) {
  // Static so that the hook's lambda can reach it without a capture. It outlives the test, which
  // is why it is cleared before use.
  static std::vector<short> updated;
  updated.clear();
  material_hooks().update_menu_category = [](short category) { updated.push_back(category); };
  MakeGradient();
  // The setters take only a type or an order, so the angle and spirality in the recorded tokens
  // must come from these values.
  gradient_state.ramp_angle = 102944;
  gradient_state.ramp_spirality = -98303;
  struct Case {
    bool type;
    int16_t value;
    Bytes token;
  } const cases[] = {
      {true, 3, {0, 121, 0, 0, 0, 0, 0, 20, 0, 3, 0, 0, 0, 1, 0x92, 0x20, 0xFF, 0xFE, 0x80, 0x01}},
      {false, 1, kSpiralToken},
      {true, 2, {0, 121, 0, 0, 0, 0, 0, 20, 0, 2, 0, 1, 0, 1, 0x92, 0x20, 0xFF, 0xFE, 0x80, 0x01}},
  };
  // The cases build on each other and must run in this order: type 3 is recorded with the new
  // gradient's order 0, then order 1 with type 3 kept, then type 2 with order 1 kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    updated.clear();
    // A new writer for each case, so the comparison sees the token of that one setter call.
    auto recording = open_memory_writer(true);
    if (c.type) external_set_ramp_type(c.value);
    else external_set_ramp_grad_order(c.value);
    EXPECT_EQ(bytes_of(*recording), c.token);
    EXPECT_EQ(updated, std::vector<short>{98});
  }
}

}  // namespace
