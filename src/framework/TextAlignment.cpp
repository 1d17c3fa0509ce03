#include "framework/TextAlignment.h"

#include <array>

namespace Vonti::Tessary::Framework {

TextAlignment& TextAlignment::operator=(const TextAlignment& other) {
  for (unsigned long group : {kHorizontalGroup, kOverflowGroup, kVerticalGroup})
    if (other.bits & group) bits = (bits & ~group) | (other.bits & group);
  return *this;
}

}  // namespace Vonti::Tessary::Framework

namespace VntPref::Detail {

namespace {

using Vonti::Tessary::Framework::TextAlignment;

struct Word {
  unsigned long bit;
  const wchar_t* text;
};

// The order in which the words are written.
constexpr std::array<Word, 10> kWords = {{
    {TextAlignment::kLeft, L"left"},
    {TextAlignment::kRight, L"right"},
    {TextAlignment::kHCenter, L"h-center"},
    {TextAlignment::kTruncate, L"truncate"},
    {TextAlignment::kEllipsis, L"ellipsis"},
    {TextAlignment::kWrap, L"wrap"},
    {TextAlignment::kTop, L"top"},
    {TextAlignment::kBottom, L"bottom"},
    {TextAlignment::kVCenter, L"v-center"},
    {TextAlignment::kFit, L"fit"},
}};

// The words of each group in the order they are looked for.
constexpr std::array<std::array<Word, 4>, 3> kGroups = {{
    {{{TextAlignment::kLeft, L"left"},
      {TextAlignment::kRight, L"right"},
      {TextAlignment::kHCenter, L"h-center"}}},
    {{{TextAlignment::kTop, L"top"},
      {TextAlignment::kBottom, L"bottom"},
      {TextAlignment::kVCenter, L"v-center"}}},
    {{{TextAlignment::kTruncate, L"truncate"},
      {TextAlignment::kEllipsis, L"ellipsis"},
      {TextAlignment::kWrap, L"wrap"},
      {TextAlignment::kFit, L"fit"}}},
}};

}  // namespace

std::wstring ConversionPolicy<TextAlignment>::ToString(const ObjectHolder& holder) const {
  const unsigned long bits = holder.Get<TextAlignment>().bits;
  std::wstring text;
  for (const Word& word : kWords)
    if (bits & word.bit) text += std::wstring(word.text) + L";";
  return text;
}

ObjectHolder ConversionPolicy<TextAlignment>::FromString(const std::wstring& text) const {
  unsigned long bits = 0;
  for (const auto& group : kGroups) {
    for (const Word& word : group) {
      if (word.text && text.find(word.text) != std::wstring::npos) {
        bits |= word.bit;
        break;
      }
    }
  }
  return ObjectHolder(TextAlignment(bits));
}

}  // namespace VntPref::Detail
