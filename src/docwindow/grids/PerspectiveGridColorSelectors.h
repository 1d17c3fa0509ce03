// The perspective grid's line colours as colour selectors: each shows the grid's vertical or
// horizontal colour and a pick from the colour set becomes that colour.
#pragma once

#include "palettes/controls/ColorSelectors.h"

class CGridVerticalColorSelector : public palettes::CColorSelector {
 public:
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};

class CGridHorizontalColorSelector : public palettes::CColorSelector {
 public:
  void OnSelectionChanged() override;

 protected:
  std::uint32_t Fetch() const override;
};

// Fills the buddy slots "Grid Vertical Color" and "Grid Horizontal Color".
void install_perspective_grid_color_selectors();
