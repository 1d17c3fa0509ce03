// The rectangle and oval tools (tools 11 and 12): a drag draws the outline and leaves a filled
// shape layer.
#pragma once

#include "docwindow/tools/Tool.h"

struct DocEvent;

// The crosshair the two tools show.
constexpr int kShapeToolCursor = 128;

// Follows the pointer from the press to the release, showing the outline of the rectangle (or
// oval) between the press and the pointer, Shift keeping it square; on release a shape is made of
// it, unless it is smaller than 2 x 2 pixels. Returns 0.
short shape_tool_down(DocEvent const& event, short tool);

class CShapeRectTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};

class CShapeOvalTool : public CShapeRectTool {};
