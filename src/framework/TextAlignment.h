#pragma once
// The alignment and overflow rule of a caption: one horizontal, one overflow and one vertical
// choice in three groups of bits. Assigning one alignment to another changes only the groups the
// new one mentions, so a description file's "text-style" may name just the part it changes. Its
// text form ("right;v-center;") is read and written through VntPref like every preference value.

#include <string>

#include "framework/VntPref.h"

namespace Vonti::Tessary::Framework {

class TextAlignment {
 public:
  enum : unsigned long {
    kLeft = 1,
    kRight = 2,
    kHCenter = 4,
    kTruncate = 8,
    kEllipsis = 16,
    kWrap = 32,
    kFit = 64,
    kTop = 128,
    kBottom = 256,
    kVCenter = 512,
  };
  static constexpr unsigned long kHorizontalGroup = 7;
  static constexpr unsigned long kOverflowGroup = 120;
  static constexpr unsigned long kVerticalGroup = 896;

  TextAlignment(unsigned long value = 0) : bits(value) {}
  TextAlignment(const TextAlignment& other) = default;
  operator int() const { return static_cast<int>(bits); }

  // Group by group: a group in which `other` has a bit takes `other`'s bits; the others stay.
  TextAlignment& operator=(const TextAlignment& other);
  TextAlignment& operator=(unsigned long value) { return *this = TextAlignment(value); }

  bool isLeft() const { return bits & kLeft; }
  bool isRight() const { return bits & kRight; }
  bool isCenter() const { return bits & kHCenter; }
  bool isTruncate() const { return bits & kTruncate; }
  bool isEllipsis() const { return bits & kEllipsis; }
  bool isWrap() const { return bits & kWrap; }
  bool isFit() const { return bits & kFit; }
  bool isTop() const { return bits & kTop; }
  bool isBottom() const { return bits & kBottom; }
  bool isVCenter() const { return bits & kVCenter; }

  unsigned long bits;
};

}  // namespace Vonti::Tessary::Framework

namespace VntPref::Detail {

// Each set bit as its word and a ";" in a fixed order; read back by looking for the words, the
// first found of each group counting. Never throws.
template <>
class ConversionPolicy<Vonti::Tessary::Framework::TextAlignment> : public IConversionPolicy {
 public:
  std::wstring ToString(const ObjectHolder& holder) const override;
  ObjectHolder FromString(const std::wstring& text) const override;
  IConversionPolicy* Clone() const override { return new ConversionPolicy; }
};

}  // namespace VntPref::Detail
