#include "app/hooks/AutoPaintingHooks.h"

#include "app/autopaint/AutoPaintingFiles.h"
#include "app/autopaint/AutoPaintingPalette.h"
#include "app/autopaint/UnderpaintingControls.h"
#include "autopaint/AutoPaintingHooks.h"
#include "palettes/UpdateTable.h"

namespace app {

bool startAutoPainting(AppContext&, std::string&) {
  install_auto_painting_file_hooks();
  install_auto_painting_palette();
  install_underpainting_controls();
  AutoPaintingHooks& hooks = autopainting_hooks();
  hooks.refresh_category = [](short category) { palettes::update_void_dispatcher(category, true); };
  hooks.push_bool = [](short category, bool value) {
    palettes::update_bool_dispatcher(category, value, false);
  };
  hooks.push_short = [](short category, short value) {
    palettes::update_short_dispatcher(category, value, true);
  };
  hooks.push_fixed = [](short category, std::int32_t value) {
    palettes::update_fixed_dispatcher(category, value, true);
  };
  return true;
}

}  // namespace app
