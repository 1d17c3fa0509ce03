/*
 * Draws palette controls with cairo from colours and font sizes held in small lookup tables. The
 * bevel and pop-up functions lay a face, a gradient or a flat fill, and then put a one-pixel frame
 * over its edge, so the face must come first. Rectangles are half-open: right and bottom are the
 * first pixels outside. The only state kept between calls is the optional clip behind
 * palette_clip(), which a PalettePort reads once, when it is constructed.
 */
#include "palettes/windows/PaletteTheme.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "palettes/PalettesState.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

struct BrushRow {
  short brush;
  std::uint32_t rgb;
};
// The first row doubles as the fallback of theme_brush_colour, so the dialog background has to
// stay on top.
constexpr BrushRow kBrushes[] = {
    {kBrushDialogBackground, 0xECECEC},
    {kBrushButtonFrame, 0x5C5C5C},
    {kBrushBevelDark, 0x9A9A9A},
};

struct FontRow {
  unsigned short font;
  double size;
};
// The first row is the fallback of theme_font, so the small system font has to stay on top.
constexpr FontRow kFonts[] = {
    {kThemeSmallSystemFont, 11},
    {kThemeLabelFont, 10},
};

// The bevel and pop-up faces.
constexpr std::uint32_t kFaceTop = 0xFAFAFA, kFaceBottom = 0xDCDCDC;
constexpr std::uint32_t kSunkTop = 0xBEBEBE, kSunkBottom = 0xD2D2D2;
constexpr std::uint32_t kInactiveFace = 0xE6E6E6, kInactiveLine = 0xA8A8A8;
constexpr std::uint32_t kArrow = 0x303030, kRidgeDark = 0x8A8A8A, kRidgeLight = 0xFFFFFF;

void gradient(cairo_t* cr, const Rect& r, std::uint32_t top, std::uint32_t bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
  auto stop = [&](double at, std::uint32_t c) {
    cairo_pattern_add_color_stop_rgb(g, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                     (c & 0xFF) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
  // cairo_set_source took its own reference, so this drops only the local one.
  cairo_pattern_destroy(g);
}

}  // namespace

std::uint32_t theme_brush_colour(short brush) {
  for (const BrushRow& row : kBrushes)
    if (row.brush == brush) return row.rgb;
  return kBrushes[0].rgb;
}

platform::FontSpec theme_font(unsigned short font) {
  for (const FontRow& row : kFonts)
    if (row.font == font) return platform::FontSpec{row.size};
  return platform::FontSpec{kFonts[0].size};
}

void set_rgb(cairo_t* cr, std::uint32_t rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void fill_rect(cairo_t* cr, const Rect& r, std::uint32_t rgb) {
  // cairo accepts negative widths and heights and would paint an inverted rectangle to the other
  // side of its origin, so empty and inverted ones stop here.
  if (r.right <= r.left || r.bottom <= r.top) return;
  set_rgb(cr, rgb);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

void frame_rect(cairo_t* cr, const Rect& r, std::uint32_t rgb) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  set_rgb(cr, rgb);
  cairo_set_line_width(cr, 1.0);
  // A stroke is centred on its path, so the half-pixel inset makes it cover whole pixels. For left
  // 10 and right 20 the path runs from 10.5 to 19.5 and inks columns 10 and 19.
  cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
  cairo_stroke(cr);
}

void draw_line(cairo_t* cr, short h1, short v1, short h2, short v2, std::uint32_t rgb) {
  set_rgb(cr, rgb);
  cairo_set_line_width(cr, 1.0);
  if (v1 == v2) {  // a row of pixels
    // Filled as a rectangle rather than stroked, which keeps the edges sharp. Both ends count: 3
    // to 7 gives a width of 5.
    cairo_rectangle(cr, std::min(h1, h2), v1, std::abs(h2 - h1) + 1, 1);
  } else if (h1 == h2) {
    cairo_rectangle(cr, h1, std::min(v1, v2), 1, std::abs(v2 - v1) + 1);
  } else {  // a diagonal: one pixel a step
    // At least 1 here, since both coordinates differ, so the division below is sound. From (0,0)
    // to (4,2) there are 4 steps and the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
    const int steps = std::max(std::abs(h2 - h1), std::abs(v2 - v1));
    for (int i = 0; i <= steps; ++i) {
      const double t = double(i) / steps;
      cairo_rectangle(cr, std::lround(h1 + (h2 - h1) * t), std::lround(v1 + (v2 - v1) * t), 1, 1);
    }
  }
  cairo_fill(cr);
}

void draw_theme_bevel(cairo_t* cr, const Rect& r, short state, bool value) {
  const bool sunk = value || state == kThemeStatePressed;
  // Inactive wins over `value`: a disabled button that is on still gets the flat face.
  if (state == kThemeStateInactive) fill_rect(cr, r, kInactiveFace);
  else gradient(cr, r, sunk ? kSunkTop : kFaceTop, sunk ? kSunkBottom : kFaceBottom);
  frame_rect(cr, r, state == kThemeStateInactive ? kInactiveLine : theme_brush_colour(kBrushButtonFrame));
}

void draw_theme_popup(cairo_t* cr, const Rect& r, short state) {
  const bool active = state != kThemeStateInactive;
  if (active) gradient(cr, r, kFaceTop, kFaceBottom);
  else fill_rect(cr, r, kInactiveFace);
  frame_rect(cr, r, active ? theme_brush_colour(kBrushButtonFrame) : kInactiveLine);
  // The double arrow, centred in the 16 pixels at the right end.
  const double cx = r.right - 9, cy = (r.top + r.bottom) / 2.0;
  // With right at 100 and a box from 0 to 20, the arrows are centred on x 91 and span 88 to 94;
  // the upper runs from 9 up to 5, the lower from 11 down to 15.
  set_rgb(cr, active ? kArrow : kInactiveLine);
  cairo_move_to(cr, cx - 3, cy - 1);
  cairo_line_to(cr, cx + 3, cy - 1);
  cairo_line_to(cr, cx, cy - 5);
  cairo_close_path(cr);
  cairo_move_to(cr, cx - 3, cy + 1);
  cairo_line_to(cr, cx + 3, cy + 1);
  cairo_line_to(cr, cx, cy + 5);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void draw_theme_grow_box(cairo_t* cr, Point corner) {
  for (int i = 0; i < 3; ++i) {
    // The distances are 3, 6 and 9. For a corner at (100,100) the first dark ridge runs from
    // (97,99) to (99,97), and its light one lies a pixel nearer the corner.
    const short d = short(3 + 3 * i);
    draw_line(cr, short(corner.h - d), short(corner.v - 1), short(corner.h - 1), short(corner.v - d),
              kRidgeDark);
    draw_line(cr, short(corner.h - d + 1), short(corner.v - 1), short(corner.h - 1), short(corner.v - d + 1),
              kRidgeLight);
  }
}

double draw_theme_text(cairo_t* cr, const char* utf8, const Rect& box, unsigned short font,
                       short justification, std::uint32_t rgb) {
  const platform::FontSpec spec = theme_font(font);
  const std::string text = utf8 ? utf8 : "";
  const double width = platform::textWidth(text, spec);
  const platform::FontMetrics m = platform::fontMetrics(spec);
  double x = box.left;
  // Rounded down to a whole pixel: 45.5 wide in a box of 100 starts 27 in. Text wider than the box
  // starts left of it and is clipped at both ends.
  if (justification == 1) x = box.left + std::floor((box.right - box.left - width) / 2);  // centred
  if (justification == -1) x = box.right - width;                                         // flush right
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_clip(cr);
  platform::drawText(cr, text, x, box.top + std::ceil(m.ascent), spec, 0xFF000000u | rgb);
  cairo_restore(cr);
  return width;
}

std::optional<Rect>& palette_clip() { return palettes_state.port_clip; }

// The clip is taken once, at construction; changing palette_clip() later does not affect a port
// that already exists.
PalettePort::PalettePort(platform::Window& window) : cr_(window) {
  if (const auto& clip = palette_clip()) {
    cairo_rectangle(cr_, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(cr_);
  }
}

PalettePort::~PalettePort() = default;

}  // namespace palettes
