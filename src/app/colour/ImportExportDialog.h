// The import and export settings of the current colour-management style: for RGB and for CMYK
// documents, how they are converted when read (their embedded profile or a default, a constant
// profile, or not at all, with a warning when asked) and which profile they carry when written.
// The dialog edits copies of both halves and writes them back only when confirmed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "colour/CMStyleList.h"

namespace platform {
class Dialog;
class DialogHost;
class Menu;
}  // namespace platform

inline constexpr short kImportExportDialog = 15501;
// The profile menus of the RGB and of the CMYK half: item 1 is no profile, item n + 2 name n.
inline constexpr short kRGBProfilesMenu = 15570, kCMYKProfilesMenu = 15571;

// One half of a style's import and export settings, in the style's order of those fields.
struct CIEPart {
  char DfltImportProf[kStyleNameSize];
  char ConstImportProf[kStyleNameSize];
  int32_t ImportAction;  // 0 embedded profile, else the default; 1 the constant profile; 2 none
  bool ImportShowWarning;
  char ConstExportProf[kStyleNameSize];
  int32_t ExportAction;  // 0 the internal RGB or separations printer profile; 1 the constant; 2 none
};

CIEPart PartOf(StyleInfoRecStruct const& style, bool rgb);
void StorePart(StyleInfoRecStruct& style, bool rgb, CIEPart const& part);

// The dialog's working state over its dialog.
struct CIEDialogData {
  // The pop-ups of the default import, the constant import and the constant export profile.
  static constexpr int kPopups[3] = {10, 12, 6};

  CIEDialogData(platform::Dialog& dialog, std::vector<std::string> rgb_names,
                std::vector<std::string> cmyk_names, StyleInfoRecStruct const& style);
  ~CIEDialogData();

  std::vector<std::string> const& ShownNames() const { return rgb_shown ? rgb_names : cmyk_names; }
  CIEPart& ShownPart() { return rgb_shown ? rgb : cmyk; }
  platform::Menu* ShownMenu() const { return rgb_shown ? rgb_menu.get() : cmyk_menu.get(); }

  // Stores the pop-ups' choices into the half on show, then shows the other half's settings
  // (its menu in the three pop-ups).
  void SetColourModel(bool rgb);
  // Names of the half on show -> choices, and back (item 1, or none, gives an empty name).
  void LoadPopupState();
  void SavePopupState();
  // With an action of 0 or more, the half's action becomes it; then the radios show it.
  void UpdateImportRB(int action);
  void UpdateExportRB(int action);
  void UpdateImportWarningCB(bool toggle);
  void UpdateAllControls();

  platform::Dialog& dialog;
  std::vector<std::string> rgb_names, cmyk_names;
  CIEPart rgb, cmyk;
  bool rgb_shown = true;
  std::array<int16_t, 3> choices{1, 1, 1};
  std::unique_ptr<platform::Menu> rgb_menu, cmyk_menu;
};

// Runs the dialog on the list's current style, offering `rgb_names` for RGB profiles and
// `cmyk_names` for CMYK ones; true when confirmed (the style then holds the edited settings).
// False without a current style or when the dialog cannot be loaded.
bool ImportExportDialog(platform::DialogHost& host, CCMStyleList* styles,
                        std::vector<std::string> const& rgb_names,
                        std::vector<std::string> const& cmyk_names);
