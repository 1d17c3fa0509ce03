#pragma once
// The Edit Weave dialog (4) over a copy of the current weave: its four draft texts with their
// expanded lengths, the two copy buttons and the tie-up grid. OK checks the texts (a fault is
// shown and the dialog stays) and only then puts the copy in place; Cancel keeps nothing.

#include <memory>
#include <string>

#include "app/commands/CommandsTypes.h"
#include "materials/weaves/Weaving.h"

constexpr short kEditWeaveDialog = 4;

namespace platform {
class Dialog;
class DialogHost;
}  // namespace platform

// The dialog's items.
enum EditWeaveItem : int {
  kEditWeaveOK = 1,
  kEditWeaveCancel = 2,
  kEditWeaveThreading = 3,
  kEditWeaveTreadling = 5,
  kEditWeaveWarpColours = 7,
  kEditWeaveWeftColours = 9,
  kEditWeaveCopyThreading = 11,
  kEditWeaveCopyColours = 12,
  kEditWeaveTieup = 13,
};

// The expanded length of `text` as the dialog shows it beside the text: the number of symbols,
// or "!" when it does not read (nothing is shown).
std::string weave_text_length(const weaving& w, WeaveText which, const std::string& text);

// Dialog 4, hidden, over `edit`: its texts filled (a missing one shows its default) and the grid
// drawing `edit`'s tie-up.
std::unique_ptr<platform::Dialog> make_weave_editor_dialog(platform::DialogHost& host, weaving& edit);
// Runs the dialog on `w`: 1 when confirmed (then `w` holds the edits), 0 when cancelled or the
// dialog cannot be made (then `w` is as it was).
int get_warp_and_weft(weaving& w);
// The editor on the current weave; when confirmed the drawdown is built again, the card told and
// the draft recorded.
bool edit_weaving();

// "MenuWeavePal|Edit_Weave".
void CMDEditWeave(const CMDParams& params);
