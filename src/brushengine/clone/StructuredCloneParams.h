// The image hose's parameters, built by the stroke driver from the host's nozzle state and handed
// through every stroke call.
#pragma once

#include <cstdint>

class picture;

struct StructuredCloneParams {
  int16_t cols = 0;  // items per row of the nozzle picture
  int16_t item_width = 0;
  int16_t item_height = 0;
  uint16_t rank_1_items = 0;
  uint16_t rank_2_items = 0;
  uint16_t rank_3_items = 0;
  uint16_t index_rank = 0;  // how many ranks index the items: 1, 2 or 3
  int16_t grid = 0;         // items snap to a grid of item-sized cells
  short* buffer_width = nullptr;
  uint32_t** buf = nullptr;  // three row buffers of buffer_width pixels
  uint32_t** buf_2 = nullptr;
  uint32_t** buf_3 = nullptr;
  short* last_rank1 = nullptr;  // the last item a sequential rank took
  short* last_rank2 = nullptr;
  short* last_rank3 = nullptr;
  picture* source = nullptr;  // the nozzle picture
};
