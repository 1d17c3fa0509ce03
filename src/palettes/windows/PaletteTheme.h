// The look every legacy palette control draws with: the theme brushes (colours by number), the
// theme fonts (DejaVu at a size by number), and the bevel buttons, pop-up buttons and grow box,
// drawn with cairo. One table, so that a control names a brush or a font and never a colour.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>

#include "platform/surfaces/Font.h"
#include "platform/windows/Frame.h"
#include "raster/RasterTypes.h"

namespace palettes {

// Theme brushes the palettes use.
constexpr short kBrushDialogBackground = 1;  // the active dialog background
constexpr short kBrushButtonFrame = 27;      // the active button frame
constexpr short kBrushBevelDark = 40;        // the line under a score card's title bar
// Theme fonts the palettes use.
constexpr unsigned short kThemeSmallSystemFont = 1;
constexpr unsigned short kThemeLabelFont = 6;

// 0xRRGGBB of a theme brush; the dialog background for a number the table lacks.
std::uint32_t theme_brush_colour(short brush);
// The face and size of a theme font; the small system font for a number the table lacks.
platform::FontSpec theme_font(unsigned short font);

// Sets cairo's source to a 0xRRGGBB colour, opaque.
void set_rgb(cairo_t* cr, std::uint32_t rgb);
void fill_rect(cairo_t* cr, const Rect& r, std::uint32_t rgb);
// A one-pixel frame just inside `r`.
void frame_rect(cairo_t* cr, const Rect& r, std::uint32_t rgb);
// A one-pixel line between two pixel centres (inclusive), as a QuickDraw pen draws it.
void draw_line(cairo_t* cr, short h1, short v1, short h2, short v2, std::uint32_t rgb);

// Theme button states and kinds.
enum ThemeButtonState : short { kThemeStateInactive = 0, kThemeStateActive = 1, kThemeStatePressed = 2 };
enum ThemeButtonKind : short { kThemeBevelButton = 3, kThemePopupButton = 5, kThemeSmallBevelButton = 8 };
// A bevel button (kinds 3 and 8) over `r`; `value` on draws it sunk.
void draw_theme_bevel(cairo_t* cr, const Rect& r, short state, bool value);
// A pop-up button over `r`: a rounded box with the double arrow at its right end.
void draw_theme_popup(cairo_t* cr, const Rect& r, short state);
// The grow box whose bottom right corner is `corner` (h, v): three diagonal ridges.
void draw_theme_grow_box(cairo_t* cr, Point corner);
// Writes `text` (UTF-8) in a theme font with its top at `box.top`; returns the width drawn.
double draw_theme_text(cairo_t* cr, const char* utf8, const Rect& box, unsigned short font,
                       short justification, std::uint32_t rgb);

// A cairo context on a palette window's content, clipped to the palette drawing's current clip
// (the whole content outside a drawing).
class PalettePort {
 public:
  explicit PalettePort(platform::Window& window);
  ~PalettePort();
  PalettePort(const PalettePort&) = delete;
  PalettePort& operator=(const PalettePort&) = delete;
  cairo_t* get() const { return cr_.get(); }
  operator cairo_t*() const { return cr_.get(); }

 private:
  platform::ContentContext cr_;
};

// The clip the palette drawing works within now (content coordinates); none outside it.
std::optional<Rect>& palette_clip();

}  // namespace palettes
