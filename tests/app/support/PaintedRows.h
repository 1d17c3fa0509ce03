// A straight mouse stroke across the page at one height, and how many rows of the composite it
// changed at a column: the brush tests compare the width of a stroke before and after a change.
#pragma once

#include <cstdint>
#include <vector>

#include "InProcessProgram.h"
#include "picture/model/Canvas.h"

namespace paintedrows {

// A stroke from x 60 to 300 at height v, full pressure, with the mouse.
inline void Paint(inprocess::Program& program, double v) {
  std::vector<strokepath::Sample> path;
  for (double h = 60; h <= 300; h += 6) path.push_back({h, v, 1.0});
  program.Stroke(inprocess::StrokeEvents(program, path, false));
}

// Rows of the composite at column h, within 60 of v, that differ from the paper colour.
inline int Width(double h, double v, std::uint32_t paper) {
  canvas* doc = canvas::main_buffer;
  int rows = 0;
  for (int y = int(v) - 60; y <= int(v) + 60; ++y)
    if (y >= 0 && y < doc->height && (doc->color_db->GetPixel(y, int(h)) & 0xFFFFFF) != paper) ++rows;
  return rows;
}

}  // namespace paintedrows
