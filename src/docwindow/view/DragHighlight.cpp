/*
 * Remembers which single edit area has the drag frame and paints that frame straight into the
 * window's pixels. Moving the highlight only invalidates the areas concerned; the frame appears
 * when the area's drawing calls draw_drag_highlight, and goes when the picture is drawn without
 * it.
 */
#include "docwindow/view/DragHighlight.h"

#include <algorithm>

#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

TsryEditArea*& highlighted() {
  static TsryEditArea* area = nullptr;
  return area;
}

}  // namespace

void show_drag_highlight(TsryEditArea* area) {
  TsryEditArea* const before = highlighted();
  // Repeated calls for the same area during a drag cause no redraw.
  if (before == area) return;
  highlighted() = area;
  if (before) before->Invalidate();
  if (area) area->Invalidate();
}

TsryEditArea* drag_highlighted_area() { return highlighted(); }

void forget_drag_highlight(TsryEditArea* area) {
  // Only the pointer is dropped, with no Invalidate, since the area is going away and must not be
  // reached through it later.
  if (highlighted() == area) highlighted() = nullptr;
}

void draw_drag_highlight(TsryEditArea& area) {
  if (highlighted() != &area || !area.GetWindow() || !area.GetCanvas()) return;
  platform::Window& window = *area.GetWindow();
  Rect const& port = area.GetCanvas()->content_rect;
  platform::Surface& surface = window.surface();
  platform::Point const o = platform::contentOrigin(window);
  int const left = std::max(0, port.left + o.x), right = std::min(surface.width(), port.right + o.x);
  int const top = std::max(0, port.top + o.y), bottom = std::min(surface.height(), port.bottom + o.y);
  // A frame needs more than 4 pixels each way, so that its two sides never meet: 5 leaves one
  // pixel of picture.
  if (right - left <= 2 * kDragHighlightWidth || bottom - top <= 2 * kDragHighlightWidth) return;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = surface.row(y);
    if (y < top + kDragHighlightWidth || y >= bottom - kDragHighlightWidth) {
      std::fill(row + left, row + right, kDragHighlightColour);
    } else {
      std::fill(row + left, row + left + kDragHighlightWidth, kDragHighlightColour);
      std::fill(row + right - kDragHighlightWidth, row + right, kDragHighlightColour);
    }
  }
  surface.markDirty();
}
