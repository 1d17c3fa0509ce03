/*
 * Runs the channel commands: New and Delete go straight to the mask functions, while Duplicate
 * first asks for a target in a modal dialog. The dialog's popup is filled from the mask list, so
 * the item number chosen there has to be turned back into a list index.
 */
#include "app/selection/ChannelCommands.h"

#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"
#include "resources/ResourceIds.h"
#include "selection/masks/MaskChannelCommands.h"
#include "selection/masks/MaskList.h"

namespace {

constexpr short kCopyMaskMenu = 183;
enum CopyItem { kOk = 1, kCancel = 2, kRows = 4, kNewChannelText = 5 };

}  // namespace

void do_copy_mask(platform::DialogHost& host) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !doc->selected_mask) return;
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, resources::kDlogCopyChannel);
  if (!d) return;
  // The first choice makes a new channel; a separator and the rows follow.
  platform::Menu menu(kCopyMaskMenu, "");
  menu.appendItem(d->itemText(kNewChannelText));
  stuff_mask_menu(&menu);
  d->setItemMenu(kRows, &menu, kCopyMaskMenu);
  d->setItemMaximum(kRows, menu.itemCount());
  d->setItemValue(kRows, 1);
  d->show();
  modal_menu_state(true);
  // A hit of 0 also ends the loop and then counts as a cancel, because only kOk gets past the test
  // further down.
  int hit = 0;
  do hit = d->modal(StandardModalFilter());
  while (hit != kOk && hit != kCancel && hit != 0);
  modal_menu_state(false);
  const int choice = d->itemValue(kRows);
  d->setItemMenu(kRows, nullptr, 0);
  d.reset();
  if (hit != kOk) return;
  // Item 1 is the new channel, item 2 the separator and item 3 the first row, so choice 3 asks for
  // index 1. Choice 2 does nothing.
  if (choice == 1) do_duplicate_mask(true, nullptr);
  else if (choice >= 3)
    if (mask_entry* to = get_indexed_mask(choice - 2, false)) do_duplicate_mask(false, to);
}

void CMDNewMask(const CMDParams&) { do_new_mask(); }
void CMDDuplicateMask(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) do_copy_mask(*host);
}
void CMDDeleteMask(const CMDParams&) { do_delete_mask(); }
