#include "app/edit/ToolCommands.h"

#include <string_view>

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "textui/FontMenu.h"

namespace {

constexpr short kBrushToolId = 1;

// What a command does besides picking its tool.
enum class ToolStep : unsigned char {
  flagged,   // only when the caller's flag is set
  plain,     // always
  freehand,  // always, then the brush draws freehand
  text,      // when flagged, after the font menu is rebuilt (a keyboard-script change shows)
};

struct StepRow {
  std::string_view handler;
  ToolStep step;
};
constexpr StepRow kSteps[] = {
    {"CMDSetBrushTool", ToolStep::freehand},      {"CMDSetDodgeTool", ToolStep::freehand},
    {"CMDSetBurnTool", ToolStep::freehand},       {"CMDSetRubberStampTool", ToolStep::freehand},
    {"CMDSetClonerTool", ToolStep::freehand},     {"CMDSetEraserTool", ToolStep::plain},
    {"CMDSetHandTool", ToolStep::plain},          {"CMDSetLassoTool", ToolStep::plain},
    {"CMDSetMagnifierTool", ToolStep::plain},     {"CMDSetOvalSelectionTool", ToolStep::plain},
    {"CMDSetRectSelectionTool", ToolStep::plain}, {"CMDSetTextTool", ToolStep::text},
};
// Every other tool command acts only when flagged.
constexpr ToolStep step_of(std::string_view handler) {
  for (const StepRow& row : kSteps)
    if (row.handler == handler) return row.step;
  return ToolStep::flagged;
}

// The tool each command of ToolIds.def picks; 0 for a name none of its rows gives.
struct ToolCommandRow {
  short id;
  std::string_view command;
};
constexpr ToolCommandRow kToolCommands[] = {
#define TOOL(id, cls, name, command) {id, command},
#include "docwindow/tools/ToolIds.def"
#undef TOOL
};
constexpr short tool_of(std::string_view command) {
  for (const ToolCommandRow& row : kToolCommands)
    if (row.command == command) return row.id;
  return 0;
}

template <short id, ToolStep step>
void CMDPickTool(const CMDParams& params) {
  if ((step == ToolStep::flagged || step == ToolStep::text) && !params.flag) return;
  if (step == ToolStep::text) stuff_font_menu();
  set_tool(id);
  if (step == ToolStep::freehand) set_brush_draw_style(false);
}

}  // namespace

#define TOOL_COMMAND(handler)                                                      \
  static_assert(tool_of(#handler) != 0, #handler " is no command of ToolIds.def"); \
  void handler(const CMDParams& params) { CMDPickTool<tool_of(#handler), step_of(#handler)>(params); }
JOT_TOOL_COMMANDS(TOOL_COMMAND)
#undef TOOL_COMMAND

// (Edit areas mark no segment origin yet, so there is no mark to take away.)
void CMDSetBrushLineTool(const CMDParams&) {
  set_tool(kBrushToolId);
  set_brush_draw_style(true);
}

// The brush tool's own setter: it also forgets a segment origin and tells the draw-style buttons
// (1 freehand) and the align-to-path control.
void set_brush_draw_style(bool segmented) { external_set_draw_style_brush(segmented); }
