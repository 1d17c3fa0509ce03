/*
 * Recolours a rect by mixing each pixel with white through colormix3, under a weight derived from
 * the concentration factors. The dialog, script and recording entry points all go through one
 * command table, whose worker passes the shared settings on to dye_rect. With the uniform source
 * the rows run on tables built once; with the others each pixel gets its own weight from a
 * strength byte.
 */
#include "effects/surface/DyeConcentration.h"

#include <vector>

#include "effects/core/ChannelTables.h"
#include "effects/core/EffectRows.h"
#include "raster/colour/ColourMix.h"

namespace effects {

DyeSettings& dye_settings() {
  static DyeSettings settings;
  return settings;
}

namespace {

bool DyeWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  return dye_rect(target, rect, dye_settings().using_source, use_mask, preview);
}

}  // namespace

// The settings array points into the static DyeSettings, so the addresses stay valid. Its order
// matters: the popup and source_setting refer to "using" by its index, 2.
const EffectCommand& dye_command() {
  DyeSettings& s = dye_settings();
  static const EffectSetting settings[] = {
      {"maximum", SettingKind::Double, &s.level, 1.0, 0.0, 32, 0.01, 0, "%8.5f", true},
      {"minimum", SettingKind::Double, &s.grain_min, 1.0, 0.0, 33, 0.01, 0, "%8.5f", true},
      {"using", SettingKind::Short, &s.using_source, 1, 8, 0, 0, 0, nullptr, true},
  };
  static const EffectSlider sliders[] = {{4, 0, 0, 0x80000, 655, 60, 0}, {5, 1, 0, 0x80000, 655, 61, 0}};
  static const EffectPopup popups[] = {{7, 2, kDyeSourceMenu, kDyeEditorMenu}};
  static const EffectCommand command{.token = kTokenAdjustDye,
                                     .keyword = "adjust_dye_concentration",
                                     .dialog = kDyeDialog,
                                     .progress_title = kDyeProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = popups,
                                     .worker = DyeWorker,
                                     .handler = proc_adjust_dye,
                                     .use_mask = &s.use_mask,
                                     .sources = &kDyeSources,
                                     .source_setting = 2};
  return command;
}

bool dye_rect(picture* target, Rect* rect, short using_source, bool use_mask, bool preview) {
  if (!source_usable(kDyeSources, using_source)) return false;
  const DyeSettings& s = dye_settings();
  // A factor of 1 becomes 8192 and a factor of 8 becomes 65535, the largest weight that fits the
  // 16-bit argument.
  const long maximum = dye_fixed(s.level), minimum = dye_fixed(s.grain_min);
  const bool uniform = source_of(kDyeSources, using_source) == StrengthSource::Uniform;
  // A reversed rect counts as width 0, since a negative width would become a huge size_t.
  std::vector<uint8_t> strength(size_t(rect->right > rect->left ? rect->right - rect->left : 0));
  if (uniform) {
    const ChannelTables dye([&](uint32_t c) { return colormix3(0x00FFFFFFu, c, uint16_t(maximum)); });
    return effect_rows(target, *rect, use_mask, preview, kDyeProgressTitle,
                       [&](uint32_t* row, short, short, short count) {
                         for (short i = 0; i < count; ++i) row[i] = dye(row[i]);
                       });
  }
  return effect_rows(target, *rect, use_mask, preview, kDyeProgressTitle,
                     [&](uint32_t* row, short y, short left, short count) {
                       // This must come before the loop: source_row is given the row itself, which
                       // the loop then overwrites.
                       source_row(kDyeSources, using_source, target, y, left, count, row, strength.data());
                       for (short i = 0; i < count; ++i) {
                         // With weights from 4096 to 8192, a strength of 128 gives 4096 + 524415 /
                         // 255 = 6152.
                         const uint16_t w = dye_weight(maximum, minimum, strength[size_t(i)]);
                         // The top byte stays the old pixel's; only the colour bytes come from the
                         // mix.
                         row[i] = (row[i] & 0xFF000000u) |
                                  (colormix3(0x00FFFFFFu, row[i] & 0x00FFFFFFu, w) & 0x00FFFFFFu);
                       }
                     });
}

void do_adjust_dye(short from_script, EffectCommandDialog dialog) {
  do_effect(dye_command(), from_script, dialog);
}

void rec_adjust_dye() { rec_effect(dye_command()); }

bool proc_adjust_dye(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(dye_command(), op, channel, header, text);
}

}  // namespace effects
