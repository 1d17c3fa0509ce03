#include "framework/Units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>

#include "framework/FrameworkHost.h"
#include "framework/FrameworkRect.h"
#include "kvcore/strings/KVString.h"
#include "platform/windows/ScreenMetrics.h"

namespace Vonti::Tessary::Framework {

namespace {

struct UnitWord {
  const wchar_t* text;
  long unit;
};
// Looked for in this order: the first found anywhere in the text decides ("10 points" is inches).
constexpr std::array<UnitWord, 7> kUnitWords = {{
    {L"px", Units<long>::kPixels},
    {L"cm", Units<long>::kCentimetres},
    {L"mm", Units<long>::kMillimetres},
    {L"in", Units<long>::kInches},
    {L"u", Units<long>::kBaseUnits},
    {L"%w", Units<long>::kScreenWidthPercent},
    {L"%h", Units<long>::kScreenHeightPercent},
}};

// A plain whole number at the start of `text` (a sign, at most seven digits, and then no point or
// exponent), as nearly every length in a description is: read as it stands, as a stream reads it.
// False for anything else, which a stream reads.
bool PlainWhole(const std::wstring& text, float& value) {
  const bool negative = !text.empty() && text[0] == L'-';
  std::size_t i = negative ? 1 : 0, digits = 0;
  long v = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    if (++digits > 7) return false;
    v = v * 10 + long(text[i] - L'0');
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == L'.' || text[i] == L'e' || text[i] == L'E')) return false;
  value = negative ? -float(v) : float(v);
  return true;
}

platform::Backend* Screen() {
  auto backend = framework_host_hooks().backend;
  return backend ? backend() : nullptr;
}

}  // namespace

ScreenMeasures screenMeasures() {
  ScreenMeasures measures;
  measures.baseUnit = 0.8f * platform::kMenuBarHeight;
  if (platform::Backend* backend = Screen()) {
    measures.width = backend->screen().width();
    measures.height = backend->screen().height();
    float x = 0, y = 0;
    if (backend->queryDPI(&x, &y) && std::max(x, y) > 0) measures.dpi = std::max(x, y);
  }
  return measures;
}

long Units<long>::getUnit(const std::wstring& text) {
  for (const UnitWord& word : kUnitWords)
    if (text.find(word.text) != std::wstring::npos) return word.unit;
  return kPixels;
}

long Units<long>::toPixels(const std::wstring& text) {
  if (text.empty()) return -1;
  // Description files write numbers with a point, whatever the user's locale.
  float value = -1.0f;
  if (!PlainWhole(text, value)) {
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    if (!(in >> value)) value = -1.0f;
  }
  const ScreenMeasures screen = screenMeasures();
  double pixels = value;
  switch (getUnit(text)) {
    case kInches:
      pixels = double(value) * screen.dpi;
      break;
    case kCentimetres:
      pixels = double(value) * screen.dpi * 0.393700787;
      break;
    case kMillimetres:
      pixels = double(value) * screen.dpi * 0.0393700787;
      break;
    case kBaseUnits:
      pixels = double(value) * screen.baseUnit;
      break;
    case kScreenWidthPercent:
      pixels = double(screen.width) * value * 0.01;
      break;
    case kScreenHeightPercent:
      pixels = double(screen.height) * value * 0.01;
      break;
    default:
      break;
  }
  return static_cast<long>(pixels);
}

long Units<long>::toPixels(const std::string& text) { return toPixels(utf8_to_w(text)); }

Rect Rect::getScreenRect() {
  const ScreenMeasures screen = screenMeasures();
  return Rect(0, 0, screen.width, screen.height);
}

Rect Rect::getMainWindowRect() {
  Rect rect = getScreenRect();
  auto showScrollBars = framework_host_hooks().show_scroll_bars;
  if (showScrollBars && showScrollBars()) {
    rect.width -= platform::kScrollBarWidth;
    rect.height -= platform::kScrollBarWidth;
  }
  return rect;
}

platform::EdgeRect Rect::getMacRect() const {
  // Cut to 16 bits, so the sums may wrap (an extent not yet given is the most negative value).
  auto cut = [](long a, long b = 0) {
    return static_cast<std::int16_t>(static_cast<unsigned long>(a) + static_cast<unsigned long>(b));
  };
  return {cut(y), cut(x), cut(y, height), cut(x, width)};
}

void Rect::scale(double factor) {
  width = static_cast<long>(double(width) * factor);
  height = static_cast<long>(double(height) * factor);
}

void Size::scale(double factor) {
  width = static_cast<long>(double(width) * factor);
  height = static_cast<long>(double(height) * factor);
}

void Size::clamp(long minWidth, long minHeight, long maxWidth, long maxHeight) {
  if (minWidth != kNotSet && width < minWidth) width = minWidth;
  if (minHeight != kNotSet && height < minHeight) height = minHeight;
  if (maxWidth != kNotSet && width > maxWidth) width = maxWidth;
  if (maxHeight != kNotSet && height > maxHeight) height = maxHeight;
}

float Point::distance(const Point& a, const Point& b) {
  const long dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(float(dx * dx) + float(dy * dy));
}

void Rect::inflate(long dx, long dy) {
  x -= dx / 2;
  width += dx;
  height += dy;
  y -= dy / 2;
}

}  // namespace Vonti::Tessary::Framework
