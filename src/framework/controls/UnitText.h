#pragma once
// Lengths written back as text with a unit: the pixel value converted and followed by the unit's
// suffix, always with "." as the decimal point, so that the text reads back the same whatever
// the user's locale.

#include <string>

#include "framework/Units.h"

namespace Vonti::Tessary::Framework {

template <>
class Units<float> {
 public:
  // Units as `Units<long>` numbers them; 1 and any unknown unit write plain pixels.
  static std::wstring toUnit(float pixels, long unit);
};

}  // namespace Vonti::Tessary::Framework
