/*
 * Fills the dialog part of a WindowObjectHooks record supplied by the caller. Most entries are the
 * shell's functions as they are; the event wait and the open-file dialog go through adapters that
 * find a backend and build a type list.
 */
#include "app/hooks/DialogHooks.h"

#include "app/commands/CommandsMenuState.h"
#include "app/core/DialogPopups.h"
#include "app/core/FileDialogs.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/ShellDialogs.h"
#include "palettes/WindowObjects.h"
#include "palettes/dialogs/LineReader.h"
#include "platform/dialogs/DialogHost.h"

namespace app {
namespace {

bool ModalEvent(platform::EventMask mask, platform::Event* event, std::uint64_t sleep_ticks) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend && platform::DialogHost::current()) backend = &platform::DialogHost::current()->backend();
  // With neither a hooked backend nor a current dialog host, the event is reset so that the caller
  // does not read stale contents.
  if (!backend) {
    *event = platform::Event{};
    return false;
  }
  return GetModalEvent(*backend, mask, event, sleep_ticks);
}

// Files of `type` alone when `exact_type` (type 0: every file), else text files and those of `type`.
bool OpenFile(const std::string& prompt, std::uint32_t type, bool exact_type, SFDirectory* folder,
              std::string* path) {
  std::uint32_t types[2] = {palettes::kTextFileType, type};
  // Type 0 or the text type adds nothing to the list, so only its first entry counts; another type
  // makes it two.
  int count = type && type != palettes::kTextFileType ? 2 : 1;
  if (exact_type) {
    types[0] = type;
    count = type ? 1 : 0;
  }
  std::uint32_t chosen_type = 0;
  // An empty list is passed as null with count 0; the chosen file's type is dropped.
  return POpenFileDialog(path, chosen_type, prompt, count, count ? types : nullptr, folder);
}

}  // namespace

void installDialogHooks(WindowObjectHooks& h) {
  h.get_carbon_dialog = GetCarbonDialog;
  h.get_center_dialog_no_show = GetCenterDialogNoShow;
  h.popup_initialize = dialog_popup::popup_initialize;
  h.popup_install = dialog_popup::popup_install;
  h.popup_draw = dialog_popup::popup_dialog_update;
  h.popup_terminate = dialog_popup::popup_terminate;
  h.get_modal_event = ModalEvent;
  h.modal_menu_state = modal_menu_state;
  h.frame_titled_box = frame_the_titled_box;
  h.open_file_dialog = OpenFile;
}

}  // namespace app
