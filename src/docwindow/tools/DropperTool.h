// The dropper tool (tool 27): a press picks the colour under the pointer; Command combinations
// adjust layers as every tool does.
#pragma once

#include "docwindow/tools/Tool.h"

class CDropperTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
