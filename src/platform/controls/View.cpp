/*
 * Draws controls by offering a draw event to their handlers and falling back to a built-in look.
 * draw moves the origin to the view's corner and hands over to drawInto, which clips, sends the
 * event and calls drawLook when it comes back unhandled. ThemeButton supplies that look for push
 * and bevel buttons from the theme's metrics and colours, while its pane draws nothing.
 */
#include "platform/controls/View.h"

#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "platform/controls/ThemeMetrics.h"

#include <cmath>
#include <numbers>

namespace platform {

void View::draw(Surface& surface, Point origin) {
  CairoContext cr(surface);
  cairo_translate(cr, origin.x + bounds().x, origin.y + bounds().y);
  drawInto(cr);
}

void View::drawInto(cairo_t* cr) {
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, bounds().width, bounds().height);
  cairo_clip(cr);
  UiEvent e;
  e.type = {kClassControl, kControlDraw};
  e.context = cr;
  e.directObject = this;
  // Any result other than kEventNotHandled counts as drawn, so a handler that returns an error
  // also suppresses the built-in look.
  if (eventTarget().send(e) == kEventNotHandled) drawLook(cr);
  cairo_restore(cr);
}

ThemeButton::ThemeButton(Kind kind, Rect bounds, std::string caption)
    : View(bounds), kind_(kind), caption_(std::move(caption)) {}

ThemeButton::~ThemeButton() {
  if (picture_) cairo_surface_destroy(picture_);
}

void ThemeButton::setPicture(cairo_surface_t* picture) {
  // The new reference is taken before the old one is dropped: if the same surface is set again and
  // the button holds its last reference, the other order would destroy it.
  if (picture) cairo_surface_reference(picture);
  if (picture_) cairo_surface_destroy(picture_);
  picture_ = picture;
}

namespace {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts without a current point, so that the first arc is not joined to an earlier one by a
  // line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
  cairo_close_path(cr);
}

void centredCaption(cairo_t* cr, const std::string& text, int width, int height, bool enabled) {
  if (text.empty()) return;
  const FontSpec spec{double(themeMetric(ThemeMetric::SystemFontSize))};
  const std::string shown = truncateEnd(text, width - 8, spec);
  const FontMetrics m = fontMetrics(spec);
  const double x = std::floor((width - textWidth(shown, spec)) / 2);
  // Centres the span from ascent to descent: height 20, ascent 12 and descent 4 give a baseline at
  // 14, with the text reaching from 2 to 18.
  const double baseline = std::floor((height + m.ascent - m.descent) / 2);
  drawText(cr, shown, x, baseline, spec, enabled ? ThemeColour::kText : ThemeColour::kTextDisabled);
}

}  // namespace

void ThemeButton::drawLook(cairo_t* cr) {
  const int w = bounds().width, h = bounds().height;
  switch (kind_) {
    case Kind::Pane:
      return;
    case Kind::Push: {
      // The half-pixel inset puts the one-pixel edge on whole pixels, where it stays sharp.
      roundedRect(cr, 0.5, 0.5, w - 1, h - 1, themeMetric(ThemeMetric::PushButtonCornerRadius));
      setSourceArgb(cr, highlighted() ? ThemeColour::kFacePressed : ThemeColour::kFace);
      cairo_fill_preserve(cr);
      setSourceArgb(cr, ThemeColour::kEdge);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      centredCaption(cr, caption_, w, h, enabled());
      return;
    }
    case Kind::Bevel: {
      const int border = themeMetric(ThemeMetric::BevelButtonBorder);
      cairo_rectangle(cr, 0, 0, w, h);
      setSourceArgb(cr, highlighted()  ? ThemeColour::kFacePressed
                        : value() == 1 ? ThemeColour::kFaceOn
                                       : ThemeColour::kFace);
      cairo_fill(cr);
      // A stroke straddles its path, so moving the path in by half the border keeps the whole line
      // inside the bounds.
      cairo_rectangle(cr, border / 2.0, border / 2.0, w - border, h - border);
      setSourceArgb(cr, ThemeColour::kEdge);
      cairo_set_line_width(cr, border);
      cairo_stroke(cr);
      if (picture_) {
        const int pw = cairo_image_surface_get_width(picture_), ph = cairo_image_surface_get_height(picture_);
        cairo_set_source_surface(cr, picture_, std::floor((w - pw) / 2.0), std::floor((h - ph) / 2.0));
        cairo_paint_with_alpha(cr, enabled() ? 1.0 : 0.5);
      } else {
        centredCaption(cr, caption_, w, h, enabled());
      }
      return;
    }
  }
}

}  // namespace platform
