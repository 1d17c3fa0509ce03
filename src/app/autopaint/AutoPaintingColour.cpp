#include "app/autopaint/AutoPaintingColour.h"

#include "app/core/FunctionDispatcherFunctions.h"
#include "autopaint/AutoPaintingHooks.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/PaletteControls.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Frame.h"

namespace app {

namespace {

// Items 1 to 14 of the colour-scheme pop-up name underpainting styles, the items after them the
// colour schemes.
constexpr short kLastStyleItem = 14;

}  // namespace

UnderpaintingColourLinks& underpainting_colour_links() {
  static UnderpaintingColourLinks links;
  return links;
}

void SetAutoPaintingColor(short n) {
  const UnderpaintingColourLinks& up = underpainting_colour_links();
  popup_record* popup = up.scheme_popup ? up.scheme_popup() : nullptr;
  if (!popup || n <= 0) return;
  popup->value = n;
  palettes::recheck_popup(popup, false);
  const platform::MenuItem* item = popup->menu ? popup->menu->item(n) : nullptr;
  const std::string text = item ? item->text : std::string();
  if (n <= kLastStyleItem) {
    if (up.set_scheme_number) up.set_scheme_number(0);
    if (up.select_scheme) up.select_scheme(0);
    if (up.set_style) up.set_style(short(n - 1), text, true);
  } else {
    if (up.set_style) up.set_style(0, text, false);
    if (up.select_scheme) up.select_scheme(short(n - kLastStyleItem));
    if (up.set_scheme_number) up.set_scheme_number(short(n - kLastStyleItem));
  }
  if (popup->window) {
    const Rect& r = popup->item_rect;
    platform::invalidateContent(*popup->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  palettes::update_void_dispatcher(kCategoryAutoPaintingColor, true);
}

void bind_autopainting_colour_function(DispatcherFunctions& functions) {
  functions.bind("AutoPainting::SetAutoPaintingColor", &SetAutoPaintingColor);
}

void install_autopainting_colour() { autopainting_hooks().set_colour_choice = &SetAutoPaintingColor; }

}  // namespace app
