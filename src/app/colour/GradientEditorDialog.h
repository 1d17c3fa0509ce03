#pragma once
// The Edit Gradient dialog (32) over the gradient editor's state: the bar with its points and
// transition markers drawn off screen with cairo, clicks and drags on it, the keys, the slope
// slider, the colour-mix pop-up and Straight. OK keeps the edited gradient; Cancel puts it back.

#include <memory>

#include "app/commands/CommandsTypes.h"

constexpr short kEditGradientDialog = 32;
constexpr short kColourMixMenu = 176;

namespace platform {
class Dialog;
class DialogHost;
}  // namespace platform

// Dialog 32 with its pop-up menu and user items, hidden, over the editor's state as it is.
std::unique_ptr<platform::Dialog> make_grad_editor_dialog(platform::DialogHost& host);
// Shows the controls of what is selected and draws the dialog.
void sync_grad_editor_dialog(platform::Dialog& dialog);
// Runs the dialog on the current gradient; false when it could not be shown.
bool edit_gradation();
// The colour picker's colour into the selected point, while the dialog is open.
void ramp_editor_update();

// "MenuGradientsPal|Edit_Gradient".
void CMDEditGradient(const CMDParams& params);
