/*
 * Fits an area into a box, samples it at that size and works out the wavy rake lines to draw over
 * it, with the one-bit dashes for them. Rows and columns share one index rule, so both axes round
 * alike. The rake is computed in 16.16 fixed point from fractions of the preview's size. The dash
 * patterns are built at compile time and only looked up afterwards.
 */
#include "effects/esoterica/MarblingPreview.h"

#include <algorithm>
#include <cmath>

#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"

namespace {

// A dash of four pixels and a gap of four, shifted by `k` along the pull.
constexpr std::uint8_t Dash(int k) {
  // Rotates the byte right by k, so 1 turns 0xF0 into 0x78. The mask makes 8 count as 0.
  const unsigned bits = 0xF0u;
  k &= 7;
  return std::uint8_t(((bits >> k) | (bits << (8 - k))) & 0xFF);
}

// Rows of a pattern whose dashes run along x (every row alike) or along y (whole rows on or off).
constexpr std::array<std::array<MarblePattern, 8>, 4> MakePatterns() {
  std::array<std::array<MarblePattern, 8>, 4> out{};
  for (int k = 0; k < 8; ++k)
    for (int r = 0; r < 8; ++r) {
      out[kMarbleLeftToRight][std::size_t(k)][std::size_t(r)] = Dash(k);
      out[kMarbleRightToLeft][std::size_t(k)][std::size_t(r)] = Dash(8 - k);
      // With k = 0 rows 0 to 3 are on, with k = 1 rows 1 to 4.
      out[kMarbleTopToBottom][std::size_t(k)][std::size_t(r)] = (((r - k) & 7) < 4) ? 0xFF : 0x00;
      out[kMarbleBottomToTop][std::size_t(k)][std::size_t(r)] = (((r + k) & 7) < 4) ? 0xFF : 0x00;
    }
  return out;
}
constexpr auto kPatterns = MakePatterns();

}  // namespace

Rect marble_preview_rect(const Rect& box, int w, int h) {
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  Rect r = box;
  if (w <= 0 || h <= 0) return r;
  if (h < w) {
    // Adding w / 2 rounds the division: 200 x 50 in a 100 x 100 box gives (100 + 5000) / 200 = 25
    // rows.
    const int ph = std::clamp((w / 2 + h * bw) / w, 1, std::max(bh, 1));
    r.top = short(box.top + (bh - ph) / 2);
    r.bottom = short(r.top + ph);
  } else {
    const int pw = std::clamp((bh * w + h / 2) / h, 1, std::max(bw, 1));
    r.left = short(box.left + (bw - pw) / 2);
    r.right = short(r.left + pw);
  }
  return r;
}

int marble_sample_index(int i, int n, int extent) {
  if (n <= 1) return (extent - 1) / 2;
  // For n = 3 and extent 10 the indices are 0, 5 and 9.
  return ((n - 1) / 2 + i * (extent - 1)) / (n - 1);
}

std::vector<std::uint32_t> mb_sample_pixmap(picture* pic, const Rect& area, int pw, int ph) {
  std::vector<std::uint32_t> out(std::size_t(std::max(pw, 0)) * std::size_t(std::max(ph, 0)));
  const int w = area.right - area.left, h = area.bottom - area.top;
  for (int j = 0; j < ph; ++j) {
    const short y = short(area.top + marble_sample_index(j, ph, h));
    for (int i = 0; i < pw; ++i)
      out[std::size_t(j) * std::size_t(pw) + std::size_t(i)] =
          load_pixel(pic, short(area.left + marble_sample_index(i, pw, w)), y);
  }
  return out;
}

MarbleRake marble_rake(long spacing, long offset, long waviness, long wavelength, long phase, int L, int A) {
  MarbleRake rake;
  if (L <= 0 || A <= 0) return rake;
  // Offset and waviness are fractions of this spacing, as the phase is of the wavelength.
  const long S = long(double(spacing) * double(long(A) << 16) / 65536.0);
  const long O = long(double(offset) * double(S) / 65536.0);
  const long M = long(double(S) * double(waviness) / 65536.0);
  const long WL = long(double(wavelength) * double(long(L) << 16) / 65536.0);
  const long P = long(double(phase) * double(WL) / 65536.0);
  rake.offsets.assign(std::size_t(L), 0);
  // Without a wavelength the lines are straight.
  if (WL != 0 && M != 0)
    for (int i = 0; i < L; ++i) {
      const double turned = std::trunc(double((std::int64_t(i) << 16) + P) * 411776.0 / 65536.0);
      const double angle = std::trunc(turned / double(WL) * 65536.0) / 65536.0;
      const std::int64_t sine = std::int64_t(std::sin(angle) * 1073741824.0);
      rake.offsets[std::size_t(i)] = std::int32_t(sine * M / 1073741824);
    }
  // The loops below step by S and would not end if it were zero.
  if (S <= 0) return rake;
  const auto [lo, hi] = std::minmax_element(rake.offsets.begin(), rake.offsets.end());
  // Backs up until no earlier line could show: in pixels, with S = 10, p = 5 and a peak of 6, p
  // becomes -5 and its crest at 1 is drawn.
  std::int64_t p = O;
  while (0 < p + *hi - S) p -= S;
  for (; p + *lo < (std::int64_t(A) << 16); p += S) rake.lines.push_back(p);
  return rake;
}

const MarblePattern& marble_dash_pattern(int direction, int index) {
  return kPatterns[std::size_t(std::clamp(direction, 0, 3))][std::size_t(index & 7)];
}
