// The current nozzle: the picture of items the image hose paints from, how its items are laid out
// and indexed, the hose's row buffers and the counters of its sequential ranks. Loading a nozzle
// document fills it (NozzleLoad.h); the stroke driver hands it to the engine (strokes/NozzleParams.h).
#pragma once

#include <cstdint>
#include <string>

#include "materials/portfolios/PortfolioRecords.h"

class picture;

struct NozzleState {
  picture* nozzle = nullptr;  // none until a nozzle is loaded
  std::string file_name;      // of the nozzle document, as a recorded load names it
  int16_t cols = 0;           // items per row of the nozzle picture
  int16_t rows = 0;           // rows of items
  int16_t item_width = 0;
  int16_t item_height = 0;
  uint16_t rank_items[3] = {0, 0, 0};
  uint16_t index_rank = 1;  // how many ranks index the items
  bool grid = false;        // items snap to a grid of item-sized cells
  // The image hose's three row buffers, grown by the engine as items need them.
  short buffer_width = 0;
  uint32_t* buf = nullptr;
  uint32_t* buf_2 = nullptr;
  uint32_t* buf_3 = nullptr;
  // The last item each sequential rank took; a new nozzle starts them again.
  short last_rank[3] = {0, 0, 0};
};

extern NozzleState nozzle_state;

// 100 % as a 16.16 scale.
constexpr std::int32_t kNozzleUnitScale = 65536;

// The current library nozzle: the picture made from a nozzle library's item (it is then the
// image hose's picture), the item it came from, the scale it was made at and a copy of its layout,
// which the image hose gets back after another nozzle document was loaded for a while.
struct NozzleLibraryState {
  picture* current_nozzle_from_library = nullptr;
  std::string cur_nozzle_name;      // at most 63 bytes
  attr_pointer cur_nozzle_pointer;  // tile -1: looked up by name
  std::int32_t nozzle_scale = kNozzleUnitScale;
  std::int32_t checkout_scale = kNozzleUnitScale;  // of Check Out Nozzle, asked each time
  std::string nozzle_library_file_name;
  std::string app_nozzle_library_folder;
  std::string user_nozzle_library_folder;
  bool recovering_nozzle = false;
  NozzleState library_copy;  // the layout only: no picture, no buffers
};

extern NozzleLibraryState nozzle_library_state;

// Gives back the row buffers (the engine grows them again when it needs them).
void release_nozzle_buffers(NozzleState& state);
// The three row buffers of one item's width; false (none kept) when memory runs out.
bool allocate_nozzle_buffers(NozzleState& state);
