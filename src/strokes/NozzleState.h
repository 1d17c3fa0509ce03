// The current nozzle as the stroke driver knows it: the picture of items, how they are laid out
// and indexed, the image hose's row buffers and the counters of its sequential ranks. Loading a
// nozzle from a file fills it; the driver hands it to the engine as StructuredCloneParams.
#pragma once

#include <cstdint>

#include "brushengine/clone/StructuredCloneParams.h"

class picture;

struct NozzleState {
  picture* nozzle = nullptr;  // none until a nozzle is loaded
  int16_t cols = 0;           // items per row of the nozzle picture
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

// The engine's view of the nozzle: its layout and pointers to the state's buffers and counters,
// so that what the engine grows or steps stays with the state.
StructuredCloneParams structured_clone_params(NozzleState& state);

// Gives back the row buffers (the engine grows them again when it needs them).
void release_nozzle_buffers(NozzleState& state);
