// The Window menu's show and hide commands for palettes and cards, the custom palettes' items,
// the eleven preset brushes and the brush tracker's Clear All.
#pragma once

#include "app/commands/CommandsTypes.h"
#include "app/windows/WindowsState.h"

// The Window-menu item of the first custom palette; the others follow, one per existing card.
inline short& first_cust_pal_menu_id = windows_state().first_custom_palette_item;

// Shows a hidden palette or hides a shown one (0 property bar, 126 colours, 127 mixer, 130
// general brush controls, 131 toolbox, 132 brush selector, 133 layers, 134 the preset brushes).
void toggle_palette(short palette);
// The card of a Window-menu card item (categories 126 to 168), through its palette or its card.
void toggle_card_category(short category);
// Window > Show Mixer: shows the mixer's card, in a palette of its own when it is in none, or
// hides it.
void toggle_mixer_palette();

// Whether the program has the palette or card of a Window-menu card item (categories 126 to
// 168): a main palette, or a standard card it can make. Only those items' commands are bound.
bool card_category_exists(short category);

void CMDToggleCustomPalette(const CMDParams& params);

void bind_palette_commands();
