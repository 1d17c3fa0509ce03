// Theme text drawn into a box of the current port and measured, the highlight colour, filled
// rectangles, and the conversion of length-prefixed strings that the legacy widgets share.
#pragma once

#include <cstdint>
#include <string>

#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

namespace palettes {

// Justifications: left (the default), centred, flush right.
constexpr short kJustLeft = 0, kJustCenter = 1, kJustRight = -1;

// Draws a length-prefixed string (system encoding) in the current port's content: in a theme
// font, in 0xRRGGBB, cut at its end with an ellipsis to the box's width, moved down by half the
// room left when the text is lower than the box. Returns the text's height; 0 (nothing drawn)
// for a null or empty text.
short DrawQDText(const unsigned char* text, const Rect& box, unsigned short themeFont, short justification,
                 unsigned long colour);
// The same in the disabled text colour when `disabled`, else in black.
short DrawQDText(const unsigned char* text, const Rect& box, unsigned short themeFont, short justification,
                 bool disabled);
// The text's height (v) and width (h) in the theme font; (0, 0) for a null or empty text.
Point MeasureQDText(const unsigned char* text, unsigned short themeFont);
// Drawing colours back to black on white, as copies through masks expect them.
void NormalizeQDColors();
// The theme's primary highlight colour, 0xRRGGBB.
unsigned long GetHighlightColor();
// Fills `r` of `port`'s content (the current port when null) with 0xRRGGBB, opaque, or with the
// colour's gradient: from a lighter, paler tone at the top to a darker, fuller one at the bottom.
void PaintRect(platform::Window* port, const Rect& r, unsigned long colour, bool gradient);
// Copies the characters of a length-prefixed string into `out`, ends it with a NUL; returns `out`.
char* ConvertPascalToCString(const unsigned char* text, char* out);

// A length-prefixed string in the system encoding as UTF-8.
std::string pascal_to_utf8(const unsigned char* text);

}  // namespace palettes
