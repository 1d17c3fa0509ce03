// The palettes' small text engine: text drawn with the interface's outline font into pictures,
// with kerning and tab stops, and interface strings measured and shortened.
#pragma once

#include <cstdint>

#include "raster/math/Geometry.h"
#include "raster/Picture.h"
#include "raster/Pixel.h"
#include "raster/RasterTypes.h"

class CFont;
class TKVString;

namespace palettes {

// Sizes are 16.16 points (one point a pixel); `factor` weights the coverage (0x10000 as rendered);
// `mode` is the composite method. `vertical` turns the text a quarter turn.
// Draws a NUL-terminated string from `pen` (left unchanged): a tab goes to the next multiple of
// 2.5 x the size from the start, line ends are skipped, every other character is kerned against
// the one before. Nothing without a font.
void DrawCStr(CPicture* picture, CFont* font, const unsigned char* text, long size, const CFixedPoint2* pen,
              CPixel colour, long factor, short mode, bool vertical);
// One character at `pen`, which then advances by the character's advance.
void DrawCharacter(CPicture* picture, CFont* font, long character, long size, CFixedPoint2& pen,
                   CPixel colour, long factor, short mode, bool vertical);
void CharacterAdvance(CFont* font, long character, long size, CFixedPoint2& pen, bool vertical);
// The width (16.16) of the text with kerning; tabs count as characters. 0 without a font.
long StrWidth(CFont* font, const TKVString& text, long size);
// The width in pixels of a length-prefixed string in the interface font at 10 points, rounded.
short interface_string_width(const unsigned char* text);
// Shortens a length-prefixed string (at most 255 bytes) to `width` pixels with an ellipsis at its
// end; false, unchanged, when it fits.
bool interface_limit_length(unsigned char* text, short width);
// Draws a length-prefixed string into a pic buffer at (h, v) given in the coordinates of `frame`,
// the buffer's top left standing at the frame's.
void DrawAntiAliasedText(char** picture, const Rect* frame, const unsigned char* text, short h, short v,
                         unsigned long colour);

}  // namespace palettes
