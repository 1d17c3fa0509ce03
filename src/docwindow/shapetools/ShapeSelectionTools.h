// The direct selection tool (14, and 32 while Command is held: whole shapes) and the corner
// point tool (18), which edit the points of shapes in place.
#pragma once

#include "docwindow/tools/Tool.h"

// The cursor over a document while either tool is current.
constexpr int kPointSelectCursor = 144;

class CDirectSelectionTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};

class CCornerPointTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
