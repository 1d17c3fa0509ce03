// The recent brushes on an ordinary document, in the program started in process: whatever the
// active tool did with a press, the brush in use heads the list when the button comes up; the
// same variant at another size is not listed twice, and a tool that paints with a brush of its
// own (the eraser) lists nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "app/commands/CommandsCurrentBrush.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/tools/ToolSwitch.h"

namespace {

using namespace inprocess;

constexpr short kBrushTool = 1, kDropperTool = 27, kEraserTool = 26;

TEST(RecentBrushes, TheBrushInUseHeadsTheListAfterEveryPressOnADocument) {
  Program program(800, 600);
  ASSERT_TRUE(program.started) << program.failure;
  BLTrackerBuddy* recent = *get_tracker_buddy("main");
  ASSERT_NE(recent, nullptr);
  recent->clearAll(true);

  struct Case {
    const char* what;
    short tool;
    const char* variant;
    float sizeFactor;    // the variant's size is multiplied by this before the press
    unsigned count;      // items listed afterwards
    const char* newest;  // the first item's variant
  } const cases[] = {
      {"a stroke with the Pencil", kBrushTool, "Pencil", 1, 1, "Pencil"},
      {"the Pencil again, twice the size", kBrushTool, "Pencil", 2, 1, "Pencil"},
      {"a stroke with the Chalk", kBrushTool, "Chalk", 1, 2, "Chalk"},
      {"the Pencil once more: listed already", kBrushTool, "Pencil", 1, 2, "Chalk"},
      {"a colour picked with the Airbrush chosen", kDropperTool, "Airbrush", 1, 3, "Airbrush"},
      {"an eraser stroke with the Marker chosen", kEraserTool, "Marker", 1, 3, "Airbrush"},
  };
  double row = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_tool(kBrushTool);
    const unsigned listed = recent->Count();
    goto_brush_by_key(std::string(kPresetBrushCategory), c.variant);
    program.Settle();
    bdef.radius *= c.sizeFactor;
    set_tool(c.tool);
    program.Settle();
    ASSERT_EQ(recent->Count(), listed) << "choosing a variant or a tool lists nothing";
    program.Stroke(StrokeEvents(program, {{80, row, 1}, {200, row + 20, 1}, {320, row, 1}}, false));
    program.Settle();
    row += 40;
    ASSERT_EQ(recent->Count(), c.count);
    EXPECT_EQ(recent->GetItem(1)->getKey(), c.newest);
  }
  set_tool(kBrushTool);
  recent->clearAll(true);
}

}  // namespace
