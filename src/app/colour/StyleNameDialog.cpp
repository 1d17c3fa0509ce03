/*
 * Runs a modal name prompt and turns the typed text into a storable name, first dropping control
 * bytes and then cutting to length.
 */
#include "app/colour/StyleNameDialog.h"

#include <algorithm>
#include <memory>

#include "app/colour/ColourDialogKit.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "colour/CMStyleList.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kNameField = 4;

// What a style's name field can hold: control characters out, cut at a character boundary.
std::string StorableName(std::string const& typed) {
  std::string name;
  for (char c : typed)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) name += c;
  // If the first byte cut off is a UTF-8 continuation byte, the cut moves back to that character's
  // lead byte and drops it whole: with a limit of 255 and a three-byte character at 254 to 256,
  // the name ends at 254.
  std::size_t end = std::min(name.size(), kStyleNameSize - 1);
  if (end < name.size())
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  name.resize(end);
  return name;
}

}  // namespace

bool StyleNameDialog(platform::DialogHost& host, std::string& name) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kStyleNameDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  d.setItemText(kNameField, "");
  d.setFocus(kNameField);
  ModalMenus modal;
  d.show();
  platform::ModalFilter const filter = ImplicitKeyboardFilter();
  int item = 0;
  do item = d.modal(filter);
  while (item != kOk && item != kCancel && item > 0);
  // An item of zero or less ends the loop too and counts as cancelled.
  name = item == kOk ? StorableName(d.itemText(kNameField)) : std::string();
  return true;
}
