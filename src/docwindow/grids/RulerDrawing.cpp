/*
 * Draws the top ruler, the left ruler and the corner box into the window's surface with cairo.
 * draw_rulers checks that there is something to show, sets up the context and calls DrawRuler once
 * for each direction; that paints the clipped band and leaves ticks, labels and guide markers to
 * DrawTicks. DrawUnit draws one major unit and records its number of subdivisions in the shared
 * ruler_drawing_state, from which DrawTicks then derives the ruler's spacing. One set of code
 * serves both directions through the `horizontal` flag.
 */
#include "docwindow/grids/RulerDrawing.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "docwindow/grids/GuideEdits.h"
#include "docwindow/grids/RulerTicks.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr double kLabelSize = 9;
constexpr double kFractionSize = 7;

// Turns positions along and across a ruler into x and y. Tick only adds to cairo's current path;
// the lines appear when DrawTicks strokes that path at its end.
struct Pen {
  cairo_t* cr;
  bool horizontal;
  // A tick across the ruler at `at`, from the inner edge `inner` inwards by `length` (or the
  // whole band for a major tick).
  void Tick(double at, double from, double to) const {
    // Rounding down and adding 0.5 puts the line on a pixel's centre, so a one-pixel line fills
    // one column: 10.7 is drawn at 10.5.
    if (horizontal) {
      cairo_move_to(cr, std::floor(at) + 0.5, from);
      cairo_line_to(cr, std::floor(at) + 0.5, to);
    } else {
      cairo_move_to(cr, from, std::floor(at) + 0.5);
      cairo_line_to(cr, to, std::floor(at) + 0.5);
    }
  }
  void Text(std::string const& text, double x, double y) const {
    cairo_set_font_size(cr, kLabelSize);
    if (horizontal) {
      cairo_move_to(cr, x, y);
      cairo_show_text(cr, text.c_str());
      return;
    }
    // On the left ruler the characters stand one under another.
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The first character's baseline lies one line height above `y`, and each further character
    // goes one line height lower.
    double line = y - fe.height;
    for (char c : text) {
      // cairo_show_text needs a terminated string, hence the two-byte array. Going byte by byte
      // suits the plain digits that DrawTicks passes.
      char const one[2] = {c, 0};
      cairo_move_to(cr, x, line);
      cairo_show_text(cr, one);
      line += fe.height;
    }
  }
};

// The sub-ticks of one major unit from `from` to `to` (screen), drawn from the inner edge.
void DrawUnit(Pen const& pen, double from, double to, double band_start, double band_end, short units,
              bool backwards, double half_limit) {
  pen.Tick(from, band_start, band_end);
  // `span` stays positive and `sign` carries the direction, so the code below works unchanged on
  // units drawn back from the origin.
  double const span = std::fabs(to - from), sign = backwards ? -1 : 1;
  // A reference into the shared state: assigning `n` below is how the number of subdivisions gets
  // back to DrawTicks.
  short& n = ruler_drawing_state().num_sub_ticks;
  auto const sub = [&](double offset, double length) {
    pen.Tick(from + sign * offset, band_end - length, band_end);
  };
  switch (units) {
    case 1:
      // Here the ticks are a fixed 10 screen pixels apart. A span of 100 gives n = 10 and nine
      // ticks between the major ones; a span under 20 gives none.
      n = short(span / 10);
      for (int k = 1; k < n; ++k) sub(k * 10.0, 4);
      break;
    case 2: {
      // Halving subdivisions, each finer level drawn only when its ticks are at least 3 pixels
      // apart. A span of 48 or more gets sixteenths; a span of 40 gets eighths and sets n to 8.
      // Coarser levels come later with longer ticks, which cover the shorter ones at the same
      // places.
      bool sixteenths = false, eighths = false;
      if (span / 16 >= 3) {
        for (int k = 1; k < 16; ++k) sub(k * span / 16, 2);
        n = 16, sixteenths = true;
      }
      if (span / 8 >= 3) {
        for (int k = 1; k < 8; ++k) sub(k * span / 8, 4);
        if (!sixteenths) n = 8;
        eighths = true;
      }
      for (int k = 1; k < 4; ++k) sub(k * span / 4, 5);
      if (!sixteenths && !eighths) n = 4;
      sub(span / 2, 7);
      // The fraction is written only when half the span exceeds half_limit, which DrawTicks sets
      // to half the picture's width or height. The left ruler stacks the 1 over the 2.
      if (span / 2 > half_limit) {
        double const h = from + sign * span / 2;
        cairo_set_font_size(pen.cr, kFractionSize);
        if (pen.horizontal) {
          cairo_move_to(pen.cr, h + 2, band_end - 6);
          cairo_show_text(pen.cr, "1/2");
        } else {
          cairo_move_to(pen.cr, band_start + 2, h + 9);
          cairo_show_text(pen.cr, "1");
          cairo_move_to(pen.cr, band_start + 2, h + 23);
          cairo_show_text(pen.cr, "2");
        }
      }
      break;
    }
    case 3:
      // Tenths from a span of 30, fifths below that. The longer middle tick appears only with
      // tenths, as k does not reach 5 otherwise.
      n = span / 10 < 3 ? 5 : 10;
      for (int k = 1; k < n; ++k) sub(k * span / n, k % 5 == 0 ? 6 : 4);
      break;
    case 4:
    case 5:
      // Twelfths from a span of 36, sixths from 18, otherwise thirds. A span of 24 gives six
      // parts, with the longer tick at the third.
      n = span / 12 >= 3 ? 12 : span / 6 >= 3 ? 6 : 3;
      for (int k = 1; k < n; ++k) sub(k * span / n, k % 3 == 0 ? 6 : 4);
      break;
    default:
      break;
  }
}

void DrawTicks(cairo_t* cr, TsryEditArea& area, canvas& doc, Rect const& band, bool horizontal) {
  ruler_record const& r = *doc.rulers;
  short const units = r.unit;
  RulerMajor const major = ruler_major(units, doc.resolution, doc.zoom);
  RulerDrawingState& state = ruler_drawing_state();
  state.drawing_increment_no_zoom = major.picture;
  double const step = major.screen;
  // The loops below advance by `step`, so a step of zero would not end them. Written as a negated
  // test, it also turns away a NaN.
  if (!(step > 0.5)) return;
  int32_t origin[2] = {r.origin_h, r.origin_v};
  Point o;
  area.picture_fixed_to_window_point(origin, &o);
  Pen const pen{cr, horizontal};
  double const start = horizontal ? band.left : band.top, end = horizontal ? band.right : band.bottom;
  double const inner = horizontal ? band.bottom : band.right, outer = horizontal ? band.top : band.left;
  double const at = horizontal ? o.h : o.v;
  double const half_limit = (horizontal ? doc.width : doc.height) / 2.0;
  auto const label = [&](long value, double p) {
    std::string const text = std::to_string(value);
    if (horizontal) pen.Text(text, p + 2, band.bottom - 6);
    else pen.Text(text, band.left + 2, p + 9);
  };
  // With the origin before the band, the distance is counted from the origin, so the loop still
  // reaches the far end: at = -200 and end = 500 give 700, or seven units of 100. Units outside
  // the band are cut off by DrawRuler's clip.
  double const run = at < start ? end - at : end - start;
  double p = at;
  for (long n = 0; n * step < run && p < end + step; ++n) {
    DrawUnit(pen, p, p + step, outer, inner, units, false, half_limit);
    label(std::lround(n * major.increment), p);
    p += step;
  }
  // Must follow the loop above, because DrawUnit sets num_sub_ticks. With an increment of 1 and 10
  // subdivisions, the spacing is 0.1 unit converted to pixels.
  state.ruler_spacing = state.num_sub_ticks > 0 ? ruler_units_to_pixels(major.increment / state.num_sub_ticks,
                                                                        units, doc.resolution)
                                                : major.picture;
  // Covers the part before the origin. Labels count up from the origin in this direction too,
  // without a minus sign.
  if (at > start) {
    p = at;
    bool labels = true;
    for (long n = 1; p > start; ++n) {
      DrawUnit(pen, p, p - step, outer, inner, units, true, half_limit);
      // The last unit may begin before the band; its ticks are still drawn, but its label is left
      // out.
      if (p - step < start) labels = false;
      if (labels) label(std::lround(n * major.increment), p - step);
      p -= step;
    }
  }
  // Strokes all collected ticks at once. This has to come before the guide markers, since their
  // colour changes and cairo_fill would otherwise act on the pending ticks as well.
  cairo_stroke(cr);
  // The guides' markers.
  if (doc.guides && doc.guides->shown) {
    // Vertical guides cross the top ruler and horizontal ones the left ruler, so each ruler takes
    // the opposite list.
    queue const& list = horizontal ? doc.guides->vertical : doc.guides->horizontal;
    // The list is a ring whose head holds no guide: the walk ends on returning to the head, and an
    // empty list ends it at once.
    for (queue const* e = list.next; e != &list; e = e->next) {
      auto const* g = static_cast<one_guide_rec const*>(e);
      // Only the coordinate along this ruler is used afterwards, so the other one can be 0.
      int32_t gp[2] = {horizontal ? g->position : 0, horizontal ? 0 : g->position};
      Point w;
      area.picture_fixed_to_window_point(gp, &w);
      cairo_set_source_rgb(cr, ((g->color >> 16) & 255) / 255.0, ((g->color >> 8) & 255) / 255.0,
                           (g->color & 255) / 255.0);
      // A small triangle in the guide's colour, its tip 3 pixels short of the ruler's inner edge
      // and pointing towards it.
      if (horizontal) {
        cairo_move_to(cr, w.h - 4, band.bottom - 8);
        cairo_line_to(cr, w.h + 4, band.bottom - 8);
        cairo_line_to(cr, w.h, band.bottom - 3);
      } else {
        cairo_move_to(cr, band.right - 8, w.v - 4);
        cairo_line_to(cr, band.right - 3, w.v);
        cairo_line_to(cr, band.right - 8, w.v + 4);
      }
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
}

void DrawRuler(cairo_t* cr, TsryEditArea& area, canvas& doc, Rect const& band, bool horizontal) {
  // Save and restore enclose the clip, colour and line width, so nothing set for one ruler carries
  // over to the next.
  cairo_save(cr);
  cairo_rectangle(cr, band.left, band.top, band.right - band.left, band.bottom - band.top);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  if (horizontal) {
    cairo_move_to(cr, band.left, band.bottom - 0.5);
    cairo_line_to(cr, band.right, band.bottom - 0.5);
  } else {
    cairo_move_to(cr, band.right - 0.5, band.top);
    cairo_line_to(cr, band.right - 0.5, band.bottom);
  }
  cairo_stroke(cr);
  DrawTicks(cr, area, doc, band, horizontal);
  cairo_restore(cr);
}

// The corner box: a small picture of the origin's cross hairs.
void DrawCorner(cairo_t* cr, Rect const& box) {
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, box.left + 7.5, box.top + 3);
  cairo_line_to(cr, box.left + 7.5, box.bottom - 1);
  cairo_move_to(cr, box.left + 3, box.top + 7.5);
  cairo_line_to(cr, box.right - 1, box.top + 7.5);
  cairo_move_to(cr, box.right - 0.5, box.top);
  cairo_line_to(cr, box.right - 0.5, box.bottom);
  cairo_move_to(cr, box.left, box.bottom - 0.5);
  cairo_line_to(cr, box.right, box.bottom - 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void draw_rulers(TsryEditArea& area) {
  canvas* doc = area.GetCanvas();
  platform::Window* window = area.GetWindow();
  if (!doc || !window || !doc->rulers || !doc->rulers->shown) return;
  RulerBands const bands = ruler_bands(area.GetContentRect());
  platform::Point const origin = platform::contentOrigin(*window);
  {
    // The inner block destroys the context before markDirty is called on the surface.
    platform::CairoContext context(window->surface());
    cairo_t* cr = context;
    // The bands are relative to the window's content, so the drawing is shifted by the content's
    // origin on the surface.
    cairo_translate(cr, origin.x, origin.y);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    DrawRuler(cr, area, *doc, bands.top, true);
    DrawRuler(cr, area, *doc, bands.left, false);
    DrawCorner(cr, bands.corner);
  }
  window->surface().markDirty();
}
