/*
 * Pops menus up over a palette and passes the chosen item on, to the program's menu handler or to
 * the code that captures choices. The hooks may be unset: a missing test reads as false, a missing
 * handler runs nothing, and a missing backend gives 0, the same as no choice.
 */
#include "palettes/windows/PaletteMenus.h"

#include "palettes/PaletteRecords.h"
#include "palettes/PalettesState.h"
#include "palettes/WindowObjects.h"
#include "palettes/dialogs/FunctionKeys.h"
#include "platform/windows/Frame.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Window.h"

namespace palettes {

bool tearing_off_menu() {
  auto f = window_object_hooks().tearing_off_menu;
  return f && f();
}

bool customizing_keys() {
  auto f = window_object_hooks().customizing_keys;
  return f && f();
}

short pop_up_palette_menu(const palette* p, const platform::Menu& menu, short h, short v, short under,
                          double text_size) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !p || !p->window) return 0;
  const platform::Rect content = platform::contentRect(*p->window);
  return platform::popUpMenuSelect(*backend, menu, {content.x + h, content.y + v}, under,
                                   backend->events().lastPointer(), text_size);
}

void run_menu_choice(long menu_and_item, short modifiers, palette_obj* control) {
  palettes_state.closed_palette = nullptr;
  if (auto f = window_object_hooks().do_menu) f(menu_and_item, modifiers, control);
}

void hand_back_menu_choice(long menu_and_item) {
  if (auto f = window_object_hooks().set_tear_off_menu_result) f(menu_and_item);
  // The menu id sits in the high 16 bits and the item in the low ones: 327683 is 5 * 65536 + 3,
  // menu 5 and item 3.
  set_new_fkey_mitem(static_cast<short>(menu_and_item >> 16), static_cast<short>(menu_and_item & 0xFFFF));
}

}  // namespace palettes
