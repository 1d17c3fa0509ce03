// The selection engine's own state.
#pragma once

#include <cstddef>

struct SelectionState {
  // Where the point and bezier stores of selection paths come from; none: the system's. Tests put
  // a failing source here.
  void* (*frisket_memory)(std::size_t bytes) = nullptr;
  // Where the chunks of selection outline segments come from (aligned to kEdgeChunkBytes);
  // none: the system's.
  void* (*edge_memory)(std::size_t bytes) = nullptr;
};

extern SelectionState selection_state;
