#include "app/windows/PaletteLayoutCommands.h"

#include "app/windows/PaletteRoom.h"
#include "palettes/layouts/PaletteLayouts.h"

void CMDSavePaletteLayout(const CMDParams&) { palettes::save_palette_layout(std::string()); }

void CMDRemovePaletteLayout(const CMDParams&) { palettes::remove_palette_layout(); }

void CMDCleanUpPalettes(const CMDParams& params) {
  // Items before the first saved layout (or a choice from outside the menu) are the standard one.
  const short layout = short(params.item - palettes::palette_layout_state.first_pal_layout_menu_id + 1);
  const short chosen = params.item > 0 && layout > 0 ? layout : 0;
  // The standard one is the first run's: it leaves the Toolbox in view as a first run does.
  if (palettes::choose_palette_layout(chosen) && chosen == 0) app::make_room_for_toolbox();
}
