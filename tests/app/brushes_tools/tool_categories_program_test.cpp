// The started program: the brush tool, taken up while the brush paints with the clone colour,
// disables the brush controls cloning has no use for (update categories 136 and 4), and leaving it
// enables them again.
#include <gtest/gtest.h>

#include "InProcessProgram.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/UpdateTable.h"

namespace {

// Whether each program rectangle listed in the category is disabled; empty when none is listed.
std::vector<bool> disabled_in(short category) {
  std::vector<bool> out;
  for (palettes::palette_obj* o = palettes::get_next_obj_in_upd_cat(nullptr, category); o;
       o = palettes::get_next_obj_in_upd_cat(o, category))
    if (auto* r = dynamic_cast<palettes::rect_program_object*>(o)) out.push_back(r->disabled != 0);
  return out;
}

TEST(ToolCategoriesProgram, TheBrushWithTheCloneColourDisablesItsCategoriesUntilAnotherToolIsPicked) {
  inprocess::Program program{800, 600};
  ASSERT_TRUE(program.started) << program.failure;
  ScopedRestore<BrushDefinition> brush(bdef);
  ASSERT_EQ(disabled_in(136), std::vector<bool>{false}) << "the program lists one control in 136";
  ASSERT_EQ(disabled_in(4), std::vector<bool>{false}) << "and one in 4";
  auto pick = [&](const char* tool) {
    EXPECT_EQ(execute_command(tool, CMDParams(0, 0, true)), CommandStatus::ran) << tool;
    program.Settle();
  };
  const struct {
    bool clone_colour;
    const char* tool;
    short current;
    bool disabled;
  } steps[] = {
      {true, "Toolbox|Rectangular_Shape", 11, false},
      {true, "Toolbox|Brush", 1, true},                // cloning with the brush
      {true, "Toolbox|Rectangular_Shape", 11, false},  // leaving it gives them back
      {false, "Toolbox|Brush", 1, false},              // a plain brush leaves them alone
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.tool);
    bdef.clone_sample = s.clone_colour;
    pick(s.tool);
    ASSERT_EQ(CToolSelector::CurrentTool(), s.current);
    EXPECT_EQ(disabled_in(136), std::vector<bool>{s.disabled});
    EXPECT_EQ(disabled_in(4), std::vector<bool>{s.disabled});
  }
}

}  // namespace
