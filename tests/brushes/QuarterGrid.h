// A speckle pattern for the bristle brushes' tests: four speckles per cell at the quarter points,
// each of radius 1/4, as the 'PST2' resource holds it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/BigEndian.h"

inline std::vector<uint8_t> QuarterGrid() {
  constexpr uint32_t q = 0x40000000u, h = 0xC0000000u, r2 = 0x10000000u;
  std::vector<uint8_t> data(2 + 4 * 12);
  platform::storeBE(data.data(), int16_t(4));
  const std::array<std::array<uint32_t, 3>, 4> records{{{q, q, r2}, {h, q, r2}, {q, h, r2}, {h, h, r2}}};
  for (size_t k = 0; k < 4; ++k)
    for (int f = 0; f < 3; ++f) platform::storeBE32(data.data() + 2 + 12 * k + 4 * f, records[k][size_t(f)]);
  return data;
}
