// The palette toolkit's shared state: the palettes by number, the update categories, the
// keyboard focus and whether the user hid every palette.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "palettes/ControlProcedures.h"
#include "raster/RasterTypes.h"

namespace palettes {

class palette_obj;
struct palette;
class score_card_object;

constexpr short kUpdateCategoryCount = 488;

struct PalettesState {
  std::vector<palette*> palette_table;          // CPaletteMgr
  std::vector<score_card_object*> score_cards;  // CScoreCardMgr
  // The objects listed under each category; a null slot is free. A list only grows.
  std::array<std::vector<palette_obj*>, kUpdateCategoryCount> update_table;
  bool stop_update = false;  // custom palettes are not refreshed while set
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
};

extern PalettesState palettes_state;

}  // namespace palettes
