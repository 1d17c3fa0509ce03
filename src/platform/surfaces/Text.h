#pragma once
// Measuring and drawing UTF-8 text in the user-interface font.

#include "platform/surfaces/Font.h"
#include "base/Geometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace platform {

// Colours here are straight (not premultiplied) 0xAARRGGBB.
void setSourceArgb(cairo_t* cr, std::uint32_t straightArgb);

// Advance width of the text in pixels.
double textWidth(const std::string& utf8, const FontSpec& spec);

// Draws one line with its baseline at `baseline`, starting at `x`.
void drawText(cairo_t* cr, const std::string& utf8, double x, double baseline, const FontSpec& spec,
              std::uint32_t straightArgb);

// Breaks text into lines no wider than `width`: at "\n", "\r" or "\r\n", and
// between words; a word wider than the line is cut between characters. Stops
// after `maxLines` lines: what a box cannot show is not wrapped.
std::vector<std::string> wrapText(const std::string& utf8, double width, const FontSpec& spec,
                                  std::size_t maxLines = std::numeric_limits<std::size_t>::max());

// The text as it fits `width`: whole, or cut at a character boundary and ended with an
// ellipsis ("\u2026") so that the whole fits; just the ellipsis when nothing more fits.
std::string truncateEnd(const std::string& utf8, double width, const FontSpec& spec);

enum class TextAlign { Left, Center, Right };

// Draws wrapped text into `box` (top line's ascent at the box's top); lines
// that do not fit the box's height are left out. Clipped to the box.
void drawTextBox(cairo_t* cr, const std::string& utf8, Rect box, const FontSpec& spec,
                 std::uint32_t straightArgb, TextAlign align = TextAlign::Left);

// The byte offset of the character boundary nearest to `x` pixels from the
// start of the line (for placing a caret where the user clicked).
std::size_t offsetAtX(const std::string& utf8, double x, const FontSpec& spec);

// Byte offsets of the character boundaries before and after `offset` (stays
// put at the ends); `offset` must be a boundary.
std::size_t previousCharBoundary(const std::string& utf8, std::size_t offset);
std::size_t nextCharBoundary(const std::string& utf8, std::size_t offset);

// Appends a code point as UTF-8 (invalid code points become U+FFFD).
void appendUtf8(std::string& out, char32_t cp);

}  // namespace platform
