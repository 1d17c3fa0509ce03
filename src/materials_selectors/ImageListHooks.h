// What the image portfolio's list needs of the image portfolio above it: a picked floater becomes
// the portfolio's current item, and a double-clicked one, or one dragged out onto a document, is
// placed into the document.
#pragma once

#include <string>

#include "materials/portfolios/PortfolioFiles.h"
#include "raster/RasterTypes.h"

struct ImageListHooks {
  // The floater whose item record is at `pointer` was picked in the list.
  void (*pick)(attr_pointer pointer) = nullptr;
  // The floater `name` (its record at `pointer`) was double-clicked: it is placed centred in the
  // current document's view.
  void (*place)(attr_pointer pointer, const std::string& name) = nullptr;
  // The floater at `pointer` is about to be dragged out of the list: the outline's height and
  // width (window pixels, at the current view's scale); false when it cannot be placed.
  bool (*tear_off_setup)(attr_pointer pointer, short* height, short* width) = nullptr;
  // The floater was let go at screen point `global` (v, h) outside the list's window, its outline
  // `height` by `width`.
  bool (*tear_off)(attr_pointer pointer, const std::string& name, Point global, short height,
                   short width) = nullptr;
};

ImageListHooks& image_list_hooks();
