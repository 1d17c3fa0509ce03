// The selection adjuster (tool 8): a press on a hot spot of the selected paths scales them (with
// Command: a corner turns them, an edge skews them), a press on a path picks it and drags the
// picked paths (Option drags copies, Shift toggles the pick), a press elsewhere draws a rubber band
// that picks the paths it touches. Command combinations away from the hot spots move layers.
#pragma once

#include "docwindow/tools/Tool.h"

class CPathAdjusterTool : public CTool {
 public:
  // A press on a scale handle leaves the tool active: the edit window hands the pointer's moves
  // and the release to the scale.
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
};
