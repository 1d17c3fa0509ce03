/*
 * Turns a floater's record into the size of a drag outline, and a drop point into a placement in
 * the document under it. Both entry points read the record through floater_record, so a pointer
 * that does not lead to a floater's item is refused before the document is touched. The size comes
 * from the current view's zoom, and the drop takes that size back from its caller to find the
 * top-left corner.
 */
#include "app/selection/ImagePortfolioTearOff.h"

#include "app/selection/ImagePortfolio.h"
#include "docwindow/Documents.h"
#include "docwindow/view/DocPoints.h"
#include "docwindow/view/TsryEditArea.h"
#include "materials/portfolios/PortfolioRecords.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

// Zoom is 16.16 fixed point and the result is rounded: 101 pixels at 0x8000 (one half) give
// (3309568 + 32768) >> 16 = 51. The product is 64-bit so that it cannot overflow before the shift.
short scaled(std::int32_t pixels, std::int32_t zoom) {
  return short((std::int64_t(pixels) * zoom + 0x8000) >> 16);
}

// The floater's record at `pointer`; false when the record there is not one.
bool floater_record(attr_pointer pointer, item_attr_record& item) {
  std::uint32_t type = 0;
  port_handle body = read_attr(GetImagePortfolioPort(), pointer, type);
  if (!body || type != kAttrItem || body->size() < std::size_t(kItemRecordFixed)) return false;
  item = item_record_of(*body);
  return true;
}

}  // namespace

bool image_tear_off_setup(attr_pointer pointer, short* height, short* width) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  item_attr_record item{};
  if (!doc || !floater_record(pointer, item)) return false;
  *height = scaled(item.height, doc->zoom);
  *width = scaled(item.width, doc->zoom);
  return true;
}

bool image_tear_off(attr_pointer pointer, const std::string& name, Point global, short height, short width) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return false;
  platform::Point const at{global.h, global.v};
  platform::Window* window = backend->screen().windowAt(at);
  TsryEditArea* area = window ? TsryEditArea::GetFromWindow(window) : nullptr;
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || !platform::contentRect(*window).contains(at)) return false;
  item_attr_record item{};
  if (!floater_record(pointer, item)) return false;
  // place_portfolio_item is given no document, so the one under the pointer has to be made current
  // first.
  if (doc != canvas::main_buffer) make_buffer_active(doc);
  platform::Rect const content = platform::contentRect(*window);
  // The outline's top left, so that its centre is where the pointer was.
  const DocPoint corner = area->window_point_to_picture_point(
      WinPoint(at.x - content.x - width / 2, at.y - content.y - height / 2));
  return place_portfolio_item(Point{short(corner.y), short(corner.x)}, name, pointer);
}
