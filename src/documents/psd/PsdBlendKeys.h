// The blend keys of Photoshop layer records and the program's composite methods: the key each
// method is written with, and the method each key is read as.
#pragma once

#include <cstdint>

#include "documents/psd/PsdBytes.h"

struct PsdBlendRow {
  std::uint32_t key;
  short method;  // the method the key is read as
};

inline constexpr PsdBlendRow kPsdBlendKeys[] = {
    {psd::code("norm"), 8},  {psd::code("mul "), 11}, {psd::code("scrn"), 12}, {psd::code("over"), 13},
    {psd::code("sLit"), 14}, {psd::code("hLit"), 15}, {psd::code("dark"), 17}, {psd::code("lite"), 18},
    {psd::code("diff"), 19}, {psd::code("diss"), 9},  {psd::code("hue "), 21}, {psd::code("sat "), 22},
    {psd::code("colr"), 23}, {psd::code("lum "), 24},
};

// The key a layer of the composite method is written with (four zero bytes for a method Photoshop
// has no key for); `wet`: the layer holds digital wet paint, which darkens as a multiply.
std::uint32_t psd_blend_key(short method, bool wet);
// The method a key is read as; -1 for a key not in the table (the layer keeps its default).
short psd_composite_method(std::uint32_t key);
