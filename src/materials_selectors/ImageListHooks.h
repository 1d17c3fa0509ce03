// What the image portfolio's list needs of the image portfolio above it: a picked floater becomes
// the portfolio's current item, and a double-clicked one is placed into the current document.
#pragma once

#include <string>

#include "materials/portfolios/PortfolioFiles.h"

struct ImageListHooks {
  // The floater whose item record is at `pointer` was picked in the list.
  void (*pick)(attr_pointer pointer) = nullptr;
  // The floater `name` (its record at `pointer`) was double-clicked: it is placed centred in the
  // current document's view.
  void (*place)(attr_pointer pointer, const std::string& name) = nullptr;
};

ImageListHooks& image_list_hooks();
