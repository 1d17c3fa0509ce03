/*
 * Supplies the Select menu's commands and the updates that enable their items. The commands act on
 * canvas::main_buffer or pass the work to the selection functions.
 */
#include "app/SelectCommands.h"

#include "app/CommandsGeneric.h"
#include "app/UpdateCategories.h"
#include "picture/model/Canvas.h"
#include "platform/Menu.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"

namespace {

void enable_when(const CMDUpdateParams& params, bool enabled) {
  // With the flag clear, or the menu not found, the item keeps its state.
  if (!params.flag) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  if (enabled) menu->enableItem(params.item);
  else menu->disableItem(params.item);
}

}  // namespace

// The perform flag clear asks for the layers to be dropped first.
void CMDSelectAll(const CMDParams& params) { do_selection_all(!params.flag); }

// Without an open document there is nothing to deselect, and the command does nothing.
void CMDRemoveSelection(const CMDParams&) {
  if (canvas* doc = canvas::main_buffer) do_selection_none(doc);
}

void CMDInvertSelection(const CMDParams&) { invert_selection(true); }

void CMDToggleSelectionMarquee(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  // The marquee flag is flipped through do_set_marquee_state, and just for a document that has an
  // edit area.
  if (doc && doc->GetEditArea()) do_set_marquee_state(doc, !doc->selection_marquee_flag);
}

void CMDSelectionUpdate(const CMDUpdateParams& params) {
  CMDUpdateEnabledWhen(params, is_selection(canvas::main_buffer, nullptr));
}

void CMDToggleSelectionMarqueeUpdate(const CMDUpdateParams& params) {
  enable_when(params, canvas::main_buffer != nullptr);
}
