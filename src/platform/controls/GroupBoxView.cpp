/*
 * Draws the box from the title outwards: the title is cut to fit and measured first, because the
 * frame's top edge depends on its height, then the box is filled, its edge stroked with a gap for
 * the title, and the title drawn last. Without a title the frame starts at the view's top.
 */
#include "platform/controls/GroupBoxView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/surfaces/Text.h"
#include "platform/controls/ThemeMetrics.h"

namespace platform {

namespace {

// The arcs are joined by the straight lines cairo adds between them. A radius over half the
// shorter side is cut back, so 8 on a box 10 high becomes 5.
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

}  // namespace

void GroupBoxView::drawLook(cairo_t* cr) {
  const Rect b = bounds();
  const FontSpec spec{double(themeMetric(ThemeMetric::GroupBoxTitleFontSize))};
  const FontMetrics m = fontMetrics(spec);
  const double inset = themeMetric(ThemeMetric::GroupBoxTitleInset);
  const std::string shown = title_.empty() ? std::string() : truncateEnd(title_, b.width - 2 * inset, spec);
  // The frame's top runs through the middle of the title.
  const double top = shown.empty() ? 0.5 : std::floor((m.ascent + m.descent) / 2) + 0.5;
  const double radius = themeMetric(ThemeMetric::GroupBoxCornerRadius);
  const double width = shown.empty() ? 0 : textWidth(shown, spec);
  RoundedPath(cr, 0.5, top, b.width - 1.0, b.height - top - 0.5, radius);
  setSourceArgb(cr, primary_ ? ThemeColour::kGroupFill : ThemeColour::kGroupFillSecondary);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  if (!shown.empty()) {
    // The edge gives way to the title.
    cairo_new_path(cr);
    // Even-odd counts the title's patch twice and so leaves it out of the clip. The clip uses up
    // the path, so the box is laid down again for the stroke.
    cairo_rectangle(cr, 0, 0, b.width, b.height);
    cairo_rectangle(cr, inset - 3, 0, width + 6, top + 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    RoundedPath(cr, 0.5, top, b.width - 1.0, b.height - top - 0.5, radius);
  }
  setSourceArgb(cr, ThemeColour::kGroupEdge);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_restore(cr);
  if (shown.empty()) return;
  drawText(cr, shown, inset, std::ceil(m.ascent), spec,
           enabled() ? ThemeColour::kText : ThemeColour::kTextDisabled);
}

}  // namespace platform
