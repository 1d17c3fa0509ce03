// The brush tool: paints along the pointer's path with the current brush.
#pragma once

#include "docwindow/Tool.h"

class CBrushTool : public CTool {
 public:
  bool IsBrushingTool() override { return true; }

 protected:
  bool eraserDab = false;  // the dab being laid erases
};
