// The script editor's elements of the slider and check-box members: each member's value shown as
// a fixed-point slider or a check box, with its label and range (BrushEditorElements.def).
#pragma once

#include <span>

struct BrushSliderEditor {
  short parameter;
  short label;          // an entry of the value labels list
  long min, max, step;  // 16.16
  short display;
};
struct BrushCheckEditor {
  short parameter;
  short label;
};

std::span<const BrushSliderEditor> brush_slider_editors();
std::span<const BrushCheckEditor> brush_check_editors();

// Adds the editor element of the member that owns `parameter` for its value at `offset` of the
// session; false (and nothing added) for a parameter no row names.
bool add_brush_slider_element(short parameter, long offset);
bool add_brush_check_element(short parameter, long offset);
