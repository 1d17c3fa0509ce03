// What the selection portfolio's list needs of the selection library above it: a picked item
// becomes the library's current one, and a double-clicked one is placed into the document.
#pragma once

#include <cstdint>

struct SelectionListHooks {
  // Item `id` of the current library was picked in the list.
  void (*pick)(std::int16_t id) = nullptr;
  // Item `id` was double-clicked: it is placed into the current document where it was stored.
  void (*place)(std::int16_t id) = nullptr;
};

SelectionListHooks& selection_list_hooks();
