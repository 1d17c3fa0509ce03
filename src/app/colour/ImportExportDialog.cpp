/*
 * Edits the RGB and CMYK halves of a style through one set of controls that shows one half at a
 * time. PartOf copies each half out of the style, CIEDialogData moves values between the half on
 * show and the controls, and StorePart writes both back after OK. Radio and warning changes go
 * straight into the half on show, while pop-up changes wait in choices until SavePopupState turns
 * them into names. That save therefore has to run before the halves are switched and before they
 * are stored.
 */
#include "app/colour/ImportExportDialog.h"

#include <cstring>

#include "app/colour/ColourDialogKit.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/StyleIniFile.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

namespace {

constexpr int kOk = 1, kCancel = 2, kCMYKRadio = 4, kRGBRadio = 5, kWarning = 14;
// The radios of the actions 0, 1 and 2 (and above).
constexpr int kImportRadios[3] = {8, 11, 13};
// The index is the action, not the order of the items: item 15 stands for action 2.
constexpr int kExportRadios[3] = {17, 18, 15};
// Hidden texts: the caption of export action 0 for the RGB and for the CMYK half.
constexpr int kRGBExportCaption = 19, kCMYKExportCaption = 20;
constexpr short kStrings = 15501, kNoProfileEntry = 5;
// Cuts the menu text only. Choices are matched by position, so the full name is still what gets
// stored.
constexpr std::size_t kMenuTextLimit = 249;

// Each field of a half beside its RGB and CMYK field of the style.
using Name = char (StyleInfoRecStruct::*)[kStyleNameSize];
using PartName = char (CIEPart::*)[kStyleNameSize];
// One row ties a field of CIEPart to its two counterparts in the style. PartOf and StorePart both
// walk these rows, so a new name field needs a row here to be both read and written.
struct NameFields {
  PartName part;
  Name rgb, cmyk;
};
constexpr NameFields kNames[] = {
    {&CIEPart::DfltImportProf, &StyleInfoRecStruct::RGBDfltImportProf,
     &StyleInfoRecStruct::CMYKDfltImportProf},
    {&CIEPart::ConstImportProf, &StyleInfoRecStruct::RGBConstImportProf,
     &StyleInfoRecStruct::CMYKConstImportProf},
    {&CIEPart::ConstExportProf, &StyleInfoRecStruct::RGBConstExportProf,
     &StyleInfoRecStruct::CMYKConstExportProf},
};
// The same pairing for the numeric actions.
struct ActionFields {
  int32_t CIEPart::*part;
  int32_t StyleInfoRecStruct::*rgb;
  int32_t StyleInfoRecStruct::*cmyk;
};
constexpr ActionFields kActions[] = {
    {&CIEPart::ImportAction, &StyleInfoRecStruct::RGBImportAction, &StyleInfoRecStruct::CMYKImportAction},
    {&CIEPart::ExportAction, &StyleInfoRecStruct::RGBExportAction, &StyleInfoRecStruct::CMYKExportAction},
};
// Picks the style's warning field as a pointer to member, so one expression serves for reading and
// for writing.
constexpr bool StyleInfoRecStruct::*Warning(bool rgb) {
  return rgb ? &StyleInfoRecStruct::RGBImportShowWarning : &StyleInfoRecStruct::CMYKImportShowWarning;
}

// kPopups' order: which name of a half each pop-up chooses.
constexpr PartName kPopupNames[3] = {&CIEPart::DfltImportProf, &CIEPart::ConstImportProf,
                                     &CIEPart::ConstExportProf};

// Builds a half's menu from a copy of the resource, or from an empty menu when there is none. Old
// items are removed from the end until none is left.
std::unique_ptr<platform::Menu> ProfileMenu(short id, std::vector<std::string> const& names) {
  std::unique_ptr<platform::Menu> menu = MenuResourceCopy(id);
  if (!menu) menu = std::make_unique<platform::Menu>(id, "");
  while (menu->itemCount() > 0) menu->removeItem(menu->itemCount());
  // Has to come first: it makes names[0] item 2, the offset that LoadPopupState and SavePopupState
  // count on.
  menu->appendItem(EntryText(kStrings, kNoProfileEntry));
  for (std::string const& n : names) menu->appendItem(n.substr(0, kMenuTextLimit));
  return menu;
}

// The radio of an action: the first for anything below 1, the last for 2 and above.
int RadioOf(int const (&radios)[3], int32_t action) { return radios[action < 1 ? 0 : action == 1 ? 1 : 2]; }

// Sets all three radios, so exactly one is on whichever was on before.
void ShowRadios(platform::Dialog& d, int const (&radios)[3], int32_t action) {
  int const on = RadioOf(radios, action);
  for (int r : radios) d.setItemValue(r, r == on ? 1 : 0);
}

}  // namespace

// Copies whole fixed-size name fields rather than strings, so the result does not depend on where
// a name ends.
CIEPart PartOf(StyleInfoRecStruct const& style, bool rgb) {
  CIEPart part{};
  for (NameFields const& f : kNames) std::memcpy(part.*f.part, style.*(rgb ? f.rgb : f.cmyk), kStyleNameSize);
  for (ActionFields const& f : kActions) part.*f.part = style.*(rgb ? f.rgb : f.cmyk);
  part.ImportShowWarning = style.*Warning(rgb);
  return part;
}

// The reverse of PartOf: it writes one half's fields and leaves the other half and the rest of the
// style as they are.
void StorePart(StyleInfoRecStruct& style, bool rgb, CIEPart const& part) {
  for (NameFields const& f : kNames) std::memcpy(style.*(rgb ? f.rgb : f.cmyk), part.*f.part, kStyleNameSize);
  for (ActionFields const& f : kActions) style.*(rgb ? f.rgb : f.cmyk) = part.*f.part;
  style.*Warning(rgb) = part.ImportShowWarning;
}

// The menus are built from the members, because the list parameters have already been moved from.
// This relies on the name lists being declared before the menus in the class, as members are
// initialised in declaration order.
CIEDialogData::CIEDialogData(platform::Dialog& d, std::vector<std::string> rgb_list,
                             std::vector<std::string> cmyk_list, StyleInfoRecStruct const& style)
    : dialog(d),
      rgb_names(std::move(rgb_list)),
      cmyk_names(std::move(cmyk_list)),
      rgb(PartOf(style, true)),
      cmyk(PartOf(style, false)),
      rgb_menu(ProfileMenu(kRGBProfilesMenu, rgb_names)),
      cmyk_menu(ProfileMenu(kCMYKProfilesMenu, cmyk_names)) {
  // All three pop-ups start on the RGB menu, in step with rgb_shown starting true.
  for (int popup : kPopups) {
    dialog.setItemMenu(popup, rgb_menu.get(), kRGBProfilesMenu);
    dialog.setItemMaximum(popup, rgb_menu->itemCount());
  }
  dialog.setItemValue(kCMYKRadio, 0);
  dialog.setItemValue(kRGBRadio, 1);
  LoadPopupState();
  UpdateAllControls();
}

// The dialog holds plain pointers to menus owned here, so they are detached before the members are
// freed. The dialog must outlive this object.
CIEDialogData::~CIEDialogData() {
  for (int popup : kPopups) dialog.setItemMenu(popup, nullptr, 0);
}

void CIEDialogData::SetColourModel(bool show_rgb) {
  // Must run before rgb_shown changes, since ShownPart and ShownNames follow it; afterwards the
  // choices would be written into the wrong half. The controls are not refreshed here: the caller
  // follows with UpdateAllControls.
  SavePopupState();
  rgb_shown = show_rgb;
  for (int popup : kPopups) {
    dialog.setItemMenu(popup, ShownMenu(), rgb_shown ? kRGBProfilesMenu : kCMYKProfilesMenu);
    dialog.setItemMaximum(popup, ShownMenu()->itemCount());
  }
  LoadPopupState();
}

void CIEDialogData::LoadPopupState() {
  CIEPart const& part = ShownPart();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    int const index = find_string_index(part.*kPopupNames[i], ShownNames());
    // Index 0 becomes item 2, and a name that is not found (a negative index) becomes item 1, no
    // profile.
    choices[i] = int16_t(index < 0 ? 1 : index + 2);
  }
}

void CIEDialogData::SavePopupState() {
  CIEPart& part = ShownPart();
  std::vector<std::string> const& names = ShownNames();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    char* field = part.*kPopupNames[i];
    // Zeroing the whole field first leaves no tail of a longer old name, and makes the name empty
    // when the choice is item 1.
    std::memset(field, 0, kStyleNameSize);
    int const c = choices[i];
    // Choice 3 takes names[1]; the range test keeps a choice beyond the list from reading past its
    // end.
    if (c >= 2 && std::size_t(c - 2) < names.size())
      LocalStrncpy(field, kStyleNameSize, names[std::size_t(c - 2)].c_str());
  }
}

// A negative action only refreshes the radios. A stored action of 5 lights the last radio, item
// 13, and stays 5 until a radio is clicked.
void CIEDialogData::UpdateImportRB(int action) {
  if (action >= 0) ShownPart().ImportAction = action;
  ShowRadios(dialog, kImportRadios, ShownPart().ImportAction);
}

void CIEDialogData::UpdateExportRB(int action) {
  if (action >= 0) ShownPart().ExportAction = action;
  ShowRadios(dialog, kExportRadios, ShownPart().ExportAction);
}

void CIEDialogData::UpdateImportWarningCB(bool toggle) {
  if (toggle) ShownPart().ImportShowWarning = !ShownPart().ImportShowWarning;
  dialog.setItemValue(kWarning, ShownPart().ImportShowWarning ? 1 : 0);
}

// Shows the half's state without changing it: -1 and false are the refresh-only arguments. The
// pop-ups must already carry this half's menu, because choices are positions in it.
void CIEDialogData::UpdateAllControls() {
  UpdateImportRB(-1);
  UpdateExportRB(-1);
  UpdateImportWarningCB(false);
  // Export action 0 embeds the internal RGB profile in RGB documents, the separations printer's
  // in CMYK ones.
  dialog.setItemText(kExportRadios[0], dialog.itemText(rgb_shown ? kRGBExportCaption : kCMYKExportCaption));
  for (std::size_t i = 0; i < choices.size(); ++i) dialog.setItemValue(kPopups[i], choices[i]);
}

bool ImportExportDialog(platform::DialogHost& host, CCMStyleList* styles,
                        std::vector<std::string> const& rgb_names,
                        std::vector<std::string> const& cmyk_names) {
  // A missing list and a list without a current style end the same way, before anything is loaded.
  StyleInfoRecStruct* style = styles ? styles->GetCurrentStyle() : nullptr;
  if (!style) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kImportExportDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  // Declared after the dialog, so it is destroyed first and its destructor can still detach the
  // menus.
  CIEDialogData data(d, rgb_names, cmyk_names, *style);
  ModalMenus modal;
  d.show();
  platform::ModalFilter const filter = ImplicitKeyboardFilter();
  int item = 0;
  for (;;) {
    item = d.modal(filter);
    // An item of 0 or below ends the loop like Cancel, leaving the style untouched.
    if (item == kOk || item == kCancel || item <= 0) break;
    if (item == kCMYKRadio || item == kRGBRadio) {
      bool const to_rgb = item == kRGBRadio;
      if (data.rgb_shown != to_rgb) data.SetColourModel(to_rgb);
      // Set from rgb_shown even when the half did not change, so clicking the radio that is
      // already on leaves the pair consistent.
      d.setItemValue(kCMYKRadio, data.rgb_shown ? 0 : 1);
      d.setItemValue(kRGBRadio, data.rgb_shown ? 1 : 0);
      data.UpdateAllControls();
      continue;
    }
    for (std::size_t i = 0; i < 3; ++i) {
      // Only the position is noted here; it becomes a name when the halves are switched or the
      // dialog is confirmed.
      if (item == CIEDialogData::kPopups[i]) data.choices[i] = int16_t(d.itemValue(item));
      if (item == kImportRadios[i]) data.UpdateImportRB(int(i));
      if (item == kExportRadios[i]) data.UpdateExportRB(int(i));
    }
    if (item == kWarning) data.UpdateImportWarningCB(true);
  }
  if (item != kOk) return false;
  // The half on show may have pop-up choices not yet turned into names. The hidden half needs no
  // such step: SetColourModel saved it at the switch.
  data.SavePopupState();
  StorePart(*style, true, data.rgb);
  StorePart(*style, false, data.cmyk);
  return true;
}
