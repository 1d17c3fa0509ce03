// Where the selection engine takes its large working blocks: the search's marks and the
// inversion's row. The system's allocator, unless a test puts a source that runs out here.
#pragma once

#include <cstddef>

struct SelectionMemory {
  void* (*source)(std::size_t bytes) = nullptr;
};
SelectionMemory& selection_memory();

// `bytes` zeroed, or null when memory runs out; freed with give_selection_memory.
void* take_selection_memory(std::size_t bytes);
void give_selection_memory(void* block);
