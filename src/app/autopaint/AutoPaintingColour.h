// The Auto-Painting card's colour choice: it sets the underpainting's colour-scheme pop-up and,
// through the underpainting, either an underpainting preset named by that pop-up's item or one of
// the colour schemes. Command 828 (the card's colour pop-up) and applying a style both come here.
#pragma once

#include <string>

class DispatcherFunctions;
struct popup_record;

namespace app {

// What the colour choice asks of the underpainting: its colour-scheme pop-up (null before the
// Underpainting card built it), its colour scheme number, the scheme chosen and the style (0 the
// neutral style, else the preset called `name`; `refresh` puts the style's sliders up). The
// underpainting fills these in when it starts; every entry may be missing.
struct UnderpaintingColourLinks {
  popup_record* (*scheme_popup)() = nullptr;
  void (*set_scheme_number)(short scheme) = nullptr;
  void (*select_scheme)(short scheme) = nullptr;
  void (*set_style)(short index, const std::string& name, bool refresh) = nullptr;
};
UnderpaintingColourLinks& underpainting_colour_links();

// Item `n` of the colour-scheme pop-up: up to 14 the neutral style (1) or the preset named by the
// item (2 to 14) with no colour scheme; above 14 colour scheme n - 14 with the neutral style.
// Nothing for 0 or without the pop-up.
void SetAutoPaintingColor(short n);

// "AutoPainting::SetAutoPaintingColor" by the dispatcher's name (the card's pop-up reports its item
// less 1), and the auto-painting's own colour choice when a style is applied.
void bind_autopainting_colour_function(DispatcherFunctions& functions);
void install_autopainting_colour();

}  // namespace app
