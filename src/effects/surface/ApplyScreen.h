// Apply Screen: the selection or layer reduced to three flat colours, like a printing screen.
// Each pixel's brightness plus a strength source is held against two thresholds.
#pragma once

#include <cstdint>

#include "effects/core/EffectCommand.h"
#include "effects/core/StrengthSources.h"

namespace effects {

constexpr uint16_t kTokenApplyScreen = 15;
constexpr short kScreenDialog = 44;
constexpr short kScreenSourceMenu = 95;
constexpr short kScreenEditorMenu = 123;
constexpr short kScreenProgressTitle = 112;
constexpr short kScreenColourPrompt = 385;

// Paper, Image and Clone-source luminance (no Uniform); both fallbacks are Paper.
inline constexpr SourceMenu kScreenSources{
    {StrengthSource::Paper, StrengthSource::Image, StrengthSource::Clone, StrengthSource::Paper}, 3, 1, 1};

struct ScreenSettings {
  uint32_t colour1 = 0x00FFFFFF;  // above the upper threshold
  uint32_t colour2 = 0x00008000;  // between the thresholds
  uint32_t colour3 = 0x00000000;  // at or below the lower one
  double thresh1 = 1.1;           // fractions of 255
  double thresh2 = 0.8;
  short using_source = 1;
  bool use_mask = false;
};
ScreenSettings& screen_settings();

// A threshold as the worker compares it (0..510 for 0..2.0).
constexpr int16_t screen_threshold(double t) { return int16_t(t * 255 + 0.5); }
// The colour a pixel of strength `v` takes.
constexpr uint32_t screen_pixel(uint32_t pixel, int v, int16_t t1, int16_t t2, uint32_t c1, uint32_t c2,
                                uint32_t c3) {
  const int s = v + luminance_rounded(pixel);
  return (s > t1 ? c1 : s > t2 ? c2 : c3) & 0x00FFFFFFu;
}

const EffectCommand& screen_command();
bool apply_screen(picture* target, Rect* rect, double threshold1, double threshold2, uint32_t colour1,
                  uint32_t colour2, uint32_t colour3, short using_source, bool use_mask, bool preview);
void do_apply_screen(short from_script, EffectCommandDialog dialog = nullptr);
void rec_apply_screen();
bool proc_apply_screen(short op, session_channel* channel, token_header* header, char** text, bool alternate);

}  // namespace effects
