#include "framework/controls/UnitText.h"

#include <sstream>

#include "framework/NumberLocale.h"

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
  std::wostringstream out;
  out.imbue(localeWithDecimalPoint(L'.'));
  out << float(value);
  std::wistringstream in(out.str());
  std::wstring word;
  in >> word;
  return word + suffix;
}

}  // namespace Vonti::Tessary::Framework
