// A colour change that treats each channel on its own, at one strength for every pixel, comes
// down to three 256-entry tables: built once per run from the change applied to the 256 greys,
// then one lookup per channel instead of the whole change per pixel.
#pragma once

#include <cstdint>

namespace effects {

struct ChannelTables {
  uint8_t red[256], green[256], blue[256];

  // `change` maps 0x00RRGGBB to 0x00RRGGBB and must treat each channel independently.
  template <class Change>
  explicit ChannelTables(Change change) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t out = change(c << 16 | c << 8 | c);
      red[c] = uint8_t(out >> 16);
      green[c] = uint8_t(out >> 8);
      blue[c] = uint8_t(out);
    }
  }
  // The pixel changed, its top byte kept.
  uint32_t operator()(uint32_t p) const {
    return (p & 0xFF000000u) | uint32_t(red[(p >> 16) & 0xFF]) << 16 | uint32_t(green[(p >> 8) & 0xFF]) << 8 |
           blue[p & 0xFF];
  }
};

}  // namespace effects
