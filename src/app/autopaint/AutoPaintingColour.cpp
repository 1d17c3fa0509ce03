/*
 * Turns one choice number into underpainting settings: low numbers pick a style without a scheme,
 * higher ones a scheme with the neutral style. The work goes through a shared table of function
 * pointers, each tested before it is called. The dispatcher and auto-painting's hook both lead to
 * the same function.
 */
#include "app/autopaint/AutoPaintingColour.h"

#include "app/core/FunctionDispatcherFunctions.h"
#include "autopaint/AutoPaintingHooks.h"
#include "palettes/UpdateTable.h"
#include "palettes/sliders/PaletteControls.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/windows/Frame.h"

namespace app {

namespace {

// Choices 1 to 14 name underpainting styles, the choices after them the colour schemes.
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
  // The underpainting's own pop-up counts from no colour matching (item 1) through the schemes.
  const short scheme = n > kLastStyleItem ? short(n - kLastStyleItem) : 0;
  // Item 1 is no colour matching, so choice 17 is scheme 3 and shows item 4.
  popup->value = short(scheme + 1);
  palettes::recheck_popup(popup, false);
  if (n <= kLastStyleItem) {
    // Choice 5 asks for preset 4. An empty answer falls back to style 0, as does choice 1, which
    // asks for no name.
    const std::string name = n > 1 && up.preset_name ? up.preset_name(short(n - 1)) : std::string();
    if (up.set_scheme_number) up.set_scheme_number(0);
    if (up.select_scheme) up.select_scheme(0);
    if (up.set_style) up.set_style(name.empty() ? 0 : short(n - 1), name, true);
  } else {
    if (up.set_style) up.set_style(0, std::string(), false);
    if (up.select_scheme) up.select_scheme(scheme);
    if (up.set_scheme_number) up.set_scheme_number(scheme);
  }
  if (popup->window) {
    const Rect& r = popup->item_rect;
    // The stored rectangle holds edges, while the call takes an origin and a size.
    platform::invalidateContent(*popup->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
  palettes::update_void_dispatcher(kCategoryAutoPaintingColor, true);
}

void bind_autopainting_colour_function(DispatcherFunctions& functions) {
  functions.bind("AutoPainting::SetAutoPaintingColor", &SetAutoPaintingColor);
}

void install_autopainting_colour() { autopainting_hooks().set_colour_choice = &SetAutoPaintingColor; }

}  // namespace app
