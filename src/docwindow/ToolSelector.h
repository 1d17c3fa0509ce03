// Which tool of the toolbox is current.
#pragma once

class CToolSelector {
 public:
  // The current tool's number; 0 before any tool was chosen.
  static short CurrentTool() { return current_tool_; }
  static void SetCurrentTool(short tool) { current_tool_ = tool; }

 private:
  static inline short current_tool_ = 0;
};
