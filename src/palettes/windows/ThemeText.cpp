/*
 * Text reaches the screen in one path: a length-prefixed string becomes UTF-8, is cut to the box's
 * width in its theme font and is drawn through a PalettePort on the current port. Measuring uses
 * the same conversion, font and height rule as drawing, but not the cut. Filled rectangles go
 * through a PalettePort too, on a given window or the current port.
 */
#include "palettes/windows/ThemeText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kvcore/strings/KVTextEncoding.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/PalettesState.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/surfaces/Text.h"
#include "platform/surfaces/TextState.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

// The theme's primary highlight colour, as the theme gives it: 16 bits a channel.
struct Rgb16 {
  unsigned short red, green, blue;
};
constexpr Rgb16 kHighlight{0xB5B5, 0xD5D5, 0xFFFF};

// Rounded up: an ascent of 11.2 and a descent of 3.1 give 15, not 14.
short text_height(const platform::FontSpec& spec) {
  const platform::FontMetrics m = platform::fontMetrics(spec);
  return short(std::ceil(m.ascent + m.descent));
}

}  // namespace

std::string pascal_to_utf8(const unsigned char* text) {
  if (!text || !text[0]) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(text + 1), text[0]);
  std::string out;
  // If the conversion fails, the raw bytes replace whatever it left in `out`, so the result may
  // then not be valid UTF-8.
  if (!KVConvertText(bytes, KVSystemTextEncoding(), KVTextEncoding::kUTF8, out)) out.assign(bytes);
  return out;
}

short DrawQDText(const unsigned char* text, const Rect& box, unsigned short themeFont, short justification,
                 unsigned long colour) {
  if (!text || !text[0]) return 0;
  const platform::FontSpec spec = theme_font(themeFont);
  const std::string shown = platform::truncateEnd(pascal_to_utf8(text), box.right - box.left, spec);
  const short height = text_height(spec);
  Rect r = box;
  // Only the top moves: a box from 10 to 40 and a height of 14 give 10 + (30 - 14) / 2 = 18. A
  // text as tall as the box or taller starts at the box's top.
  if (height < r.bottom - r.top) r.top = short(r.top + (r.bottom - r.top - height) / 2);
  if (platform::Window* port = platform::currentPort()) {
    PalettePort cr(*port);
    draw_theme_text(cr, shown.c_str(), r, themeFont, justification, std::uint32_t(colour & 0xFFFFFF));
  }
  return height;
}

short DrawQDText(const unsigned char* text, const Rect& box, unsigned short themeFont, short justification,
                 bool disabled) {
  // Both branches are unsigned long, which selects the colour overload; a bool here would make
  // this function call itself.
  return DrawQDText(text, box, themeFont, justification,
                    disabled ? (unsigned long)palettes_state.text_disabled_color : 0UL);
}

Point MeasureQDText(const unsigned char* text, unsigned short themeFont) {
  if (!text || !text[0]) return Point{0, 0};
  const platform::FontSpec spec = theme_font(themeFont);
  return Point{text_height(spec), short(std::lround(platform::textWidth(pascal_to_utf8(text), spec)))};
}

void NormalizeQDColors() {
  const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
  RGBForeColor(&black);
  RGBBackColor(&white);
}

unsigned long GetHighlightColor() {
  // Dividing by 257 is exact for a byte repeated in both halves: 0xB5B5 / 257 = 0xB5, so the
  // result is 0xB5D5FF.
  return (unsigned long)(kHighlight.red / 257) << 16 | (unsigned long)(kHighlight.green / 257) << 8 |
         (unsigned long)(kHighlight.blue / 257);
}

void PaintRect(platform::Window* port, const Rect& r, unsigned long colour, bool gradient) {
  if (!port) port = platform::currentPort();
  if (!port || r.right <= r.left || r.bottom <= r.top) return;
  PalettePort cr(*port);
  const double red = ((colour >> 16) & 0xFF) / 255.0, green = ((colour >> 8) & 0xFF) / 255.0,
               blue = (colour & 0xFF) / 255.0;
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (!gradient) {
    cairo_set_source_rgb(cr, red, green, blue);
    cairo_fill(cr);
    return;
  }
  // Lighter and paler above, darker and fuller below.
  auto lighter = [](double c) { return c + (1 - c) * 0.35; };
  // A channel of 0.5 runs from 0.675 at the top to 0.4 at the bottom; black starts at 0.35 and
  // ends black.
  auto darker = [](double c) { return c * 0.8; };
  cairo_pattern_t* g = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
  cairo_pattern_add_color_stop_rgb(g, 0, lighter(red), lighter(green), lighter(blue));
  cairo_pattern_add_color_stop_rgb(g, 1, darker(red), darker(green), darker(blue));
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The context holds its own reference to the pattern; this gives up ours.
  cairo_pattern_destroy(g);
}

// `out` needs room for the length plus one, at most 256 bytes. A null text gives an empty string,
// and the bytes keep their encoding.
char* ConvertPascalToCString(const unsigned char* text, char* out) {
  const std::size_t n = text ? text[0] : 0;
  if (n) std::memcpy(out, text + 1, n);
  out[n] = '\0';
  return out;
}

}  // namespace palettes
