// The current tool as the rest of the program asks it for things. Tools that
// draw an outline on screen (the brush ghost) override what they need.
#pragma once

class TsryEditArea;  // a document's view in its window

class CTool {
 public:
  virtual ~CTool() = default;
  // Removes the tool's outline from the edit area; tools without one do nothing.
  virtual void EraseGhost(TsryEditArea* area, bool now);
};
