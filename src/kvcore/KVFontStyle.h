#pragma once
// The words of a made-up style name, in the order they are written.

#include <array>
#include <cstdint>

#include "kvcore/KVFont.h"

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
