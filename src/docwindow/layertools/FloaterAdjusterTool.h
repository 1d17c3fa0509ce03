// The layer adjuster (tool 2): a press picks, selects, moves and duplicates layers or works the
// current layer's handles, which show while the tool is current; the hover cursor tells which.
#pragma once

#include "docwindow/tools/Tool.h"

class CFloaterAdjusterTool : public CTool {
 public:
  // The layer functions follow the drag themselves: the press is over when this returns.
  void OnMouseDown(DocEvent const& event) override;
  void OnTrackCursor(DocEvent const& event) override;
  // The handles come with the tool and go with it.
  void BeginTool(short previousTool) override;
  void EndTool(short nextTool) override;
};
