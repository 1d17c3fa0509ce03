/*
 * Lays the current brush colour over a rectangle, either as a dye or as a covering paint, at a
 * weight taken from the opacity. A uniform source lets the whole mapping be put in tables
 * beforehand, while other sources give each pixel its own weight. The source arrives as a
 * parameter, but opacity and model are read from the shared settings, so these must be set before
 * overlay_rect runs. Running the command goes through do_color_overlay, which may first replace
 * the chosen source.
 */
#include "effects/surface/ColourOverlay.h"

#include <vector>

#include "effects/core/ChannelTables.h"
#include "effects/core/EffectRows.h"
#include "effects/core/EffectsHooks.h"
#include "raster/BrushState.h"
#include "raster/colour/ColourMix.h"

namespace effects {

OverlaySettings& overlay_settings() {
  static OverlaySettings settings;
  return settings;
}

namespace {

bool OverlayWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  return overlay_rect(target, rect, overlay_settings().using_source, use_mask, preview);
}

}  // namespace

// Any model other than kOverlayHidingPower is treated as dye, and that branch ignores `remove`, so
// a negative opacity counts there by its size alone. The top byte is cleared on the way in and
// out; a caller that needs it must put it back.
uint32_t overlay_pixel(uint32_t pixel, uint32_t colour, uint16_t w, short model, bool remove) {
  pixel &= 0x00FFFFFFu;
  if (model != kOverlayHidingPower) return colormix1(pixel, colour, w) & 0x00FFFFFFu;
  return (remove ? remove_color(pixel, colour, w) : mix_colors(pixel, colour, w)) & 0x00FFFFFFu;
}

// The slider, popup, radios and source_setting name settings by position: 0 opacity, 1 source, 2
// model. The slider is 16.16, from -1 to 1 in steps of about 0.01. `run` is set so that the clone
// check in do_color_overlay is not bypassed.
const EffectCommand& overlay_command() {
  OverlaySettings& s = overlay_settings();
  static const EffectSetting settings[] = {
      {"opacity", SettingKind::Double, &s.opacity, 0.0, 1.0, 62, 0.01, 0, "%8.5f", true},
      {"using", SettingKind::Short, &s.using_source, 1, 5, 0, 0, 0, nullptr, true},
      {"model", SettingKind::Short, &s.model, 0, 1, 63, 0, 0, nullptr, true},
  };
  static const EffectSlider sliders[] = {{4, 0, -0x10000, 0x10000, 655, 59, 0}};
  static const EffectPopup popups[] = {{6, 1, kOverlaySourceMenu, kOverlayEditorMenu}};
  static const EffectRadios radios[] = {{7, 2, 2}};
  static const EffectCommand command{.token = kTokenColorOverlay,
                                     .keyword = "color_overlay",
                                     .dialog = kOverlayDialog,
                                     .progress_title = kOverlayProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = popups,
                                     .worker = OverlayWorker,
                                     .handler = proc_color_overlay,
                                     .use_mask = &s.use_mask,
                                     .radios = radios,
                                     .sources = &kOverlaySources,
                                     .source_setting = 1,
                                     .load_alert = kAlertOverlayDialog,
                                     .run = [](short from_script) { do_color_overlay(from_script); }};
  return command;
}

bool overlay_rect(picture* target, Rect* rect, short using_source, bool use_mask, bool preview) {
  if (!source_usable(kOverlaySources, using_source)) return false;
  const OverlaySettings& s = overlay_settings();
  // The sign becomes `remove` and the size a 16-bit weight: 0.5 gives 32768, and -0.25 gives 16383
  // with `remove` set. Full opacity gives 65536, which would wrap to weight 0 in uint16_t, hence
  // the limit of 65535.
  long p = long(s.opacity * 65536 + 0.5);
  const bool remove = p < 0;
  if (remove) p = -p;
  if (p > 65535) p = 65535;
  const uint32_t colour = BSR.cur_color & 0x00FFFFFFu;
  const bool uniform = source_of(kOverlaySources, using_source) == StrengthSource::Uniform;
  std::vector<uint8_t> strength(size_t(rect->right > rect->left ? rect->right - rect->left : 0));
  // With one weight for the whole rectangle the result depends on the pixel's colour alone, so the
  // mapping is built once before the rows and then looked up. The strength buffer stays unused on
  // this path.
  if (uniform) {
    const ChannelTables overlay(
        [&](uint32_t c) { return overlay_pixel(c, colour, uint16_t(p), s.model, remove); });
    return effect_rows(target, *rect, use_mask, preview, kOverlayProgressTitle,
                       [&](uint32_t* row, short, short, short count) {
                         for (short i = 0; i < count; ++i) row[i] = overlay(row[i]);
                       });
  }
  return effect_rows(target, *rect, use_mask, preview, kOverlayProgressTitle,
                     [&](uint32_t* row, short y, short left, short count) {
                       source_row(kOverlaySources, using_source, target, y, left, count, row,
                                  strength.data());
                       for (short i = 0; i < count; ++i) {
                         // Scales the weight by strength/255, with 127 added to round to nearest.
                         // Strength 128 at weight 32768 gives 16448, and strength 255 keeps the
                         // full weight, so the result always fits 16 bits.
                         const auto w = uint16_t((long(strength[size_t(i)]) * p + 127) / 255);
                         row[i] = (row[i] & 0xFF000000u) | overlay_pixel(row[i], colour, w, s.model, remove);
                       }
                     });
}

void do_color_overlay(short from_script, EffectCommandDialog dialog) {
  // Without a clone source its luminance becomes the paper's, also for a played token.
  OverlaySettings& s = overlay_settings();
  EffectsHooks& host = effects_hooks();
  // 4 and 2 are the positions of Clone and Paper in kOverlaySources. The stored setting itself is
  // changed, so the paper stays chosen afterwards. A host without the hook counts as having no
  // clone source.
  if (s.using_source == 4 && !(host.has_clone_source && host.has_clone_source())) s.using_source = 2;
  do_effect(overlay_command(), from_script, dialog);
}

void rec_color_overlay() { rec_effect(overlay_command()); }

// Every operation, text forms included, is left to the shared code working from the settings
// table.
bool proc_color_overlay(short op, session_channel* channel, token_header* header, char** text, bool) {
  return proc_effect(overlay_command(), op, channel, header, text);
}

}  // namespace effects
