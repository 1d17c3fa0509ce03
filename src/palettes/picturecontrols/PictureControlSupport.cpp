/*
 * Shared work of the picture controls: copying a picture into the offscreen, following a press,
 * running a procedure and redrawing at once. Three coordinate systems meet here. Objects and areas
 * use the window's content coordinates, the offscreen starts at the area's top left corner, and
 * mouse tracking uses screen points, which screen_point makes from content points. The backend and
 * the procedure runner come from window_object_hooks, and both are checked before use.
 */
#include "palettes/picturecontrols/PictureControlSupport.h"

#include <algorithm>

#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "palettes/windows/PaletteDrawing.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

// Mixes the three low bytes and keeps the top byte of `under`. Adding 127 rounds to nearest: 200
// over 100 at weight 128 is (25600 + 12700 + 127) / 255 = 150.
std::uint32_t blend(std::uint32_t over, std::uint32_t under, long weight /* of 255 */) {
  std::uint32_t out = under & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const long a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    out |= std::uint32_t((a * weight + b * (255 - weight) + 127) / 255) << shift;
  }
  return out;
}

// Half the pixel over half of what lies below, rounded.
std::uint32_t ghost(std::uint32_t over, std::uint32_t under) {
  constexpr long kLevel = 0x8000;
  std::uint32_t out = under & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const long a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    // Adding 0x8000 before the shift rounds halves up: 101 over 100 gives 101.
    out |= std::uint32_t((a * kLevel + b * (0x10000 - kLevel) + 0x8000) >> 16) << shift;
  }
  return out;
}

bool inside_rect(const Rect& r, platform::Point content) {
  // Left and top edges count as inside, right and bottom do not, so adjoining rectangles never
  // share a point.
  return content.x >= r.left && content.x < r.right && content.y >= r.top && content.y < r.bottom;
}

}  // namespace

void copy_pic_into_offscreen(char** offscreen, const Rect& area, char** pic, const Rect& where, PicCopy how) {
  if (!offscreen || !*offscreen || !pic || !*pic) return;
  const int width = pic_columns(pic), height = pic_rows(pic);
  // The picture's own extent at `where`, inside the area and the offscreen.
  Rect r{where.top, where.left, short(where.top + height), short(where.left + width)};
  if (!rects_overlap(r, area)) return;
  intersect_rect(area, r);
  const int columns = pic_columns(offscreen), rows = pic_rows(offscreen);
  std::uint32_t* out = pic_pixels(offscreen);
  const std::uint32_t* in = pic_pixels(pic);
  for (int y = r.top; y < r.bottom; ++y) {
    // Row 0 of the offscreen is the area's top: with area.top 40, y 45 lands in row 5. Rows
    // outside the buffer are skipped, since the area may be larger than it.
    const int oy = y - area.top;
    if (oy < 0 || oy >= rows) continue;
    for (int x = r.left; x < r.right; ++x) {
      const int ox = x - area.left;
      if (ox < 0 || ox >= columns) continue;
      const std::uint32_t s = in[std::ptrdiff_t(y - where.top) * width + (x - where.left)];
      std::uint32_t& d = out[std::ptrdiff_t(oy) * columns + ox];
      switch (how) {
        case PicCopy::Opaque:
          d = (d & 0xFF000000u) | (s & 0xFFFFFFu);
          break;
        case PicCopy::Ghosted:
          d = ghost(s, d);
          break;
        case PicCopy::ThroughMask:
          // The top byte works as an inverted mask: 0 puts the picture's pixel down in full, 255
          // leaves what lies below.
          d = blend(s, d, 255 - long(s >> 24));
          break;
      }
    }
  }
}

platform::Point screen_point(const palette_obj& o, platform::Point content) {
  if (!o.palette || !o.palette->window) return content;
  const platform::Rect c = platform::contentRect(*o.palette->window);
  return platform::Point{c.x + content.x, c.y + content.y};
}

bool track_press_with(palette_obj& o, platform::Point start, const std::function<void(bool)>& set) {
  set(true);
  platform::Backend* backend = window_object_hooks().backend;
  platform::Window* window = o.palette ? o.palette->window : nullptr;
  // With nothing to track against the press counts as not released inside, so callers take no
  // action.
  if (!backend || !window) return false;
  const platform::Rect content = platform::contentRect(*window);
  auto inside = [&](platform::Point screen) {
    return inside_rect(o.rect, platform::Point{screen.x - content.x, screen.y - content.y});
  };
  // Matches the set(true) above. From here `set` is called only when the pointer crosses the edge,
  // not on each move.
  bool in = true;
  const platform::Point released = platform::trackMouse(*backend, start, [&](platform::Point at) {
    if (inside(at) != in) {
      in = !in;
      set(in);
    }
  });
  const bool released_inside = inside(released);
  // A release off the button with no move before it still takes the pressed look away.
  if (!released_inside && in) set(false);
  return released_inside;
}

void run_control_procedure(const unsigned char* procedure, palette_obj* control,
                           const platform::Event& event) {
  // A length byte of 0 is an empty name: the control has no procedure.
  if (!procedure || procedure[0] == 0) return;
  if (auto f = window_object_hooks().run_procedure) f(procedure, control, 0, short(event.modifiers));
}

void redraw_now(palette_obj& o, const Rect& r) {
  if (!o.palette) return;
  // draw_palette takes a pointer it could write through, so it gets a copy and the caller's
  // rectangle, often the object's own, stays as it is.
  Rect area = r;
  draw_palette(o.palette, &area, 0);
}

}  // namespace palettes
