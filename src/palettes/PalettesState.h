// The palette toolkit's shared state: the palettes by number, the update categories, the
// keyboard focus and whether the user hid every palette.
#pragma once

#include <array>
#include <vector>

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
};

extern PalettesState palettes_state;

}  // namespace palettes
