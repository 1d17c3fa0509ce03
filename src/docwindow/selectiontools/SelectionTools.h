// The rectangle and oval selection tools (tools 3 and 4): a drag makes the selection. Shift adds
// to it, Option (Alt) takes away from it, otherwise the selection mode decides; Option+Shift
// picks a colour and Command combinations move layers, as with every tool.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"

// Click states: 0 new, 1 add, 2 subtract, 3 adjust the selection, 4 adjust the layer, 5 pick a
// colour.
enum SelectionClick : short {
  kClickNew = 0,
  kClickAdd = 1,
  kClickSubtract = 2,
  kClickAdjustSelection = 3,
  kClickAdjustLayer = 4,
  kClickPickColour = 5
};

// What a press or hover with these modifiers means for the tools, under the selection mode
// (2 new, 1 add, 0 subtract; other values count as new).
short selection_click_state(std::uint32_t modifiers, short selection_mode, bool in_brush_lab);

class CSelRectTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;

 protected:
  // Drags out the marquee (mode 0 new, 1 add, 2 subtract); non-zero when the tool stays active.
  virtual short Marquee(DocEvent const& event, short mode);
};

class CSelOvalTool : public CSelRectTool {
 protected:
  short Marquee(DocEvent const& event, short mode) override;
};
