#include "app/hooks/WindowHooks.h"

#include "app/CommandsTable.h"
#include "app/MainDispatcher.h"
#include "app/MainLoop.h"
#include "app/dialogs/Cursor.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/EditKey.h"
#include "docwindow/EditPointer.h"
#include "palettes/WindowObjects.h"

namespace app {
namespace {

void ShowCursor(short id) { CCursor::set_cursor(id); }

bool CommandEnabled(const char* key) { return is_command_enabled(key); }

bool InMoveableModal() { return in_moveable_modal; }

bool RunCommand(const char* key) { return execute_command(key, CMDParams(0, 0, true)) == CommandStatus::ran; }

}  // namespace

void installWindowObjectHooks(AppContext& context) {
  WindowObjectHooks& h = window_object_hooks();
  h.backend = context.backend.get();
  h.set_cursor = ShowCursor;
  h.edit_null_active = edit_null_active;
  h.fill_edit_slots = fill_document_window_slots;
  h.is_command_enabled = CommandEnabled;
  h.in_moveable_modal = InMoveableModal;
  edit_key_hooks().execute_command = RunCommand;
}

void releaseWindowObjectHooks(AppContext& context) {
  WindowObjectHooks& h = window_object_hooks();
  if (h.backend == context.backend.get()) h.backend = nullptr;
}

bool startWindowObjects(AppContext& context, std::string&) {
  connectWindowObjects(context);
  return true;
}

bool startSelectorWindow(AppContext& context, std::string&) {
  makeSelectorWindow(context);
  return true;
}

}  // namespace app
