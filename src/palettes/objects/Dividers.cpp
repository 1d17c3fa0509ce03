/*
 * Paints the four separators straight into the palette's window as lines offset from the top or
 * left edge of `rect`. Each draw asks window_pass first and returns false with nothing painted
 * when it refuses; otherwise it opens a port on the window for the length of the call and returns
 * true. The horizontal pair skip the area test, the vertical pair make it.
 */
#include "palettes/objects/Dividers.h"

#include <cstdint>
#include <initializer_list>

#include "palettes/windows/PaletteTheme.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kGrey = 0x808080;

// The window pass of a palette that shows; `area` null or met by `update_rect` when asked.
bool window_pass(const palette_obj& o, const Rect* area, short pass, bool test_area) {
  // The callers dereference palette->window as soon as this passes, so both links are tested here.
  if (pass != 3 || !o.palette || !o.palette->window) return false;
  return !test_area || !area || rects_overlap(o.update_rect, *area);
}

}  // namespace

bool horiz_divider_object::draw(char**, const Rect* area, short pass) {
  if (!window_pass(*this, area, pass, false)) return false;
  PalettePort cr(*palette->window);
  draw_line(cr, rect.left, rect.top, rect.right, rect.top, theme_brush_colour(kBrushBevelDark));
  draw_line(cr, rect.left, short(rect.top + 1), rect.right, short(rect.top + 1), kWhite);
  return true;
}

bool horizontal_rail_object::draw(char**, const Rect* area, short pass) {
  if (!window_pass(*this, area, pass, false)) return false;
  PalettePort cr(*palette->window);
  const std::uint32_t dark = theme_brush_colour(kBrushBevelDark);
  short row = rect.top, inset = 3;
  // With `rect` from 10 to 50 the four lines run 13 to 47, 12 to 48, 11 to 49 and 10 to 50: the
  // inset reaches 0 on the last colour, so a fifth one would stick out of `rect`.
  for (std::uint32_t colour : {dark, kWhite, dark, kBlack}) {
    draw_line(cr, short(rect.left + inset), row, short(rect.right - inset), row, colour);
    ++row;
    --inset;
  }
  return true;
}

bool vertical_divider_object::draw(char**, const Rect* area, short pass) {
  if (!window_pass(*this, area, pass, true)) return false;
  PalettePort cr(*palette->window);
  draw_line(cr, rect.left, rect.top, rect.left, rect.bottom, theme_brush_colour(kBrushBevelDark));
  draw_line(cr, short(rect.left + 1), rect.top, short(rect.left + 1), rect.bottom, kWhite);
  return true;
}

// The top left corner stays put. update_rect has to follow, since draw tests it, not `rect`,
// against the area.
void vertical_divider_object::IdealResize() {
  rect.right = short(rect.left + 2);
  rect.bottom = short(rect.top + 28);
  update_rect = rect;
}

bool vertical_rail_object::draw(char**, const Rect* area, short pass) {
  if (!window_pass(*this, area, pass, true)) return false;
  PalettePort cr(*palette->window);
  short column = rect.left;
  for (std::uint32_t colour : {kGrey, kWhite, kGrey, kBlack}) {
    draw_line(cr, column, rect.top, column, rect.bottom, colour);
    ++column;
  }
  return true;
}

}  // namespace palettes
