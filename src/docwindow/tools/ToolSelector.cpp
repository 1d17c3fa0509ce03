/*
 * Makes tools from a table of ids and maker functions and owns the one in use. SetNewTool destroys
 * the old tool, while EnterTool puts it on a stack from which LeaveTool takes it back. All three
 * tell the outgoing tool the id that follows and the incoming tool the id that went before.
 * current must not become null, since the static accessors use it without a test.
 */
#include "docwindow/tools/ToolSelector.h"

#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/tools/CompositionTools.h"
#include "docwindow/tools/CropTool.h"
#include "docwindow/tools/DropperTool.h"
#include "docwindow/tools/FillTool.h"
#include "docwindow/tools/LassoTool.h"
#include "docwindow/tools/PerspectiveGridTool.h"
#include "docwindow/layertools/FloaterAdjusterTool.h"
#include "docwindow/selectiontools/MagicWandTool.h"
#include "docwindow/selectiontools/SelectionTools.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/shapetools/PenTool.h"
#include "docwindow/shapetools/QuickCurveTool.h"
#include "docwindow/shapetools/ShapeSelectionTools.h"
#include "docwindow/shapetools/ShapeTools.h"
#include "docwindow/tools/TextTool.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewTools.h"

namespace {

using MakeTool = CTool* (*)();

// How a tool class is made; a class the program lacks has no maker and makes no tool.
template <typename Tool>
struct ToolMaker {
  // The general case: a class named in ToolIds.def without a BUILT_TOOL line ends up with this
  // null maker, and its id makes no tool.
  static constexpr MakeTool make = nullptr;
};
// The tools built so far.
#define BUILT_TOOL(cls)                                                           \
  template <>                                                                     \
  struct ToolMaker<cls> {                                                         \
    static constexpr MakeTool make = [] { return static_cast<CTool*>(new cls); }; \
  };
// These lines must stay above kTools, because a specialization has to be declared before the table
// first uses ToolMaker for that class. Each class needs a default constructor.
BUILT_TOOL(CBrushTool)
BUILT_TOOL(CFloaterAdjusterTool)
BUILT_TOOL(CShapeRectTool)
BUILT_TOOL(CMagicWandTool)
BUILT_TOOL(CShapeOvalTool)
BUILT_TOOL(CDropperTool)
BUILT_TOOL(CFillTool)
BUILT_TOOL(CTextTool)
BUILT_TOOL(CHandTool)
BUILT_TOOL(CMagnifierTool)
BUILT_TOOL(CRotateTool)
BUILT_TOOL(CDodgeTool)
BUILT_TOOL(CBurnTool)
BUILT_TOOL(CClonerTool)
BUILT_TOOL(CRubberStampTool)
BUILT_TOOL(CEraserTool)
BUILT_TOOL(CSelRectTool)
BUILT_TOOL(CSelOvalTool)
BUILT_TOOL(CLassoTool)
BUILT_TOOL(CCropTool)
BUILT_TOOL(CGoldenTool)
BUILT_TOOL(CProportionalGridTool)
BUILT_TOOL(CPerspectiveGridTool)
BUILT_TOOL(CDirectSelectionTool)
BUILT_TOOL(CCornerPointTool)
BUILT_TOOL(CShapesPenTool)
BUILT_TOOL(CShapesQuickCurveTool)
#undef BUILT_TOOL

struct ToolRow {
  short id;
  MakeTool make;
};

// Writing "class cls" declares the name on the spot, so the table compiles even for classes no
// header here declares.
#define TOOL(id, cls, name, command) ToolRow{id, ToolMaker<class cls>::make},
constexpr ToolRow kTools[] = {
#include "docwindow/tools/ToolIds.def"
};
#undef TOOL

}  // namespace

CToolSelector& CToolSelector::Instance() {
  static CToolSelector selector;
  return selector;
}

// Starts the rule that current is never null, and so relies on id 1 having a maker. CreateTool is
// static and does not go through Instance(), which is still being built at this point.
CToolSelector::CToolSelector() : current(CreateTool(1)) {}

TsryEditArea* CToolSelector::CurrentEditArea() { return TsryEditArea::GetCurrent(); }

short CToolSelector::CurrentTool() { return Instance().current->GetToolId(); }

CTool* CToolSelector::GetCurrentTool() { return Instance().current.get(); }

std::unique_ptr<CTool> CToolSelector::CreateTool(short id) {
  for (ToolRow const& row : kTools)
    if (row.id == id && row.make) {
      std::unique_ptr<CTool> tool(row.make());
      // CTool starts with id 1, so the id asked for has to be set before the tool is handed out.
      tool->SetToolId(id);
      return tool;
    }
  return nullptr;
}

// Answers from the table without building a tool.
bool CToolSelector::HasTool(short id) {
  for (ToolRow const& row : kTools)
    if (row.id == id) return row.make != nullptr;
  return false;
}

void CToolSelector::SetNewTool(short id) {
  if (current->GetToolId() == id) return;
  std::unique_ptr<CTool> next = CreateTool(id);
  if (!next) return;  // an unknown id must not leave the selector without a tool
  // The new tool exists by now, so a failure could not have ended the old one. Going from 1 to 5,
  // tool 1 gets EndTool(5), its id is read before the assignment destroys it, and tool 5 gets
  // BeginTool(1).
  current->EndTool(id);
  const short previous = current->GetToolId();
  current = std::move(next);
  current->BeginTool(previous);
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) area->UpdateCursor();
}

void CToolSelector::EnterTool(short id) {
  if (current->GetToolId() == id) return;
  std::unique_ptr<CTool> next = CreateTool(id);
  if (!next) return;
  current->EndTool(id);
  const short previous = current->GetToolId();
  // The suspended object itself is kept, with its state. Nothing is pushed when the id is already
  // current or makes no tool.
  suspended.push_back(std::move(current));
  current = std::move(next);
  current->BeginTool(previous);
}

void CToolSelector::LeaveTool() {
  if (suspended.empty()) return;
  // Taken off the stack before the end and begin calls, so these already see it without the
  // returning tool. The temporary tool is destroyed when current is assigned, and the last one
  // suspended returns first.
  std::unique_ptr<CTool> top = std::move(suspended.back());
  suspended.pop_back();
  current->EndTool(top->GetToolId());
  const short previous = current->GetToolId();
  current = std::move(top);
  current->BeginTool(previous);
}

// The caller becomes the owner of the replaced tool and can swap it back later; the suspended
// stack is not touched.
std::unique_ptr<CTool> CToolSelector::SwapCurrentTool(std::unique_ptr<CTool> tool) {
  if (!tool) tool = CreateTool(1);
  std::swap(tool, current);
  return tool;
}
