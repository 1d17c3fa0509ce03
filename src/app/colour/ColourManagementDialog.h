// The colour-management settings dialog: the current style as a diagram of five profile pop-ups
// joined by nine arrows, and the style pop-up that switches between the saved styles. Changes to
// a named style's arrows and profiles go into the temporary style (the custom name) until saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "colour/CMStyleList.h"

namespace platform {
class DialogHost;
}

class CTessaryCMM;

inline constexpr short kColourManagementDialog = 15500;

// Profile menus by kind: 0 internal RGB, 1 input device, 2 display, 3 composite printer,
// 4 separations printer; their menus are 15500 + kind, the styles menu 15505.
constexpr int kProfileKinds = 5;

// The dialog's working state over a facade's current style.
struct KodakOPDlgState {
  explicit KodakOPDlgState(CTessaryCMM& cmm) : cmm(cmm) {}

  // The names a menu of that kind lists (internal RGB: the display names, then the input names).
  std::vector<std::string> const& Names(int kind) const;
  void CreateProfileStrings();
  void DestroyProfileStrings();
  // Current style -> arrows and choices (false without a current style).
  bool LoadStyle();
  // Arrows and choices -> current style.
  void SaveStyle();
  // Switches arrow `arrow` (0..8) with the diagram's rules; the arrows it switched in turn are
  // added to `changed`.
  void SetArrowState(int arrow, bool state, std::vector<int>* changed = nullptr);

  CTessaryCMM& cmm;
  std::vector<std::string> input, output, display, rgb;
  // Menu item of the style's name in Names(kind), 0 when it is in none.
  std::array<int16_t, kProfileKinds> choice{1, 1, 1, 1, 1};
  std::array<bool, kStyleArrowCount> arrows{};
};

// Runs the dialog on `cmm`'s styles; true when closed with OK (the dialog's settings then are
// the current style's). Style changes made while it runs stay even when it is cancelled.
bool ColourManagementDialog(platform::DialogHost& host, CTessaryCMM& cmm);
// On the program's facade and the current dialog host.
bool ColourManagementDialog();
