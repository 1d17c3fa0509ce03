/*
 * Places, moves and paints one line of centred text, leaving the text and its selection to the
 * platform's editing object. Clicks and drawing both take the left edge from text_left, so the
 * caret lands where the text is seen.
 */
#include "palettes/controls/OneLineField.h"

#include <algorithm>
#include <cmath>
#include <cairo.h>

#include "palettes/windows/PaletteTheme.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Window.h"

namespace palettes {

OneLineField::OneLineField(const Rect& text_rect, const Rect& view_rect, platform::FontSpec font)
    : text_rect_(text_rect), view_rect_(view_rect), font_(font) {}

double OneLineField::text_left() const {
  // Measured afresh on each call: text 40 wide between 10 and 110 starts at 40, and text wider
  // than the rectangle starts left of it.
  const double width = platform::textWidth(text(), font_);
  return text_rect_.left + ((text_rect_.right - text_rect_.left) - width) / 2;
}

void OneLineField::click(Point where) { editing_.click(where.h, text_left(), font_); }

short OneLineField::line_height() const { return short(platform::fontMetrics(font_).lineHeight + 0.5); }

void OneLineField::move(short dh, short dv) {
  auto shift = [dh, dv](Rect& r) {
    r.left = short(r.left + dh), r.right = short(r.right + dh);
    r.top = short(r.top + dv), r.bottom = short(r.bottom + dv);
  };
  shift(text_rect_);
  shift(view_rect_);
}

void OneLineField::draw(platform::Window& window, unsigned long colour) const {
  PalettePort cr(window);
  cairo_rectangle(cr, view_rect_.left, view_rect_.top, view_rect_.right - view_rect_.left,
                  view_rect_.bottom - view_rect_.top);
  // Text that overflows is cut at the view rectangle.
  cairo_clip(cr);
  const platform::FontMetrics metrics = platform::fontMetrics(font_);
  const double baseline = text_rect_.top + metrics.ascent;
  const double left = text_left();
  // Painted first, so the text lies on top.
  if (active_) editing_.drawSelection(cr, left, text_rect_.top, font_);
  platform::drawText(cr, text(), left, baseline, font_, 0xFF000000u | std::uint32_t(colour & 0xFFFFFF));
}

}  // namespace palettes
