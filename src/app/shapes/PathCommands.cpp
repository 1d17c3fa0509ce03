/*
 * Runs the path commands on the current document, canvas::main_buffer. Joining, making and
 * releasing compounds pass it straight to the shape engine, while averaging first checks that it
 * is legal and then asks for the coordinates in a modal dialog. The answer stays in the shared
 * average_state, which also preselects the button when the dialog next opens.
 */
#include "app/shapes/PathCommands.h"

#include <memory>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "shapes/pathedit/PathEdit.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kBoth = 3, kYOnly = 4, kXOnly = 5;

void show_choice(platform::Dialog& d, int chosen) {
  for (int item : {kBoth, kYOnly, kXOnly}) d.setItemValue(item, item == chosen ? 1 : 0);
}

}  // namespace

bool get_average() {
  platform::DialogHost* host = platform::DialogHost::current();
  if (!host) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(*host, kAveragePointsDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  average_settings const& a = average_state;
  // With neither coordinate set this falls to x only, so one button is on from the start.
  int chosen = a.x && a.y ? kBoth : a.y ? kYOnly : kXOnly;
  show_choice(d, chosen);
  d.show();
  modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    int const item = d.modal(StandardModalFilter());
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      // Item 3 sets both, 4 clears x and 5 clears y, so at least one stays set. Cancel leaves
      // average_state untouched.
      average_state.x = chosen != kYOnly;
      average_state.y = chosen != kXOnly;
      accepted = true;
      break;
    }
    if (item == kBoth || item == kYOnly || item == kXOnly) {
      chosen = item;
      show_choice(d, chosen);
    }
  }
  modal_menu_state(false);
  return accepted;
}

void CMDJoinEndpoints(const CMDParams&) { join_cpts(canvas::main_buffer); }

void CMDAveragePoints(const CMDParams&) {
  canvas* doc = canvas::main_buffer;
  if (!average_legal(doc) || !get_average()) return;
  average_cpts(doc);
}

void CMDMakeCompound(const CMDParams&) { make_compound(canvas::main_buffer); }
void CMDReleaseCompound(const CMDParams&) { release_compound(canvas::main_buffer); }
