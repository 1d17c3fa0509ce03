/*
 * Holds the out-of-line colour arithmetic: integer hue conversions and the two subtractive mixes.
 * The mixes turn channels into absorptions through one table, add them, and read the sum back as a
 * channel through the other. The plain entry points fetch the table pair on every call and pass it
 * to their _on forms, which take it from the caller. Nothing here writes shared state.
 */
#include "raster/colour/ColourRoutines.h"

#include <algorithm>
#include <cmath>

#include "outside/lumivane/ColourMixTables.h"
#include "raster/HostInfo.h"

namespace {

inline int channel(pixel_word c, int shift) { return int((c >> shift) & 0xFF); }

inline pixel_word limit255(int v) { return pixel_word(std::clamp(v, 0, 255)); }

inline pixel_word pack_rgb(int r, int g, int b) { return limit255(r) << 16 | limit255(g) << 8 | limit255(b); }

}  // namespace

pixel_word RIP_rgb2hsb(pixel_word c) { return hsb_of(c); }

pixel_word RIP_hsb2rgb(pixel_word v) { return rgb_of_hsb(v); }

pixel_word RIP_rgb2hsv(pixel_word c) {
  const int r = channel(c, 16), g = channel(c, 8), b = channel(c, 0);
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  const int sum = max + min;
  const int delta = max - min;
  // Rounds up, so a sum of 255 gives 128, the last lightness that the lower-half formula takes
  // here and in RIP_hsv2rgb.
  const int light = (sum + 1) >> 1;
  int hue = 0, sat = 0;
  if (delta != 0) {
    const int den = light <= 128 ? sum : 511 - sum;
    sat = std::min(delta * 256 / den, 255);
    int num;
    // Red's and green's offsets go in before the division, so offset and remainder truncate
    // together: pure red gives 85 and pure green 170.
    if (r == max) {
      num = (g - b) * 256 + 512 * delta;
    } else if (g == max) {
      num = (b - r) * 256 + 1024 * delta;
    } else {
      num = (r - g) * 256;
    }
    hue = num / (6 * delta);
  }
  return pixel_word(hue & 0xFF) << 24 | pixel_word(sat) << 16 | pixel_word(light) << 8 | (c >> 24);
}

pixel_word RIP_hsv2rgb(pixel_word v) {
  const int h = channel(v, 24), s = channel(v, 16), l = channel(v, 8);
  int big = l <= 128 ? (l * (s + 256)) >> 8 : s + l - ((s * l) >> 8);
  int small = 2 * l - big;
  // The spread is taken before the caps below, which do bite: s = l = 255 makes big 256.
  const int c = big - small;
  const int k = 6 * c;
  big = std::min(big, 255);
  small = std::min(small, 255);
  // Six spreads over a whole turn of 255 steps, so q passes c near hue 42, is 2c at 85 and 4c at
  // 170. The sectors add or subtract those multiples to start their ramps at small or big.
  const int q = h * k / 255;
  int r, g, b;
  if (h <= 42) {
    r = small + q, g = small, b = big;
  } else if (h <= 84) {
    r = big, g = small, b = small + 2 * c - q;
  } else if (h <= 127) {
    r = big, g = small + (((h - 85) * k) >> 8), b = small;
  } else if (h <= 170) {
    r = small + 4 * c - q, g = big, b = small;
  } else if (h <= 212) {
    r = small, g = big, b = small - 4 * c + q;
  } else {
    r = small, g = small + 6 * c - q, b = big;
  }
  return (v & 0xFF) << 24 | pack_rgb(r, g, b);
}

ColourMixTables RIP_colour_mix_tables() {
  // The pair is taken whole: if either pointer is null both tables come from Lumivane, so the two
  // sources are never mixed.
  if (HostInfoStorage::absorption_table && HostInfoStorage::density_table) {
    return {HostInfoStorage::absorption_table, HostInfoStorage::density_table};
  }
  return {Lumivane::getAbsorptionTable(), Lumivane::getDensityTable()};
}

short RIP_absorption_at(const ColourMixTables& t, long index) {
  return t.absorption[std::clamp(index, 0L, long(Lumivane::kAbsorptionTableLength - 1))];
}

unsigned char RIP_density_at(const ColourMixTables& t, long index) {
  return t.density[std::clamp(index, 0L, long(Lumivane::kDensityTableLength - 1))];
}

pixel_word RIP_colormix1(pixel_word d, pixel_word s, unsigned short w) {
  return RIP_colormix1_on(RIP_colour_mix_tables(), d, s, w);
}

pixel_word RIP_colormix1_on(const ColourMixTables& t, pixel_word d, pixel_word s, unsigned short w) {
  return RIP_dye_on(t, d, s, w, 1);
}

pixel_word RIP_dye_on(const ColourMixTables& t, pixel_word d, pixel_word s, unsigned short w, int strength) {
  pixel_word out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // w / 65535 of s's absorption, rounded half away from zero.
    const int64_t laid = int64_t(t.absorption[channel(s, shift)]) * strength * w;
    // The division truncates toward zero, so the half must carry the sign: an absorption of 3 at w
    // = 32768 and strength 1 is 1.5 and gives 2, and -3 gives -2.
    const int64_t added = (laid + (laid < 0 ? -32767 : 32767)) / 65535;
    out |= pixel_word(RIP_density_at(t, long(t.absorption[channel(d, shift)] + added))) << shift;
  }
  return out;
}

pixel_word colormix_gelcover(pixel_word d, pixel_word s, unsigned short w) {
  return colormix_gelcover_on(RIP_colour_mix_tables(), d, s, w);
}

pixel_word colormix_gelcover_on(const ColourMixTables& t, pixel_word d, pixel_word s, unsigned short w) {
  // Both ends return a pixel's own channels, without the trip through the tables.
  if (w == 0) return d & 0x00FFFFFF;
  if (w == 65535) return s & 0x00FFFFFF;
  const int32_t h = w >> 1;
  // In 65536ths, cover is the weight squared and gel the weight times its remainder, together
  // about w. Half weight, 32768, gives 16384 and 16383: a quarter each.
  const int32_t cover = (h * h) >> 14;
  const int32_t gel = (h * ((65535 - w) >> 1)) >> 14;
  pixel_word out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t dc = channel(d, shift), sc = channel(s, shift);
    const int32_t covered = dc + (((sc - dc) * cover + 32768) >> 16);  // to the nearest step
    // The dye is laid over the covered channel, not over d, and uses s's own absorption scaled by
    // gel.
    const int32_t index = RIP_absorption_at(t, covered) + ((int32_t(t.absorption[sc]) * gel) >> 16);
    out |= pixel_word(RIP_density_at(t, index)) << shift;
  }
  return out;
}

// a receives the transparency byte as stored, so 0 means opaque.
void RIP_getARGB(pixel_word c, short& a, short& r, short& g, short& b) {
  a = short(c >> 24);
  r = short(channel(c, 16));
  g = short(channel(c, 8));
  b = short(channel(c, 0));
}
