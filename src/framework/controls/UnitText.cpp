#include "framework/controls/UnitText.h"

#include <charconv>

namespace Vonti::Tessary::Framework {

std::wstring Units<float>::toUnit(float pixels, long unit) {
  const ScreenMeasures screen = screenMeasures();
  const double p = pixels;
  double value = p;
  const wchar_t* suffix = L"";
  switch (unit) {
    case Units<long>::kMillimetres:
      value = p / (double(screen.dpi) * 0.0393700787);
      suffix = L"mm";
      break;
    case Units<long>::kCentimetres:
      value = p / (double(screen.dpi) * 0.393700787);
      suffix = L"cm";
      break;
    case Units<long>::kInches:
      value = p / double(screen.dpi);
      suffix = L"in";
      break;
    case Units<long>::kScreenWidthPercent:
      value = p * 100.0 / double(screen.width);
      suffix = L"%w";
      break;
    case Units<long>::kScreenHeightPercent:
      value = p * 100.0 / double(screen.height);
      suffix = L"%h";
      break;
    case Units<long>::kBaseUnits:
      value = p / double(screen.baseUnit);
      suffix = L"u";
      break;
    default:
      break;
  }
  // Six significant digits with a point whatever the user's locale, as a stream's default gives:
  // without a stream and its locale, which every window's four lengths paid for at start-up.
  char text[32];
  char* const end =
      std::to_chars(text, text + sizeof text, double(float(value)), std::chars_format::general, 6).ptr;
  std::wstring word(text, end);
  return word + suffix;
}

}  // namespace Vonti::Tessary::Framework
