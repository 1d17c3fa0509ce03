// What the palette layouts, the score-card menus and the tool tips need of the program above the
// palettes: the settings file, the preference bits they keep, alerts and the string table.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Menu;
}

struct PaletteLayoutHooks {
  // The reference number of the settings resource file; -1 when none is open.
  std::int16_t (*settings_file)() = nullptr;
  // Whether this run may write the settings file.
  bool (*settings_writable)() = nullptr;
  // The colour form bits (0x60) of the preferences, and setting them.
  std::uint8_t (*colour_form)() = nullptr;
  void (*set_colour_form)(std::uint8_t bits) = nullptr;
  // Whether tool tips are switched on in the preferences.
  bool (*tool_tips_on)() = nullptr;
  // Tells the user a problem once (a note alert, or the alert log in unattended runs).
  void (*tell_user)(const std::string& text) = nullptr;
  // Numbered alerts of the layout commands (217 answers the item pressed); `text` fills in.
  short (*layout_alert)(short alert, const std::string& text) = nullptr;
  // String `index` of string list `list`; empty when missing.
  std::string (*list_string)(short list, short index) = nullptr;
  // The string table's text of a section and key (a missing one reads "~key~").
  std::string (*table_string)(const char* section, const char* key) = nullptr;
  // The display form of a text (its placeholders replaced).
  std::string (*display_string)(const std::string& text) = nullptr;
  // The menu of an id, for cards that offer one; null when there is none.
  platform::Menu* (*menu_for_id)(short id) = nullptr;
  // The menu that lists the custom palettes, with the item number of the first of them in
  // `first_item`; null when there is none.
  platform::Menu* (*custom_palettes_menu)(short& first_item) = nullptr;
  // The Toolbox's own height when it is at least 1.
  short (*toolbox_default_height)() = nullptr;
  // The height of the menu bar at the screen's top.
  short (*menu_bar_height)() = nullptr;
  // The palette layouts menu, and asking the user for a name (dialog 519) and for a layout to
  // remove (dialog 518): false when cancelled.
  platform::Menu* (*layout_menu)() = nullptr;
  // Gives a layout item of that menu the command of its standard item, so that choosing it
  // reaches choose_palette_layout.
  void (*tag_layout_item)(platform::Menu& menu, short item) = nullptr;
  bool (*ask_layout_name)(std::string& name, short mode) = nullptr;
  bool (*choose_layout_to_remove)(std::string& name) = nullptr;
};

PaletteLayoutHooks& palette_layout_hooks();
