// The property bar's brush row: which brush controls a tool's state shows for the current brush.
// The row depends on the dab type and, for the round and bristle dabs, on the method; every row
// starts with size, opacity and grain and a divider.
#pragma once

#include <array>
#include <vector>

// Control numbers of a row: 0 is a divider, 1 ... 23 a control labelled by entry n of list 9877.
constexpr short kPropBarDivider = 0;
constexpr short kPropBarRowEnd = -1;
constexpr short kPropBarLabelList = 9877;
constexpr short kPropBarControlCount = 23;
constexpr int kPropBarRowLength = 9;

using BrushPropBarRow = std::array<short, kPropBarRowLength>;

// The row for a dab type, method category and brush source, ended early by -1.
BrushPropBarRow brush_prop_bar_row(short dab_type, short method_category, short brush_source);
// The numbers placed from a row: up to its end, without the grain controls for a brush that does
// not use grain.
std::vector<short> brush_prop_bar_numbers(const BrushPropBarRow& row, bool uses_grain);
// The update category whose slider (else check box) control number n copies; -1 outside 1 ... 23.
short brush_prop_bar_category(short number);
// The property-bar state of a tool with brush controls (numbered as the tool); 0 for other tools.
short brush_prop_bar_state(short tool);
// Whether a tool paints with a substituted brush, so that its copied controls edit that brush.
bool brush_prop_bar_substitutes(short tool);
