// The fill of a text body or shadow as the text record keeps it: a flat colour, or a pattern of
// pixels over a rectangle. Packed, big-endian: a flag byte, then the 32-bit colour (flag 0), or
// the rectangle (top, left, bottom, right, 16 bits each) and its pixels row by row, 32 bits each.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// A named plain fill: its colour word, top byte first; a fill can be made from it.
struct ColorPatternConstant {
  uint32_t word;
  constexpr uint32_t Colour() const { return word; }
};

class CColorPattern {
 public:
  CColorPattern() = default;
  // The colour's bytes from the top: the top byte, then red, green and blue.
  CColorPattern(uint8_t top, uint8_t red, uint8_t green, uint8_t blue)
      : colour_(uint32_t(top) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue) {}
  explicit CColorPattern(uint32_t word) : colour_(word) {}
  CColorPattern(ColorPatternConstant named) : colour_(named.word) {}
  ~CColorPattern() { FreePattern(); }

  // The pixels are owned: a fill moves, and is never copied behind its owner's back.
  CColorPattern(CColorPattern const&) = delete;
  CColorPattern& operator=(CColorPattern const&) = delete;
  CColorPattern(CColorPattern&& other) noexcept;
  CColorPattern& operator=(CColorPattern&& other) noexcept;

  // Room for the rectangle's pixels (left uninitialised), replacing any pattern; false, with the
  // old pattern kept, for an inverted rectangle or when memory is short.
  bool AllocPattern(Rect const& r);
  // Back to the plain colour; the colour word stays.
  void FreePattern();

  bool IsPattern() const { return pattern_; }
  uint32_t Colour() const { return colour_; }
  void SetColour(uint32_t word) { colour_ = word; }
  Rect const& PatternRect() const { return rect_; }
  uint32_t* PatternPixels() const { return pixels_; }
  long PatternWidth() const { return long(rect_.right) - rect_.left; }
  long PatternHeight() const { return long(rect_.bottom) - rect_.top; }

  long GetPackedSize() const { return pattern_ ? 9 + 4 * PatternWidth() * PatternHeight() : 5; }
  // Writes the packed form at p and moves p past it.
  void PackData(uint8_t*& p) const;
  // Reads one packed fill of at most `available` bytes and moves p past it. False, with this fill
  // and p unchanged, when it does not fit in those bytes, its rectangle is inverted, or the
  // pattern's memory cannot be had. A pattern read keeps the colour word as it was.
  bool UnpackData(uint8_t const*& p, long available);

 private:
  uint32_t colour_ = 0;
  bool pattern_ = false;
  Rect rect_{0, 0, 0, 0};
  uint32_t* pixels_ = nullptr;  // PatternWidth() x PatternHeight(), row by row; null when empty
};

#define COLOR_PATTERN_CONSTANT(name, top, red, green, blue)                              \
  inline constexpr ColorPatternConstant name{uint32_t(top) << 24 | uint32_t(red) << 16 | \
                                             uint32_t(green) << 8 | uint32_t(blue)};
#include "shapes/float/ColorPatternConstants.def"
#undef COLOR_PATTERN_CONSTANT
