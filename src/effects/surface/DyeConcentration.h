// Adjust Dye Concentration: each colour channel's absorption scaled by a concentration factor, as
// if the colours were dyes made thinner or denser; the factor is one value everywhere or runs
// between a minimum and a maximum by a strength source.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenAdjustDye = 17;
constexpr short kDyeDialog = 18;
constexpr short kDyeSourceMenu = 94;
constexpr short kDyeEditorMenu = 122;
constexpr short kDyeProgressTitle = 45;

// Uniform, Paper, Image and Clone-source luminance; the clone item falls back to Paper, a
// vanished mask to Uniform.
inline constexpr SourceMenu kDyeSources{
    {StrengthSource::Uniform, StrengthSource::Paper, StrengthSource::Image, StrengthSource::Clone}, 4, 2, 1};

struct DyeSettings {
  double level = 1.0;      // the factor where the source is 255, and everywhere with Uniform
  double grain_min = 0.5;  // the factor where the source is 0
  short using_source = 1;
  bool use_mask = false;
};
DyeSettings& dye_settings();

// A concentration factor in the mix's weight (8192 takes a channel's absorption once).
constexpr long dye_fixed(double factor) { return long(factor * 8191.875 + 0.5); }
// The weight of a pixel with source value v between the minimum's and the maximum's weights.
constexpr uint16_t dye_weight(long maximum, long minimum, int v) {
  return uint16_t(minimum + (v * (maximum - minimum) + 127) / 255);
}

const EffectCommand& dye_command();
bool dye_rect(picture* target, Rect* rect, short using_source, bool use_mask, bool preview);
void do_adjust_dye(short from_script, EffectCommandDialog dialog = nullptr);
void rec_adjust_dye();
bool proc_adjust_dye(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
