// The current text font, size and drawing colours of the older drawing code,
// which sets them before it measures or draws. One state for the program (it
// draws on one thread). Fonts are family numbers of the font list: 0, 4 and 20
// are the DejaVu families; a number the list does not have falls to its
// default font. Widths are measured with FreeType on the face's file.
#pragma once

#include <cstdint>
#include <string>

#include "base/RgbColor.h"

namespace platform {

struct TextAndColourState {
  short font = 0;
  short size = 0;  // 0: the standard size
  RGBColor fore{0, 0, 0};
  RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
};

// The size that size 0 stands for.
constexpr short kStandardTextSize = 12;

TextAndColourState& currentTextState();

// Width in pixels of a length-prefixed string in the system encoding, in the
// current font and size (rounded to whole pixels).
short StringWidth(const unsigned char* pascalString);
// The same for UTF-8 text.
double TextWidthInFont(const std::string& utf8, short font, short size);

}  // namespace platform

// The setters the older code calls by these names.
void TextFont(short font);
void TextSize(short size);
void RGBForeColor(const RGBColor* colour);
void RGBBackColor(const RGBColor* colour);
void GetForeColor(RGBColor* colour);
void GetBackColor(RGBColor* colour);
