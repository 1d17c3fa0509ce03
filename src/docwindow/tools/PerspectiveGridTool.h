// The perspective grid tool (23): drags the shown perspective grid's vanishing point, its horizon
// or its x alone, the control point, or the grid's front line (the control point's row). The
// settings belong to the run, not to a document: a drag marks nothing changed and is not undone.
#pragma once

#include "docwindow/tools/Tool.h"

// What a press at a picture point would drag, by reach of 10 pixels on each side.
enum PerspectiveGridHit : short {
  kPGridVanishingPoint = 1,  // near the vanishing point (only while its handle shows)
  kPGridControlPoint = 2,
  kPGridHorizon = 3,     // near the vanishing point's row
  kPGridVanishingX = 4,  // near its column (only while its handle shows)
  kPGridFrontLine = 5,   // near the control point's row
  kPGridNothing = 6,     // also whenever the perspective grid is not shown
};

PerspectiveGridHit getPGridMouseState(DocEvent const& event);

class CPerspectiveGridTool : public CTool {
 public:
  void OnMouseDown(DocEvent const& event) override;
  void OnMouseMove(DocEvent const& event) override;
  void OnMouseUp(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  bool ChangePaletteState() override;
  // Its bar follows the grid as it becomes current (the grid's editing flag is the tool switch's).
  void BeginTool(short) override { ChangePaletteState(); }

 private:
  PerspectiveGridHit dragging = kPGridNothing;
};
