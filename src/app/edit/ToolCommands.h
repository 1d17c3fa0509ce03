// The toolbox commands ("Toolbox|Brush", "Toolbox|Lasso"...): each picks its tool, some also set
// the brush tool's draw style or rebuild the font menu. A command binds only when its tool is
// part of the program, so the others stay unavailable rather than doing nothing.
#pragma once

// The brush tool draws straight segments between clicks (`segmented`) or freehand; the
// draw-style controls follow.
void set_brush_draw_style(bool segmented);

void bind_tool_commands();
