// The palette toolkit's shared state: the palettes by number, the update categories, the
// keyboard focus and whether the user hid every palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "palettes/ControlProcedures.h"
#include "raster/RasterTypes.h"

namespace palettes {

class palette_obj;
struct palette;
class score_card_object;
struct palette_state;

constexpr short kUpdateCategoryCount = 488;

// The last message of each kind an update category was sent while some card's controls were not
// made (see CardsOnDemand.h): its place in the order of all messages (0: none), its value, and the
// text of a text message, a slider title and a slider tool tip.
struct CategoryMessages {
  static constexpr std::size_t kKinds = 10;
  std::array<std::uint32_t, kKinds> order{};
  std::array<long, kKinds> value{};
  std::array<std::string, 3> text{};
};

struct PalettesState {
  std::vector<palette*> palette_table;          // CPaletteMgr
  std::vector<score_card_object*> score_cards;  // CScoreCardMgr
  // The objects listed under each category; a null slot is free. A list only grows.
  std::array<std::vector<palette_obj*>, kUpdateCategoryCount> update_table;
  bool stop_update = false;  // custom palettes are not refreshed while set
  // The standard cards' controls made on demand: the states of palette 4 still waiting, what the
  // update categories were sent meanwhile, and the objects joining categories as a state's
  // objects are made.
  bool card_controls_on_demand = false;
  std::vector<palette_state*> pending_controls;
  // The categories the waiting states may join, by category (worked out when first asked).
  std::vector<std::pair<short, palette_state*>> pending_joins;
  bool pending_joins_known = false;
  std::vector<CategoryMessages> category_messages;
  std::array<std::int16_t, kUpdateCategoryCount> category_message_slot{};  // 0: none, else index + 1
  std::uint32_t category_message_count = 0;
  std::vector<std::pair<short, palette_obj*>>* joining = nullptr;
  // Who waits for a category's controls to be made, to fill them before they take its messages.
  std::vector<std::pair<short, void (*)(short)>> category_made_calls;
  palette_obj* obj_with_focus = nullptr;
  short g_nKeyScript = 0;  // one keyboard script here, so it stays 0
  bool palettes_hidden = false;
  // Palette drawing: the colour of disabled text, the background pattern (a pic buffer, 8-bit
  // when the marker says so; none: objects draw over what the buffer holds), its vertical shift
  // for palettes that scroll it, and the clip a drawing pass works within.
  std::uint32_t text_disabled_color = 0x777777;
  char** palette_background = nullptr;
  bool palette_background_8bit = false;
  short gPalettePatternShift = 0;
  std::optional<Rect> port_clip;
  // The palette a menu command has just disposed of: cleared before a palette runs a menu
  // command, so that it can tell afterwards whether it still has a window to redraw.
  palette* closed_palette = nullptr;
  ControlProcTable control_procedures{};  // the named control procedures, by slot
  // Object pictures: the id the next picture written without one of its own takes.
  short T3PC_id = 128;
  // The interface pictures every palette shares (pic buffers, owned; null until read): the
  // background's two colours, the drawer bottom, the standard button's parts and their sizes.
  std::uint32_t background_color_1 = 0, background_color_2 = 0;
  char** drawer_bottom = nullptr;
  bool drawer_bottom_8bit = false;
  std::uint32_t drawer_bottom_color_1 = 0, drawer_bottom_color_2 = 0;
  char** std_button_left = nullptr;
  char** std_button_right = nullptr;
  char** std_button_middle = nullptr;
  char** std_narrow_slider = nullptr;
  char** std_button_shadow_left = nullptr;
  char** std_button_shadow_right = nullptr;
  char** std_button_shadow_middle = nullptr;
  short std_button_height = 0, std_button_width_left = 0, std_button_width_right = 0;
  short std_narrow_slider_height = 0, std_narrow_slider_width = 0;
  short std_button_shadow_width_left = 0, std_button_shadow_width_right = 0;
};

extern PalettesState palettes_state;

}  // namespace palettes
