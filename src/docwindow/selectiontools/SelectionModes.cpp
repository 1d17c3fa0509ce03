/*
 * Keeps the shared selection mode in one variable and passes each change on to the palettes under
 * item 303.
 */
#include "docwindow/selectiontools/SelectionModes.h"

#include "palettes/UpdateTable.h"

namespace {

constexpr short kSelectionModeItem = 303;

short nSelectionMode = 2;

}  // namespace

short GetSelectionMode() { return nSelectionMode; }

void SetSelectionMode(short mode) {
  nSelectionMode = mode;
  palettes::update_short_dispatcher(kSelectionModeItem, mode, true);
}
