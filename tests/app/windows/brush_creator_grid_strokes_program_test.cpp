// The Brush Creator's randomizer grid in the program started in process: for fixed seeds and a few
// shipped variants as the base, every variation shows its stroke in its well, the wet ones on the
// watercolour layer made in their preview, except those whose profile the circular dab draws
// nothing for (a pencil's profile lies above the randomizer's range, so its variations land on
// 7 to 12): their playback is sound, the same brush with the base's profile paints.
#include <gtest/gtest.h>

#include <string>

#include "BrushCreatorOpening.h"
#include "InProcessProgram.h"
#include "MenuBarPointing.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "brushlab/BrushEngines.h"
#include "brushlab/creator/BLEventHandler.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLRandomizer.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"
#include "raster/RandomStreams.h"

namespace {

using namespace inprocess;

BLEventHandler* OpenCreator(Program& program) {
  canvas* pad = open_brush_creator(program);
  return pad ? dynamic_cast<BLEventHandler*>(pad->edit_area->GetBrushLabEvents()) : nullptr;
}

// Pixels of a preview that are neither square of its checkerboard: the paint.
int Painted(StrokePreview* p) {
  int n = 0;
  for (uint32_t px : p->get_pixmap()) n += px != 0xE6E6E6 && px != 0xCCCCCC;
  return n;
}

// The circular dab has no shape for these profiles (and none for a pencil's unless squeezed).
bool DrawsNothing(int32_t profile) { return profile >= 7 && profile <= 12; }

void Drain(Program& program) {
  for (int turn = 0; turn < 80 && !BLPreviewButton::dirtyList().empty(); ++turn) program.Settle();
}

TEST(BrushCreatorGridStrokesProgram, EveryVariationThatCanPaintShowsItsStroke) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  BLEventHandler* handler = OpenCreator(program);
  ASSERT_NE(handler, nullptr);
  handler->getTabControl()->setCurrentTab(0);
  program.Settle();
  auto* randomizer = dynamic_cast<BLRandomizer*>(handler->getTabControl()->getChildren().front());
  ASSERT_NE(randomizer, nullptr);
  const struct {
    const char* variant;
    long seed;
    const char* category = nullptr;  // the presets' unless named
  } cases[] = {
      {"Pencil", 19088743},
      {"Pencil", 4711},
      {"Watercolor", 19088743},
      {"Watercolor", 20240611},
      {"Airbrush", 20240611},
      {"Chalk", 4711},
      {"Wash Spatter", 4711, "Watercolour"},  // the watercolour airbrush, on its layer's margin once
  };
  for (const auto& c : cases) {
    const std::string at = std::string(c.variant) + ", seed " + std::to_string(c.seed);
    goto_brush_by_key(c.category ? std::string(c.category) : std::string(kPresetBrushCategory), c.variant);
    program.Settle();
    RandomizerEngine::sRand().SetSeed(c.seed);
    rnd_seed() = eng_rnd_seed() = 1;
    if (auto seed = brush_object_hooks().set_seed) seed(1);
    randomizer->getRandomizeButton()->broadcastValueMessage(randomizer->getRandomizeButton());
    Drain(program);
    ASSERT_TRUE(BLPreviewButton::dirtyList().empty()) << at << ": every preview computed";
    ASSERT_FALSE(randomizer->getGrid().empty());
    const BrushDefinition base = randomizer->getBaseBrush();
    int index = 0, shown = 0;
    for (BLRandomizer::GridItem* item : randomizer->getGrid()) {
      StrokePreview* p = item->getStrokePreview();
      ASSERT_NE(p, nullptr);
      const BrushDefinition brush = item->getBrush();
      const std::string which =
          at + ", item " + std::to_string(index++) + ", profile " + std::to_string(brush.profile);
      EXPECT_TRUE(p->played()) << which;
      const int painted = Painted(p);
      if (!DrawsNothing(brush.profile)) {
        EXPECT_GT(painted, 50) << which;
        shown += painted > 50;
        continue;
      }
      EXPECT_EQ(painted, 0) << which;
      // The same variation at the base's profile: its playback paints.
      BrushDefinition drawable = brush;
      drawable.profile = base.profile;
      item->setBrush(drawable);
      Drain(program);
      EXPECT_GT(Painted(p), 50) << which << " at profile " << base.profile;
    }
    EXPECT_GT(shown, 0) << at;
  }
  canvas::main_buffer->edit_area->GetDocWindow()->CloseFile(false);
  program.Settle();
}

}  // namespace
