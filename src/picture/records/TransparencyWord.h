// The transparency coding of layer pixels: a transparency word holds a transparency t in its top
// byte (0 opaque, 255 transparent) and the colour seen over white at full strength in its low
// three bytes. Inline: the brush methods decode and encode every pixel of a layer they paint.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace transparency_word_detail {

// 0x7F8000 / (255 - m): the scale that stretches a colour kept under transparency m.
constexpr std::array<int32_t, 255> kStretch = [] {
  std::array<int32_t, 255> t{};
  for (int m = 0; m < 255; ++m) t[std::size_t(m)] = 0x7F8000 / (255 - m);
  return t;
}();

inline short Visible(uint32_t c, int t) {
  return short(255 - (((255 - int(c)) * ((255 - t) * 257) + 32768) >> 16));
}

}  // namespace transparency_word_detail

// Splits a transparency word: alpha is its transparency, and red, green and blue the visible
// colour c' = 255 - (((255 - c) x (255 - t) x 257 + 32768) >> 16). A word of transparency 0 gives
// its stored bytes; the result says whether the transparency was non-zero.
inline bool trans_mask_decode(uint32_t value, short& alpha, short& red, short& green, short& blue) {
  const int t = int(value >> 24);
  alpha = short(t);
  if (t == 0) {
    red = short((value >> 16) & 0xFF), green = short((value >> 8) & 0xFF), blue = short(value & 0xFF);
    return false;
  }
  using transparency_word_detail::Visible;
  red = Visible((value >> 16) & 0xFF, t), green = Visible((value >> 8) & 0xFF, t),
  blue = Visible(value & 0xFF, t);
  return true;
}

// Decodes a transparency word for painting with a further coverage (0 none .. 255 full; more
// counts as full). False when the coverage is 0: the pixel takes no paint and the outputs stay as
// they were. Otherwise the colour is decoded and alpha becomes the transparency left once the
// pixel's opacity is united with the coverage (0 for an opaque pixel or a full coverage).
inline bool trans_mask_load(uint32_t value, int coverage, short& alpha, short& red, short& green,
                            short& blue) {
  if (coverage <= 0) return false;
  // A weight of exactly 1.0 arrives as 256 (w >> 7); past 255 the union below would go negative.
  const int e = coverage > 255 ? 255 : coverage;
  if (!trans_mask_decode(value, alpha, red, green, blue)) return true;
  const int a = alpha;
  if (e == 255 || a == 255) {
    alpha = short(255 - e);
  } else {
    alpha = short(255 - ((((255 - a) * (255 - e) * 257 + 32768) >> 16) + e));
  }
  return true;
}

// Encodes a transparency (0 opaque .. 255) and a visible colour (each 0 .. 255) into a word. Between the two
// ends the stored transparency is the least of alpha and the three channels (a colour seen through
// transparency m has no channel below m), and the channels are stretched so that decoding gives the colour
// back.
inline uint32_t trans_mask_encode(short alpha, short red, short green, short blue) {
  if (alpha == 0 || alpha == 255)
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
  int m = alpha;
  if (red < m) m = red;
  if (green < m) m = green;
  if (blue < m) m = blue;
  const int32_t k = transparency_word_detail::kStretch[std::size_t(m)];
  const auto stored = [m, k](int c) { return uint32_t(((c - m) * k + 0x4000) >> 15); };
  return uint32_t(m) << 24 | stored(red) << 16 | stored(green) << 8 | stored(blue);
}

// Encodes as trans_mask_encode and writes the word to *pixel.
inline uint32_t trans_mask_store(uint32_t* pixel, short alpha, short red, short green, short blue) {
  *pixel = trans_mask_encode(alpha, red, green, blue);
  return *pixel;
}
