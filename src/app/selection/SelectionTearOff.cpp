/*
 * Turns a stored selection's bounds into a drag outline, and a drop point or the view's middle
 * into the offset at which the item is placed. selection_tear_off_setup gives the outline's size
 * and the item's origin, and the same values must come back to selection_tear_off, which subtracts
 * that origin from the drop point. Both placing functions end in place_stored_selection, whose
 * position is a 16.16 shift from where the item was stored, horizontal first.
 */
#include "app/selection/SelectionTearOff.h"

#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "selection/SelectionEffect.h"
#include "selection_library/SelectionLibrary.h"
#include "selection_library/SelectionLibraryTokens.h"

namespace {

// Rounds 16.16 to the nearest whole, halves upward: 1.5 (0x18000) gives 2 and -1.5 gives -1.
std::int32_t whole_pixels(std::int32_t fixed) { return (fixed + 0x8000) >> 16; }
// Zoom is 16.16 too, so 100 pixels at 0x8000 give 50. The product needs 64 bits: 40000 pixels at
// 0x10000 already exceed 32.
short scaled(std::int32_t pixels, std::int32_t zoom) {
  return short((std::int64_t(pixels) * zoom + 0x8000) >> 16);
}

}  // namespace

bool selection_tear_off_setup(std::int16_t id, short* height, short* width, std::int32_t* origin) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  Bounds b{};
  if (!doc || !stored_selection_bounds(id, &b)) return false;
  origin[0] = b.min_a;
  origin[1] = b.min_b;
  *height = scaled(whole_pixels(b.max_b - b.min_b), doc->zoom);
  *width = scaled(whole_pixels(b.max_a - b.min_a), doc->zoom);
  return true;
}

bool selection_tear_off(std::int16_t id, Point global, short height, short width,
                        std::int32_t const* origin) {
  if (!canvas::main_buffer) return false;
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return false;
  platform::Point const at{global.h, global.v};
  platform::Window* window = backend->screen().windowAt(at);
  TsryEditArea* area = window ? TsryEditArea::GetFromWindow(window) : nullptr;
  canvas* doc = area ? area->GetCanvas() : nullptr;
  // A non-null doc implies a non-null window, so the dereference depends on the order of this
  // test.
  if (!doc || !platform::contentRect(*window).contains(at)) return false;
  if (doc != canvas::main_buffer) make_buffer_active(doc);
  // For content at x 200, y 100, a pointer at 500, 400 and an outline 60 wide and 80 high, the
  // local point is v 260, h 270.
  platform::Rect const content = platform::contentRect(*window);
  // The outline's top left, so that its centre is where the pointer was.
  Point local{short(at.y - content.y - height / 2), short(at.x - content.x - width / 2)};
  std::int32_t p[2];
  area->window_point_to_picture_fixed(&local, p);
  std::int32_t const position[2] = {p[0] - origin[0], p[1] - origin[1]};
  if (!place_stored_selection(doc, id, position)) return false;
  update_rt_corner_info(false);
  return true;
}

bool selection_place_in_view(std::int16_t id) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  // Without an edit area the shift stays zero and the item lands where it was stored.
  std::int32_t offset[2] = {0, 0};
  if (TsryEditArea* area = doc->GetEditArea()) {
    // The view's middle from its two corners, so that a view of odd size is not half a pixel off.
    const Rect content = area->GetContentRect();
    Point corners[2] = {{content.top, content.left}, {content.bottom, content.right}};
    std::int32_t a[2], b[2];
    area->window_point_to_picture_fixed(&corners[0], a);
    area->window_point_to_picture_fixed(&corners[1], b);
    // The sum is made in 64 bits because two 16.16 coordinates of 20000 pixels would overflow 32.
    const std::int32_t p[2] = {std::int32_t((std::int64_t(a[0]) + b[0]) / 2),
                               std::int32_t((std::int64_t(a[1]) + b[1]) / 2)};
    // Less than a pixel off (a view of odd size) is no move.
    offset[0] = (p[0] - (std::int32_t(doc->width) << 15)) / 65536 * 65536;
    // Shifting by 15 gives half the size in 16.16: a height of 600 becomes 300.0. With the view's
    // middle at 350.75 the difference is 50.75, and the division cuts it to 50 pixels; -50.75
    // becomes -50.
    offset[1] = (p[1] - (std::int32_t(doc->height) << 15)) / 65536 * 65536;
  }
  return place_stored_selection(doc, id, offset);
}
