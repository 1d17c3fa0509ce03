/*
 * Holds the shared nozzle states and manages the three row buffers as a set: all allocated, or
 * none.
 */
#include "materials/patterns/NozzleState.h"

#include <initializer_list>

#include "raster/MemoryHelpers.h"

NozzleState nozzle_state;
NozzleLibraryState nozzle_library_state;

void release_nozzle_buffers(NozzleState& state) {
  for (uint32_t** b : {&state.buf, &state.buf_2, &state.buf_3}) {
    SMmfree(reinterpret_cast<char*>(*b));
    *b = nullptr;
  }
  state.buffer_width = 0;
}

bool allocate_nozzle_buffers(NozzleState& state) {
  release_nozzle_buffers(state);
  // Four bytes per pixel, one row of an item: width 30 gives 120 bytes per buffer.
  const long bytes = long(state.item_width) * 4;
  for (uint32_t** slot : {&state.buf, &state.buf_2, &state.buf_3}) {
    *slot = reinterpret_cast<uint32_t*>(SMmalloc(bytes));
    if (!*slot) {
      release_nozzle_buffers(state);
      return false;
    }
  }
  state.buffer_width = state.item_width;
  return true;
}
