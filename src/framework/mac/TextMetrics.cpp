/*
 * Measures text with the platform's text functions at the theme's system font size.
 */
#include "framework/mac/TextMetrics.h"

#include "kvcore/strings/KVString.h"
#include "platform/surfaces/Text.h"
#include "platform/controls/ThemeMetrics.h"

namespace Vonti::Tessary::Framework::Mac {

Size TextMetrics::measureString(const std::wstring& text) {
  const platform::FontSpec spec{double(platform::themeMetric(platform::ThemeMetric::SystemFontSize))};
  const platform::FontMetrics metrics = platform::fontMetrics(spec);
  // Ascent and descent are added before the fraction is cut: 12.6 and 3.6 give 16, not 15.
  return {long(platform::textWidth(w_to_utf8(text), spec)), long(metrics.ascent + metrics.descent)};
}

}  // namespace Vonti::Tessary::Framework::Mac
