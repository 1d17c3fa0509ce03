// Which tool of the toolbox is current, by number and as an object.
#pragma once

#include "docwindow/Tool.h"

class CToolSelector {
 public:
  // The current tool's number; 0 before any tool was chosen.
  static short CurrentTool() { return current_tool_; }
  static void SetCurrentTool(short tool) { current_tool_ = tool; }

  // The current tool object; a tool without an outline until one is set.
  static CTool* GetCurrentTool();
  // Null goes back to the tool without an outline.
  static void SetCurrentToolObject(CTool* tool) { tool_ = tool; }

  // The edit area that has the focus, or null.
  static TsryEditArea* CurrentEditArea() { return edit_area_; }
  static void SetCurrentEditArea(TsryEditArea* area) { edit_area_ = area; }

 private:
  static inline short current_tool_ = 0;
  static inline CTool* tool_ = nullptr;
  static inline TsryEditArea* edit_area_ = nullptr;
};
