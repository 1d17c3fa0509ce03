// The legacy palette controls as the layer operations reach them: the slider and pop-up records
// they point at their values, and the dispatchers that push a value to every control of an
// update category. The palettes install the hooks at start-up; without them nothing is shown.
#pragma once

#include <string>

#include "raster/RasterTypes.h"

namespace platform {
class Dialog;
class Menu;
class Window;
}  // namespace platform

// A slider shows the 16.16 value its pointer names, within min..max. The picture model's stuffers
// point `value` at its variables; the rest belongs to the legacy slider of the palettes
// (palettes/sliders/LegacySlider.h), which makes, draws and tracks it.
struct slider {
  long* value = nullptr;
  long min = 0;
  long max = 65536;

  platform::Window* window = nullptr;  // drawn into; none: nothing is drawn
  Rect slide_rect{};                   // between the arrow boxes: positions 0 .. length
  bool palette_owned = false;          // the slider of a palette slider control
  Rect track_rect{};                   // the whole track, arrow boxes included
  Rect indicator_rect{};               // under the indicator: accepts a drag
  bool has_title = false;
  Rect title_rect{};         // the title's own place (above the track); empty: left of the track
  bool has_picture = false;  // the value bar is the picture `picture_id`
  short picture_id = 0;
  unsigned char title[32] = {};  // length-prefixed, at most 31 characters
  short position = 0;            // pixels from the slide's left edge
  short length = 0;              // the slide's width
  bool show_readout = false;
  long range = 65536;  // max - min
  long increment = 0;  // one step of the arrow boxes and arrow keys
  void (*change)() = nullptr;
  void (*report)(long value, unsigned char* text, bool flag) = nullptr;
  long last_shown = 0;    // the value the readout last showed
  void* owner = nullptr;  // handed to the text procedure
  // Draws the title or readout in place of the slider's own text drawing; with a null owner and
  // `draw` true it returns the text's width.
  short (*text_proc)(void* owner, Rect* area, bool draw, short h, short v, const unsigned char* text,
                     unsigned long colour) = nullptr;
  short readout_chars = 4;  // the readout's width in characters
  bool disabled = false;
  bool left_hilited = false;  // an arrow box shown pressed
  bool right_hilited = false;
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
  // A dialog's pop-up: the next of the dialog's chain, the dialog and its items (-1 none), and the
  // caller's variable that holds the selected item.
  popup_record* next = nullptr;
  platform::Dialog* dialog = nullptr;
  short item = -1;
  short title_item = -1;
  short* selection = nullptr;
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
  // Enables or disables every control of a category.
  void (*enable_disable_category)(bool enable, short category, bool redraw) = nullptr;
  // A slider title and a slider help tag (length-prefixed) for the sliders of a category.
  void (*set_slider_title)(short category, const unsigned char* title) = nullptr;
  void (*set_slider_help_tag)(short category, const unsigned char* text) = nullptr;
  // Sets the flag that holds back refreshing the palettes; answers its previous value.
  bool (*swap_stop_update)(bool value) = nullptr;
  // The pop-up record of the first pop-up of a category; null without one.
  popup_record* (*category_popup)(short category) = nullptr;
  // Controls made when first needed: whether a category's are all still to be made (asking for
  // its pop-up would make them), a call once they are made (before they take the category's
  // messages), and the last short value the category was sent meanwhile.
  bool (*category_waits)(short category) = nullptr;
  void (*when_category_made)(short category, void (*made)(short category)) = nullptr;
  bool (*category_kept_short)(short category, short& value) = nullptr;
  // The wet and the clone controls as groups.
  void (*enable_disable_wet_controls)(bool enable, bool redraw) = nullptr;
  void (*enable_disable_clone_controls)(bool enable, bool redraw) = nullptr;
  // The Info palette's rectangle read-out: a selection's or a layer's rectangle to show.
  void (*update_selection_rect_info)(Rect r, bool redraw) = nullptr;
  void (*update_floater_rect_info)(Rect r, bool redraw) = nullptr;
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
void palette_enable_category(bool enable, short category, bool redraw);
// `text` (UTF-8) cut to 255 bytes.
void palette_set_slider_title(short category, const std::string& text);
void palette_set_slider_help_tag(short category, const std::string& text);
// False, and nothing held back, without palettes.
bool palette_swap_stop_update(bool value);
// False without the hook; without it `made` is called at once.
bool palette_category_waits(short category);
void palette_when_category_made(short category, void (*made)(short category));
bool palette_category_kept_short(short category, short& value);
popup_record* palette_category_popup(short category);
void palette_enable_wet_controls(bool enable, bool redraw);
void palette_enable_clone_controls(bool enable, bool redraw);
void palette_update_selection_rect_info(Rect r, bool redraw);
void palette_update_floater_rect_info(Rect r, bool redraw);
