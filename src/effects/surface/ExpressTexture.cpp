#include "effects/surface/ExpressTexture.h"

#include <cmath>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "picture/model/Canvas.h"
#include "picture/records/UserMask.h"
#include "scripting/tokens/ScriptHandler.h"
#include "picture/records/CanvasRecords.h"
#include "raster/combine/CombineTargets.h"

namespace effects {

ExpressSettings& express_settings() {
  static ExpressSettings settings;
  return settings;
}

namespace {

bool ExpressWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  const ExpressSettings& s = express_settings();
  return grain_express(target, rect, s.ge_thresh1, s.ge_thresh2, s.ge_contrast, s.ge_using, use_mask,
                       preview);
}

// The layer's transparency is what the mask list shows and changes.
bool AlphaMode(picture* target) {
  canvas* doc = canvas::main_buffer;
  return doc && target != doc && doc->selected_mask && doc->selected_mask->type == kMaskFloater;
}

// A selected mask channel or layer mask changes instead of colour.
user_mask* MaskMode() {
  canvas* doc = canvas::main_buffer;
  return in_mask_mode(doc) ? doc->selected_mask->mask : nullptr;
}

enum class Kind { Grey, Alpha, Mask };

// The rounded luminance in 16-bit steps (the weighted sum stays below 2^15), so that a row's
// loop keeps sixteen-bit lanes from the pixel to its grey.
inline uint16_t Luminance16(uint32_t p) {
  auto const r = uint16_t((p >> 16) & 0xFF), g = uint16_t((p >> 8) & 0xFF), b = uint16_t(p & 0xFF);
  return uint16_t(uint16_t(uint16_t(30 * r) + uint16_t(59 * g) + uint16_t(11 * b) + 50) / 100);
}

// One row in place: a loop of its own for each kind of row, the row and the source apart, so that
// each runs straight through.
template <typename Value>
inline void ExpressRowWith(Kind kind, uint32_t* __restrict row, const uint8_t* __restrict src, int count,
                           Value value) {
  switch (kind) {
    case Kind::Mask:
      for (int i = 0; i < count; ++i) {
        uint32_t const p = row[i], v = value(int(p & 0xFF), src[i]);
        row[i] = (p & 0xFF000000u) | v << 16 | v << 8 | v;
      }
      return;
    case Kind::Alpha:
      for (int i = 0; i < count; ++i) {
        uint32_t const p = row[i];
        row[i] = uint32_t(value(int(p >> 24), src[i])) << 24 | (p & 0x00FFFFFFu);
      }
      return;
    case Kind::Grey:
      for (int i = 0; i < count; ++i) {
        uint32_t const p = row[i], v = value(Luminance16(p), src[i]);
        row[i] = (p & 0xFF000000u) | v << 16 | v << 8 | v;
      }
      return;
  }
}

// The usual settings go in 16-bit lanes, eight pixels a step, and sixteen where the processor
// has AVX2.
JOT_FC_CLONES void ExpressRowHalves(Kind kind, uint32_t* __restrict row, const uint8_t* __restrict src,
                                    int count, const ExpressHalves h) {
  ExpressRowWith(kind, row, src, count, [h](int base, int s) { return express_value_halves(base, s, h); });
}

void ExpressRow(Kind kind, uint32_t* row, const uint8_t* src, int count, int16_t T, int32_t S, int32_t C) {
  if (express_value_narrow_fits(T, S, C)) ExpressRowHalves(kind, row, src, count, express_halves(T, S, C));
  else
    ExpressRowWith(kind, row, src, count, [=](int base, int s) { return express_value(base, s, T, S, C); });
}

}  // namespace

const EffectCommand& express_command() {
  ExpressSettings& s = express_settings();
  static const EffectSetting settings[] = {
      {"using", SettingKind::Short, &s.ge_using, 1, 7, 0, 0, 0, nullptr, true},
      {"thresh1", SettingKind::Double, &s.ge_thresh1, 0.0, 4.0, 180, 1.0 / 256, 0, "%8.5f", true},
      {"thresh2", SettingKind::Double, &s.ge_thresh2, 0.0, 4.0, 181, 1.0 / 256, 0, "%8.5f", true},
      {"contrast", SettingKind::Double, &s.ge_contrast, 0.0, 4.0, 182, 1.0 / 256, 0, "%8.5f", true},
  };
  static const EffectSlider sliders[] = {
      {4, 1, 0, 0x40000, 256, 97, 0}, {5, 2, 0, 0x40000, 256, 98, 0}, {6, 3, 0, 0x40000, 256, 99, 0}};
  static const EffectPopup popups[] = {{8, 0, kExpressSourceMenu, kExpressEditorMenu}};
  static const EffectCommand command{.token = kTokenExpressTexture,
                                     .keyword = "express_texture",
                                     .dialog = kExpressTextureDialog,
                                     .progress_title = kExpressProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = popups,
                                     .worker = ExpressWorker,
                                     .handler = proc_express_texture,
                                     .use_mask = &s.ge_use_mask,
                                     .sources = &kExpressSources,
                                     .source_setting = 0};
  return command;
}

bool grain_express(picture* target, Rect* rect, double thresh1, double thresh2, double contrast,
                   short using_source, bool use_mask, bool preview) {
  // A mask that is gone or gives no values, and the separator's code 4, stop the run unchanged.
  if (using_source == 4 || !source_usable(kExpressSources, using_source)) return false;
  auto const T0 = int16_t(std::trunc(thresh1 * 255 + 0.5));
  auto const S0 = int32_t(std::trunc(thresh2 * 65536 + 0.5));
  auto const C0 = int32_t(std::trunc(contrast * contrast * 65536 + 0.5));
  user_mask* const mask = MaskMode();
  bool const alpha = !mask && AlphaMode(target);
  size_t const width = size_t(rect->right > rect->left ? rect->right - rect->left : 0);
  std::vector<uint8_t> source(width);
  std::vector<uint32_t> image(mask ? width : 0);
  return effect_rows(
      target, *rect, use_mask, preview, kExpressProgressTitle,
      [&](uint32_t* row, short y, short left, short count) {
        // On a mask the row holds its values: the image's own pixels are read again.
        if (mask) target->color_db->pb_get(y, left, count, image.data());
        source_row(kExpressSources, using_source, target, y, left, count, mask ? image.data() : row,
                   source.data());
        const Kind kind = mask ? Kind::Mask : alpha ? Kind::Alpha : Kind::Grey;
        ExpressRow(kind, row, source.data(), count, T0, S0, C0);
      },
      EffectRowsOn{mask, alpha});
}

void do_grain_express(short from_script, EffectCommandDialog dialog) {
  do_effect(express_command(), from_script, dialog);
}

void rec_express_texture() { rec_effect(express_command()); }

bool proc_express_texture(short op, session_channel* channel, token_header* header, char** text, bool) {
  bool const done = proc_effect(express_command(), op, channel, header, text);
  // "using 4" names the menu's separator, no source: the line fails (the run changed nothing).
  if (done && op == kHandlerPlayBack && express_settings().ge_using == 4) return false;
  return done;
}

}  // namespace effects
