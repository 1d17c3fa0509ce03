// The toolbox commands ("Toolbox|Brush", "Toolbox|Lasso"...): each picks its tool, some also set
// the brush tool's draw style or rebuild the font menu. Only the tools that are part of the
// program have a command; the other rows stay unavailable rather than doing nothing.
#pragma once

#include "app/commands/CommandsTypes.h"

// The brush tool draws straight segments between clicks (`segmented`) or freehand; the
// draw-style controls follow.
void set_brush_draw_style(bool segmented);

// The commands that pick a tool, each the tool whose row of docwindow/tools/ToolIds.def names it.
#define JOT_TOOL_COMMANDS(TOOL_COMMAND)     \
  TOOL_COMMAND(CMDSetBrushTool)             \
  TOOL_COMMAND(CMDSetFloatingSelectionTool) \
  TOOL_COMMAND(CMDSetRectSelectionTool)     \
  TOOL_COMMAND(CMDSetOvalSelectionTool)     \
  TOOL_COMMAND(CMDSetLassoTool)             \
  TOOL_COMMAND(CMDSetMagicWandTool)         \
  TOOL_COMMAND(CMDSetCropTool)              \
  TOOL_COMMAND(CMDSetRectShapeTool)         \
  TOOL_COMMAND(CMDSetOvalShapeTool)         \
  TOOL_COMMAND(CMDSetTextTool)              \
  TOOL_COMMAND(CMDSetDodgeTool)             \
  TOOL_COMMAND(CMDSetBurnTool)              \
  TOOL_COMMAND(CMDSetClonerTool)            \
  TOOL_COMMAND(CMDSetRubberStampTool)       \
  TOOL_COMMAND(CMDSetEraserTool)            \
  TOOL_COMMAND(CMDSetDropperTool)           \
  TOOL_COMMAND(CMDSetBucketTool)            \
  TOOL_COMMAND(CMDSetMagnifierTool)         \
  TOOL_COMMAND(CMDSetHandTool)              \
  TOOL_COMMAND(CMDSetPageRotateTool)        \
  TOOL_COMMAND(CMDSetGoldenTool)            \
  TOOL_COMMAND(CMDSetProportionalGridTool)  \
  TOOL_COMMAND(CMDSetPerspectiveGridTool)   \
  TOOL_COMMAND(CMDSetDirectSelectionTool)   \
  TOOL_COMMAND(CMDSetShapesPenTool)         \
  TOOL_COMMAND(CMDSetShapesQuickCurveTool)  \
  TOOL_COMMAND(CMDSetCornerPointTool)
#define TOOL_COMMAND(handler) void handler(const CMDParams& params);
JOT_TOOL_COMMANDS(TOOL_COMMAND)
#undef TOOL_COMMAND
// The brush drawing straight segments.
void CMDSetBrushLineTool(const CMDParams& params);
