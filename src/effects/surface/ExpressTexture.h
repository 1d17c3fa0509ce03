// Express Texture: the target as a high-contrast grey image through which a texture shows: each
// pixel's luminance plus a share of the source's value (the paper grain, the image's or the clone
// source's luminance, or a mask), less a threshold, stretched by the square of the contrast
// around mid-grey. On a layer whose transparency is shown as a mask, the transparency changes and
// the colour stays.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenExpressTexture = 149;
constexpr short kExpressTextureDialog = 22;
constexpr short kExpressSourceMenu = 95;
constexpr short kExpressEditorMenu = 123;
constexpr short kExpressProgressTitle = 112;

// Paper, Image and Clone-source luminance, then the masks; both fallbacks are Paper.
inline constexpr SourceMenu kExpressSources{
    {StrengthSource::Paper, StrengthSource::Image, StrengthSource::Clone, StrengthSource::Paper}, 3, 1, 1};

struct ExpressSettings {
  short ge_using = 1;
  double ge_thresh1 = 1.1;   // subtracted as a grey level (x 255)
  double ge_thresh2 = 0.8;   // the share of the source
  double ge_contrast = 3.0;  // the stretch is its square
  bool ge_use_mask = false;
};
ExpressSettings& express_settings();

// The grey a base value (luminance, or the top byte in alpha mode) and a source byte become.
constexpr uint8_t express_value(int base, int src, int16_t T, int32_t S, int32_t C) {
  int64_t const v = ((int64_t(base + int((int64_t(src) * S) >> 16) - T) * C) >> 16) + 128;
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The same in 32 bits: exact while the constants are those of settings from 0 to 4
// (express_value_narrow_fits), whose products stay below 2^31.
constexpr bool express_value_narrow_fits(int16_t T, int32_t S, int32_t C) {
  return T >= 0 && T <= 1020 && S >= 0 && S <= 262144 && C >= 0 && C <= 1048576;
}
constexpr uint8_t express_value_narrow(int base, int src, int16_t T, int32_t S, int32_t C) {
  int32_t const v = (((base + ((src * S) >> 16) - T) * C) >> 16) + 128;
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// And in 16-bit steps, which rows run eight or sixteen pixels at a time, for the same constants:
// S and C each cut into a whole part and a 16-bit fraction, (x * S) >> 16 being x * whole plus
// the high half of x * fraction. Within those bounds every partial value fits 16 bits: the shifted
// source share is at most 1020, the base less the threshold from -1020 to 1275, and its stretch
// at most 20400. The contrast's fraction is multiplied as a signed number: from 0x8000 on that
// reads it 65536 low, which takes the base less the threshold off the high half (c_fix adds it back).
struct ExpressHalves {
  int16_t T;
  uint16_t s_whole, s_fraction;
  int16_t c_whole, c_fraction;
  int16_t c_fix;  // all ones when c_fraction reads its fraction 65536 low
};
constexpr ExpressHalves express_halves(int16_t T, int32_t S, int32_t C) {
  return {T,
          uint16_t(S >> 16),
          uint16_t(S & 0xFFFF),
          int16_t(C >> 16),
          int16_t(uint16_t(C & 0xFFFF)),
          int16_t((C & 0x8000) ? -1 : 0)};
}
constexpr uint8_t express_value_halves(int base, int src, const ExpressHalves& h) {
  auto const share = uint16_t(uint16_t(src) * h.s_whole + uint16_t((uint32_t(src) * h.s_fraction) >> 16));
  auto const t = int16_t(base + share - h.T);
  auto const v = int16_t(t * h.c_whole + int16_t((int32_t(t) * h.c_fraction) >> 16) + (t & h.c_fix) + 128);
  return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

const EffectCommand& express_command();
bool grain_express(picture* target, Rect* rect, double thresh1, double thresh2, double contrast,
                   short using_source, bool use_mask, bool preview);
void do_grain_express(short from_script, EffectCommandDialog dialog = nullptr);
void rec_express_texture();
bool proc_express_texture(short op, session_channel* channel, token_header* header, char** text,
                          bool alternate);

}  // namespace effects
