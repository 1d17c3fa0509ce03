#pragma once
// The size of a text in the theme's system font, for controls that size themselves to their
// captions.

#include <string>

#include "framework/FrameworkRect.h"

namespace Vonti::Tessary::Framework::Mac {

class TextMetrics {
 public:
  // One line, no width limit; both extents truncated toward zero.
  static Size measureString(const std::wstring& text);
};

}  // namespace Vonti::Tessary::Framework::Mac
