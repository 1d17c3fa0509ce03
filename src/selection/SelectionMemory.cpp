/*
 * Hands out zeroed blocks from calloc or from the replaceable source; since both kinds end in
 * free, a source must return malloc-compatible memory.
 */
#include "selection/SelectionMemory.h"

#include <cstdlib>
#include <cstring>

SelectionMemory& selection_memory() {
  static SelectionMemory memory;
  return memory;
}

void* take_selection_memory(std::size_t bytes) {
  auto const source = selection_memory().source;
  if (!source) return std::calloc(bytes, 1);
  void* block = source(bytes);
  if (block) std::memset(block, 0, bytes);
  return block;
}

void give_selection_memory(void* block) { std::free(block); }
