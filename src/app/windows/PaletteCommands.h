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

// The Window items of whole palettes: PALETTE_TOGGLE(command, palette). A row is built only
// while the program has the palette (workspace::has_main_palette).
#define JOT_PALETTE_TOGGLES(PALETTE_TOGGLE)    \
  PALETTE_TOGGLE(CMDToggleControlsPalette, 0)  \
  PALETTE_TOGGLE(CMDToggleToolsPalette, 131)   \
  PALETTE_TOGGLE(CMDToggleBrushesPalette, 132) \
  PALETTE_TOGGLE(CMDToggleLayers, 133)         \
  PALETTE_TOGGLE(CMDToggleScrivelle, 134)
#define PALETTE_TOGGLE(handler, palette) void handler(const CMDParams& params);
JOT_PALETTE_TOGGLES(PALETTE_TOGGLE)
#undef PALETTE_TOGGLE
// The card items (CardToggles.def); a row is built only while card_category_exists(card).
#define CARD_TOGGLE(handler, update, card) void handler(const CMDParams& params);
#include "app/windows/CardToggles.def"
#undef CARD_TOGGLE
void CMDTogglePalettes(const CMDParams& params);

// The preset brushes: PRESET_BRUSH(command, brush).
#define JOT_PRESET_BRUSHES(PRESET_BRUSH)                      \
  PRESET_BRUSH(CMDSetBrush_Oil, kQuillardOil)                 \
  PRESET_BRUSH(CMDSetBrush_Acrylic, kQuillardAcrylic)         \
  PRESET_BRUSH(CMDSetBrush_Watercolor, kQuillardWatercolor)   \
  PRESET_BRUSH(CMDSetBrush_Pencil, kQuillardPencil)           \
  PRESET_BRUSH(CMDSetBrush_Chalk, kQuillardChalk)             \
  PRESET_BRUSH(CMDSetBrush_Pen, kQuillardPen)                 \
  PRESET_BRUSH(CMDSetBrush_Calligraphy, kQuillardCalligraphy) \
  PRESET_BRUSH(CMDSetBrush_Marker, kQuillardMarker)           \
  PRESET_BRUSH(CMDSetBrush_Airbrush, kQuillardAirbrush)       \
  PRESET_BRUSH(CMDSetBrush_Eraser, kQuillardEraser)           \
  PRESET_BRUSH(CMDSetBrush_Blender, kQuillardBlender)
#define PRESET_BRUSH(handler, brush) void handler(const CMDParams& params);
JOT_PRESET_BRUSHES(PRESET_BRUSH)
#undef PRESET_BRUSH

// The recent-brush strip's menu. Saving an item is the save-variant command on its brush (the
// command the row of CMDSaveVariant has at the time).
void CMDTrackerClearAll(const CMDParams& params);
void CMDTrackerClearSelected(const CMDParams& params);
void CMDTrackerListMode(const CMDParams& params);
void CMDTrackerThumbMode(const CMDParams& params);
void CMDTrackerStrokeMode(const CMDParams& params);
void CMDTrackerLockSelected(const CMDParams& params);
void CMDTrackerSaveVariant(const CMDParams& params);
