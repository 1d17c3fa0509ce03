#pragma once
// The words of a made-up style name, in the order they are written, and the classic seven-bit
// style words that older files and interface code store.

#include <array>
#include <cstdint>

#include "kvcore/fonts/KVFont.h"

struct KVStyleWord {
  std::uint32_t bit;
  char const* word;
};

inline constexpr std::array<KVStyleWord, 13> kKVStyleWords = {{
    {kKVStyleExtraLight, "Extra Light"},
    {kKVStyleLight, "Light"},
    {kKVStyleThin, "Thin"},
    {kKVStyleMedium, "Medium"},
    {kKVStyleHeavy, "Heavy"},
    {kKVStyleSemiBold, "SemiBold"},
    {kKVStyleBold, "Bold"},
    {kKVStyleExtraBold, "Extra Bold"},
    {kKVStyleCondensed, "Condensed"},
    {kKVStyleExtended, "Extended"},
    {kKVStyleOutline, "Outline"},
    {kKVStyleShadow, "Shadow"},
    {kKVStyleItalic, "Italic"},
}};

struct KVClassicStyleBit {
  std::uint16_t classic;
  std::uint32_t style;
};

// The classic style word's bits and the library's: seven correspond one to one.
inline constexpr std::array<KVClassicStyleBit, 7> kKVClassicStyleBits = {{
    {1, kKVStyleBold},
    {2, kKVStyleItalic},
    {4, kKVStyleUnderline},
    {8, kKVStyleOutline},
    {16, kKVStyleShadow},
    {32, kKVStyleCondensed},
    {64, kKVStyleExtended},
}};

constexpr std::uint32_t MacStyle2KVFontStyle(short classic) {
  std::uint32_t style = 0;
  for (KVClassicStyleBit const& bit : kKVClassicStyleBits)
    if (static_cast<std::uint16_t>(classic) & bit.classic) style |= bit.style;
  return style;
}

// All other library bits are dropped.
constexpr std::uint16_t KVFontStyle2MacStyle(std::uint32_t style) {
  std::uint16_t classic = 0;
  for (KVClassicStyleBit const& bit : kKVClassicStyleBits)
    if (style & bit.style) classic = static_cast<std::uint16_t>(classic | bit.classic);
  return classic;
}
