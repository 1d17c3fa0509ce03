// What the selection portfolio's list needs of the selection library above it: a picked item
// becomes the library's current one, and a double-clicked one, or one dragged out onto a
// document, is placed into the document.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

struct SelectionListHooks {
  // Item `id` of the current library was picked in the list.
  void (*pick)(std::int16_t id) = nullptr;
  // Item `id` was double-clicked: it is placed into the current document, moved with its view.
  void (*place)(std::int16_t id) = nullptr;
  // Item `id` is about to be dragged out of the list: the outline's height and width (window
  // pixels) and the item's left and top (16.16) it is placed by; false when it cannot be placed.
  bool (*tear_off_setup)(std::int16_t id, short* height, short* width, std::int32_t* origin) = nullptr;
  // Item `id` was let go at screen point `global` (v, h) outside the list's window.
  bool (*tear_off)(std::int16_t id, Point global, short height, short width,
                   std::int32_t const* origin) = nullptr;
};

SelectionListHooks& selection_list_hooks();
