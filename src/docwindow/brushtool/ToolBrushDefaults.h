// The built-in brushes of the substituted brush tools: what a tool paints with when neither the
// user's stored brush nor the factory one can be read.
#pragma once

struct BrushDefinition;

enum class ToolBrushKind { kEraser, kRubberStamp, kDodge, kBurn };

// Clears `d` whole, then sets the fields of the tool's built-in brush (angles in radians).
void fill_tool_brush_default(ToolBrushKind kind, BrushDefinition& d);

// The attribute names the table sets, for checking them against the variant file's vocabulary.
int tool_brush_default_row_count();
char const* tool_brush_default_attribute(int row);
