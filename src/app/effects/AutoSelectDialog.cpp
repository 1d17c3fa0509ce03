// Dialog 118 of Auto Select and New From: the source pop-up (the clone sources only with a clone
// source) and the "inverted" box.
#include <memory>
#include <string>

#include "app/effects/EffectDialogKit.h"
#include "app/effects/EffectDialogs.h"
#include "effects/core/EffectsHooks.h"
#include "effects/masks/AutoSelect.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

namespace {

constexpr short kMaskTitles = 400, kTitleAutoMask = 62, kTitleAutoSelect = 63;
constexpr short kSourceMenu = 99;  // its texts are entries 1 to 6 of string list 99
constexpr int kOk = 1, kCancel = 2, kSelectNote = 3, kSourceItem = 4, kInvertedItem = 5;

// An unset hook counts as having no clone source.
bool HasCloneSource() { return effects_hooks().has_clone_source && effects_hooks().has_clone_source(); }
// Either a rendered selection or a mask selection will do; with no clone source the answer is
// false.
bool CloneSourceHasSelection() {
  picture* source = clone_source;
  return source && (source->selection_rendered || source->mask_selection);
}

}  // namespace

// Changes gf_using and gf_inverted as the user clicks and puts both back unless OK was pressed.
// `selection` picks the title and decides whether the note, item 3, is shown.
bool get_generate_settings(bool selection) {
  EffectDialogKit& host = effect_dialog_kit();
  if (!host.load_dialog || !host.modal_dialog) return false;
  std::unique_ptr<platform::Dialog> dialog(host.load_dialog(kAutoSelectDialog));
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  const short enteredUsing = gf_using;
  const bool enteredInverted = gf_inverted;
  if (host.string) {
    const std::string title = host.string(kMaskTitles, selection ? kTitleAutoSelect : kTitleAutoMask);
    // An empty title leaves the dialog's own in place.
    if (!title.empty()) d.setTitle(title);
  }
  d.setItemHidden(kSelectNote, !selection);
  platform::Menu menu(kSourceMenu, "");
  // Without the string hook the entries show their numbers, so item numbers and source values
  // still agree.
  for (short i = 1; i <= kSourceCurrentColour; ++i)
    menu.appendItem(host.string ? host.string(kSourceMenu, i) : std::to_string(i));
  // Without a clone source all three clone entries are disabled; with one that has no selection,
  // only the clone selection entry is.
  const bool clone = HasCloneSource();
  for (short s : {kSourceCloneColour, kSourceCloneSelection, kSourceCloneLuminance})
    if (!clone || (s == kSourceCloneSelection && !CloneSourceHasSelection())) menu.disableItem(s);
  d.setItemMenu(kSourceItem, &menu, kSourceMenu);
  d.setItemMaximum(kSourceItem, kSourceCurrentColour);
  d.setItemValue(kSourceItem, gf_using);
  d.setItemValue(kInvertedItem, gf_inverted ? 1 : 0);
  d.show();
  if (host.modal_menu_state) host.modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    const int item = host.modal_dialog(&d);
    if (item == 0 || item == kCancel) break;
    if (item == kOk) {
      accepted = true;
      break;
    }
    if (item == kSourceItem) {
      const int chosen = d.itemValue(kSourceItem);
      // A choice out of range or disabled is refused, and the pop-up is set back to the source
      // still in force.
      if (chosen >= kSourcePaper && chosen <= kSourceCurrentColour && menu.isItemEnabled(short(chosen)))
        gf_using = short(chosen);
      else d.setItemValue(kSourceItem, gf_using);
    } else if (item == kInvertedItem) {
      gf_inverted = !gf_inverted;
      d.setItemValue(kInvertedItem, gf_inverted ? 1 : 0);
    }
  }
  if (host.modal_menu_state) host.modal_menu_state(false);
  // The menu is a local declared after the dialog, so it is destroyed first; detaching it here
  // keeps the dialog from holding a pointer to a dead menu.
  d.setItemMenu(kSourceItem, nullptr, 0);
  if (!accepted) {
    gf_using = enteredUsing;
    gf_inverted = enteredInverted;
  }
  return accepted;
}
