/*
 * Frees the three buffers and clears their pointers and the width, leaving no stale pointer
 * behind.
 */
#include "materials/NozzleState.h"

#include <initializer_list>

#include "raster/MemoryHelpers.h"

NozzleState nozzle_state;

void release_nozzle_buffers(NozzleState& state) {
  for (uint32_t** b : {&state.buf, &state.buf_2, &state.buf_3}) {
    SMmfree(reinterpret_cast<char*>(*b));
    *b = nullptr;
  }
  state.buffer_width = 0;
}
