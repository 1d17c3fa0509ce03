// The lasso (tool 5): a drag draws the selection's outline freehand. Shift adds to the selection,
// Option (Alt) takes away from it, otherwise the selection mode decides (0 subtract, 1 add, any
// other new); a plain press inside the selection drags it; Option+Shift picks a colour and Command
// combinations move layers, as with every tool.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"

// Press and hover states of the lasso.
enum LassoClick : short {
  kLassoNew = 0,
  kLassoAdd = 1,
  kLassoSubtract = 2,
  kLassoAdjustLayer = 3,
  kLassoPickColour = 4,
};

// What a press or hover with these modifiers means under the selection mode.
short lasso_click_state(std::uint32_t modifiers, short selection_mode, bool in_brush_lab);

class CLassoTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
