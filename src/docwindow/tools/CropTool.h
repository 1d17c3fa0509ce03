// The crop tool (tool 7): a drag makes or adjusts the crop rectangle, a click inside it crops;
// Command combinations move layers and Option picks a colour, as with the other tools.
#pragma once

#include <cstdint>

#include "docwindow/tools/Tool.h"

class CCropTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  bool ChangePaletteState() override;
};

// The cursor over the crop rectangle's handle (point_near_rect's numbers): the plain cross
// outside, the resize arrows on the handles, the knife inside (`blink` its second picture).
int crop_handle_cursor(short handle, bool blink);
