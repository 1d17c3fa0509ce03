// The outline ghost drawn into the document window: the window's colour bytes are inverted under
// the ghost picture's dark pixels, so that drawing it twice at one place leaves the window as it
// was. Only the visible image area is touched, and only that rectangle is shown anew.
#include <algorithm>

#include "docwindow/brushghost/BrushGhost.h"
#include "docwindow/view/TsryEditArea.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

bool CMacBrushGhost::drawXOR(WinPoint p) {
  if (!hasDab || !area) return false;
  platform::Window* window = area->GetWindow();
  if (!window) return false;
  Rect image;
  clip_image_area(*area, &image);
  const int top = p.y - dab.height / 2, left = p.x - dab.width / 2;
  const platform::Point origin = platform::contentOrigin(*window);
  platform::Surface& surface = window->surface();
  const int y0 = std::max({top, int(image.top), -origin.y});
  const int x0 = std::max({left, int(image.left), -origin.x});
  const int y1 = std::min({top + dab.height, int(image.bottom), surface.height() - origin.y});
  const int x1 = std::min({left + dab.width, int(image.right), surface.width() - origin.x});
  if (y0 >= y1 || x0 >= x1) return false;
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* row = surface.row(y + origin.y) + origin.x;
    for (int x = x0; x < x1; ++x)
      if ((dab.at(x - left, y - top) & 0xFFu) < 128) row[x] ^= 0x00FFFFFFu;
  }
  surface.markDirty();
  area->Flush(Rect{short(y0), short(x0), short(y1), short(x1)});
  return true;
}
