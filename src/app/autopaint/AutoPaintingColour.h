// The Auto-Painting card's colour choice: it sets the underpainting's colour-scheme pop-up and,
// through the underpainting, either one of its saved presets or one of the colour schemes. Command
// 828 (the card's colour pop-up) and applying a style both come here.
#pragma once

#include <string>

class DispatcherFunctions;
struct popup_record;

namespace app {

// What the colour choice asks of the underpainting: its colour-scheme pop-up (null before the
// Underpainting card built it), its colour scheme number, the scheme chosen, the style (0 the
// neutral style, else the preset called `name`; `refresh` puts the style's sliders up) and the name
// of its saved preset `k` (from 1, empty past the last). The underpainting fills these in when it
// starts; every entry may be missing.
struct UnderpaintingColourLinks {
  popup_record* (*scheme_popup)() = nullptr;
  void (*set_scheme_number)(short scheme) = nullptr;
  void (*select_scheme)(short scheme) = nullptr;
  void (*set_style)(short index, const std::string& name, bool refresh) = nullptr;
  std::string (*preset_name)(short k) = nullptr;
};
UnderpaintingColourLinks& underpainting_colour_links();

// Choice `n`: up to 14 the neutral style (1) or saved preset n - 1 (2 to 14, the neutral style when
// there is no such preset) with no colour scheme; above 14 colour scheme n - 14 with the neutral
// style. The underpainting's pop-up, which lists no colour matching and then the schemes, shows
// the scheme. Nothing for 0 or without the pop-up.
void SetAutoPaintingColor(short n);

// "AutoPainting::SetAutoPaintingColor" by the dispatcher's name (the card's pop-up reports its item
// less 1), and the auto-painting's own colour choice when a style is applied.
void bind_autopainting_colour_function(DispatcherFunctions& functions);
void install_autopainting_colour();

}  // namespace app
