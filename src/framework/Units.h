#pragma once
// The lengths of description files in pixels: a number, optionally with a unit anywhere after
// it: "px" pixels, "cm", "mm", "in" inches, "u" base units (0.8 menu-bar heights), "%w" and "%h"
// per cent of the screen's width and height.

#include <string>

namespace Vonti::Tessary::Framework {

template <class T>
class Units;

template <>
class Units<long> {
 public:
  enum Unit : long {
    kPixels = 1,
    kMillimetres = 2,
    kCentimetres = 3,
    kInches = 4,
    kScreenWidthPercent = 5,
    kScreenHeightPercent = 6,
    kBaseUnits = 999,
  };

  // The first unit found in the text; pixels when there is none.
  static long getUnit(const std::wstring& text);
  // The length in whole pixels (truncated toward zero); -1 for the empty text, and a text with
  // no number counts as -1 of its unit.
  static long toPixels(const std::wstring& text);
  static long toPixels(const std::string& text);
};

// What lengths are measured against: the main screen's size, its resolution in dots per inch
// (96 when the system cannot say) and the base unit in pixels.
struct ScreenMeasures {
  long width = 0;
  long height = 0;
  float dpi = 96.0f;
  float baseUnit = 0.0f;
};
ScreenMeasures screenMeasures();

}  // namespace Vonti::Tessary::Framework
