// The one tool selector: it owns the current tool, makes tools by id, replaces
// the current tool when the user picks another, and keeps a stack of suspended
// tools so that a temporary tool (the hand while the space bar is held, a tool
// a command borrows) can take over and hand back.
#pragma once

#include <memory>
#include <vector>

#include "docwindow/tools/Tool.h"

class CToolSelector {
 public:
  static CToolSelector& Instance();

  // The current tool's id (the current tool object is never missing).
  static short CurrentTool();
  static CTool* GetCurrentTool();
  CTool* operator->() const { return current.get(); }

  // A new tool of the id's class, its id set; none for an id whose tool is not
  // built, for 0 and for ids above 32.
  static std::unique_ptr<CTool> CreateTool(short id);
  // Whether CreateTool makes a tool for the id.
  static bool HasTool(short id);
  // Replaces the current tool for good; an id that makes no tool changes nothing.
  void SetNewTool(short id);
  // Suspends the current tool under a temporary one; an id that makes no tool
  // changes nothing.
  void EnterTool(short id);
  // Gives the suspended tool back; nothing when none waits.
  void LeaveTool();
  std::size_t SuspendedCount() const { return suspended.size(); }

  // Puts a tool made elsewhere in place as it is (no begin or end calls) and hands
  // back the one it replaces; null puts a new brush tool in place.
  std::unique_ptr<CTool> SwapCurrentTool(std::unique_ptr<CTool> tool);

  // The edit area that has the focus, or null.
  static TsryEditArea* CurrentEditArea();

 private:
  CToolSelector();

  std::unique_ptr<CTool> current;
  std::vector<std::unique_ptr<CTool>> suspended;
};
