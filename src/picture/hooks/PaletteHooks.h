// The legacy palette controls as the layer operations reach them: the slider and pop-up records
// they point at their values, and the dispatchers that push a value to every control of an
// update category. The palettes install the hooks at start-up; without them nothing is shown.
#pragma once

#include <string>

#include "raster/RasterTypes.h"

namespace platform {
class Menu;
class Window;
}  // namespace platform

// A slider shows the 16.16 value its pointer names, within min..max.
struct slider {
  long* value = nullptr;
  long min = 0;
  long max = 65536;
};

// A pop-up shows item `value` of its menu checked (items count from 1; 0 none), in its box
// (`item_rect`) of its window, its label in `title_rect`; an inactive one takes no choice.
struct popup_record {
  short value = 0;
  platform::Menu* menu = nullptr;
  platform::Window* window = nullptr;
  Rect item_rect{};
  Rect title_rect{};
  short menu_id = 0;
  unsigned char active = 1;
  unsigned char flags = 0;
};

struct PaletteHooks {
  // `flag` true redraws the controls at once; false only marks them for the next update.
  void (*update_void_dispatcher)(short category, bool flag) = nullptr;
  void (*update_bool_dispatcher)(short category, bool value, bool flag) = nullptr;
  void (*update_short_dispatcher)(short category, short value, bool flag) = nullptr;
  void (*update_fixed_dispatcher)(short category, long value, bool flag) = nullptr;
  // A text (length-prefixed, at most 255 bytes) for the controls of a category.
  void (*update_text_dispatcher)(short category, const unsigned char* text, bool flag) = nullptr;
  void (*recheck_popup)(popup_record* popup, bool flag) = nullptr;
  // Whether palette `index` is open; switching it to a state.
  bool (*palette_exists)(short index) = nullptr;
  void (*change_palette_state)(short index, short state, bool animate) = nullptr;
};

// The one record of the process.
PaletteHooks& palette_hooks();

// Senders that do nothing while their hook is not installed.
void palette_update_void(short category, bool flag);
void palette_update_bool(short category, bool value, bool flag);
void palette_update_short(short category, short value, bool flag);
void palette_update_fixed(short category, long value, bool flag);
// `text` (UTF-8) cut to 255 bytes.
void palette_update_text(short category, const std::string& text, bool flag);
void palette_recheck_popup(popup_record* popup, bool flag);
bool palette_exists(short index);
void palette_change_state(short index, short state, bool animate);
