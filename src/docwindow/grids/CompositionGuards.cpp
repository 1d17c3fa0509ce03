/*
 * Finds the guide records through the current edit area's canvas and holds the destructors in
 * which the guards do their work. A preset guard resets its pop-up first; the base destructor then
 * sets the document's changed flag.
 */
#include "docwindow/grids/CompositionGuards.h"

#include "docwindow/view/TsryEditArea.h"
#include "palettes/UpdateTable.h"
#include "picture/model/Canvas.h"

namespace {

canvas* ActiveDocument() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  return area ? area->GetCanvas() : nullptr;
}

}  // namespace

GoldenGridParam& get_active_golden_grid() {
  static GoldenGridParam lone;
  canvas* doc = ActiveDocument();
  return doc ? doc->golden_grid : lone;
}

LayoutGridParam& get_active_layout_grid() {
  static LayoutGridParam lone;
  canvas* doc = ActiveDocument();
  return doc ? doc->layout_grid : lone;
}

void force_redraw() {
  if (TsryEditArea* area = TsryEditArea::GetCurrent()) area->Invalidate();
}

template <typename Record>
CSetDocumentDirty<Record>::~CSetDocumentDirty() {
  // The live record is fetched again here, so the current document must stay the same throughout
  // the guard's scope.
  if (!GetChanged()) return;
  if (canvas* doc = ActiveDocument()) doc->changed = true;
}

// The template's destructor is defined only in this source file, so both instantiations are made
// here for other files to link against.
template class CSetDocumentDirty<GoldenGridParam>;
template class CSetDocumentDirty<LayoutGridParam>;

CGoldenGridDocumentAndPresetDirty::~CGoldenGridDocumentAndPresetDirty() {
  if (GetChanged()) palettes::update_short_dispatcher(kGoldenPresetsCategory, -1, true);
}

CLayoutGridDocumentAndPresetDirty::~CLayoutGridDocumentAndPresetDirty() {
  if (GetChanged()) palettes::update_short_dispatcher(kLayoutPresetsCategory, -1, true);
}
