// The brush keys and commands on the program started in process: three presses of "]" make the
// next stroke wider by three size steps (each press recorded for scripts, the size once more when
// the brush is rebuilt, a quarter second after the keys rest, and the brush built once); Brushes >
// Oil paints the next stroke with the Oil variant; File > Clone opens a second window whose pixels
// equal the document's composite. The screen is compared with a reviewed reference; run with
// JOT_WRITE_REFERENCES=1 to write it anew (then look at it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "PaintedRows.h"
#include "RecordedSizes.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "docwindow/Documents.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Canvas.h"
#include "scripting/sessions/SessionChannel.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr std::uint32_t kPaper = 0x00FFFFFF;

short (*g_build)(bool) = nullptr;
int g_builds = 0;
short CountingBuild(bool record) {
  ++g_builds;
  return g_build(record);
}

class BrushKeysProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    set_fg_bg_colors(0x00203080, kPaper);
  }
  void Paint(double v) { paintedrows::Paint(program, v); }
  static int Width(double h, double v) { return paintedrows::Width(h, v, kPaper); }
  // Time passes with the program idle, so that its timers come due.
  void Wait(int ms) {
    for (int t = 0; t < ms; t += 50) {
      program.clock.advance(50);
      program.Settle();
    }
  }

  Program program;
  ScopedRestore<ColourState> colours{colour_state};
};

TEST_F(BrushKeysProgram, ThreeSizeKeysWidenTheNextStrokeAndRebuildTheBrushOnce) {
  Paint(80);
  const int before = Width(180, 80);
  ASSERT_GT(before, 0);
  const double radius = double(bdef.radius);
  const float step = prefs.brush_size_step;

  g_build = variant_switch_hooks().build_brush;
  g_builds = 0;
  ScopedHook<short (*)(bool)> counting{variant_switch_hooks().build_brush, &CountingBuild};
  auto recording = open_memory_writer(true);
  for (int press = 0; press < 3; ++press) program.Key(']', 0);
  EXPECT_NEAR(double(bdef.radius), radius + 3 * step, 0.01) << "each press applies at once";
  EXPECT_EQ(g_builds, 0) << "no rebuild while the keys are pressed";
  Wait(500);
  EXPECT_EQ(g_builds, 1) << "one rebuild once the keys rest";
  const std::vector<std::int32_t> sizes = RecordedSizes(*recording);
  ASSERT_EQ(sizes.size(), 4u) << "three presses and the rebuild";
  EXPECT_EQ(sizes[2], sizes[3]);
  EXPECT_NEAR(sizes[3] / 65536.0, radius + 3 * step, 0.01);

  Paint(150);  // above the property bar
  EXPECT_GT(Width(180, 150), before) << "the stroke after the keys is wider";
  referencescreens::ExpectLikeReference(program.Screen(), "brush-keys-wider.png", kTolerance);
  for (int press = 0; press < 3; ++press) program.Key('[', 0);
  Wait(500);
}

TEST_F(BrushKeysProgram, BrushesOilPaintsTheNextStrokeWithOil) {
  ASSERT_EQ(execute_command("Brushes|Oil", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(installed_variant, "Oil");
  EXPECT_EQ(
      std::string(reinterpret_cast<char const*>(built_bdef.variant_name + 1), built_bdef.variant_name[0]),
      "Oil")
      << "the dabs come from Oil";
  Paint(120);
  EXPECT_GT(Width(180, 120), 0);
}

TEST_F(BrushKeysProgram, FileCloneOpensASecondWindowWithTheComposite) {
  Paint(120);
  canvas* original = canvas::main_buffer;
  const std::size_t windows = open_documents().size();
  ASSERT_EQ(execute_command("MenuFile|Clone", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  ASSERT_EQ(open_documents().size(), windows + 1);
  canvas* clone = canvas::main_buffer;
  ASSERT_NE(clone, original);
  ASSERT_NE(clone->edit_area, nullptr) << "it shows in a window of its own";
  ASSERT_EQ(clone->width, original->width);
  ASSERT_EQ(clone->height, original->height);
  int differing = 0;
  for (int v = 0; v < original->height; v += 3)
    for (int h = 0; h < original->width; h += 3)
      if ((clone->color_db->GetPixel(v, h) & 0xFFFFFF) != (original->color_db->GetPixel(v, h) & 0xFFFFFF))
        ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
