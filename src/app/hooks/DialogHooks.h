#pragma once
// What the palettes' modal dialogs and line reader need of the shell: loading dialogs, their
// pop-up records, the modal event wait, the menus' modal state and the open-file dialog.

struct WindowObjectHooks;

namespace app {

void installDialogHooks(WindowObjectHooks& hooks);

}  // namespace app
