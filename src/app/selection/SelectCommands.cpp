/*
 * Forwards the Select menu's commands to the selection code. Where a call needs a document, it
 * gets canvas::main_buffer, and the command does nothing while that is null. Invert and the Modify
 * commands pass no document, so no check for one is made here.
 */
#include "app/selection/SelectCommands.h"

#include "app/core/CommandsGeneric.h"
#include "picture/model/Canvas.h"
#include "selection/RemoveSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"
#include "selection/paths/FrisketButtons.h"
#include "selection/paths/FrisketWiden.h"

// The perform flag clear asks for the layers to be dropped first.
void CMDSelectAll(const CMDParams& params) { do_selection_all(!params.flag); }

// Select ▸ None takes the selection away as its own undo step; Reselect can bring it back.
void CMDRemoveSelection(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) do_selection_remove(doc);
}

void CMDReselect(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) do_selection_reselect(doc);
}

void CMDInvertSelection(const CMDParams&) { invert_selection(true); }

void CMDConvertSelectiontoPath(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) do_selection_to_path(doc);
}

void CMDConvertSelectiontoShape(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) do_selection_to_shape(doc);
}

void CMDToggleSelectionMarquee(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  // The new state is the opposite of the document's own flag, so each document keeps its marquee
  // shown or hidden independently. A document without an edit area is left as it is.
  if (doc && doc->GetEditArea()) do_set_marquee_state(doc, !doc->selection_marquee_flag);
}

void CMDWidenSelection(const CMDParams&) { frisket_widen_btn_proc(kWiden); }
void CMDContractSelection(const CMDParams&) { frisket_widen_btn_proc(kContract); }
void CMDBorderSelection(const CMDParams&) { frisket_widen_btn_proc(kBorder); }
void CMDSmoothSelection(const CMDParams&) { frisket_smoothen_btn_proc(); }
