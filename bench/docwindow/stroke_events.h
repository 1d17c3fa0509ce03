// A recorded stroke's sample as the pointer event the window's edit area hands its tool.
#pragma once

#include <cmath>
#include <cstdint>

#include "docwindow/input/DocEvent.h"
#include "docwindow/view/TsryEditArea.h"
#include "recorded_stroke.h"

inline DocEvent EventAt(TsryEditArea& area, StrokeSample const& s) {
  DocEvent e(area.GetWindow());
  e.SetFromWindowPoint(
      area.picture_point_to_window_point(DocPoint{int32_t(std::lround(s.x)), int32_t(std::lround(s.y))}),
      true);
  return e;
}
