// Where a selection moved by the adjuster can be let go to be stored in the selection library,
// and layers dragged by the layer adjuster to be stored in the image portfolio: the portfolio's
// drop rectangle, highlighted while the pointer is over it.
#pragma once

#include "base/Geometry.h"
#include "raster/RasterTypes.h"

class canvas;
namespace platform {
class Window;
}

struct PortfolioDrop {
  platform::Window* window = nullptr;  // null: no portfolio on screen, nothing is dropped
  Rect rect{0, 0, 0, 0};               // content coordinates of `window`
  bool highlighted = false;
};

// The selection portfolio's drop rectangle as it is now.
PortfolioDrop find_portfolio_drop();
// The image portfolio's.
PortfolioDrop find_image_portfolio_drop();
// Whether the screen point lies over the content of the portfolio's window, in its rectangle.
bool over_portfolio_drop(PortfolioDrop const& drop, platform::Point screen);
// Draws the highlight (a 2 x 2 grey frame around the rectangle) or takes it away again.
void xor_sl_rect(PortfolioDrop& drop);
// The image portfolio's highlight, drawn the same way.
void xor_pf_rect(PortfolioDrop& drop);
// Stores the selected paths of `doc` as a library item the user names; false when nothing was
// stored.
bool store_dropped_selection(canvas* doc);
