/*
 * Applies a brightness and contrast curve through 256-entry transfer tables. cw_changeproc turns
 * the two settings into exponents, samples cw_function into the tables and invalidates the
 * affected area. bc_selection takes the settings from a script or a dialog, applies the
 * correction, then resets settings and tables to unity, and records the values only if the run
 * completed. proc_correction parses, edits, prints and replays the resulting token.
 */
#include "effects/tonal/BrightnessContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "effects/tonal/TonalRun.h"
#include "effects/core/TransferTables.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/records/CanvasRecords.h"
#include "raster/math/FixedMath.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionEffect.h"

// References into the shared effects state. The first two are the settings; bri, con and bricon
// are derived from them by cw_changeproc and are stale until it runs.
long& brightness = effects::effects_state().tonal.brightness;
long& contrast = effects::effects_state().tonal.contrast;
long& bri = effects::effects_state().tonal.bri;
long& con = effects::effects_state().tonal.con;
long& bricon = effects::effects_state().tonal.bricon;

namespace {

constexpr long kOne = 0x10000;
constexpr short kBrightnessLabel = 71, kContrastLabel = 72;
constexpr short kSliderDisplay = 2;

// A double as 16.16, rounded half up and kept within what 32 bits hold.
int32_t ToFixed(double v) {
  const double f = std::floor(v * 65536.0 + 0.5);
  // Only NaN differs from itself. It would pass through the clamp, and casting it to an integer is
  // undefined.
  if (!(f == f)) return 0;
  return int32_t(std::clamp(f, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

// Maps a 16.16 level from 0 to 1.0: first a gamma, p = x^bri, then a contrast curve mirrored about
// one half. With bri 1.0 and con 2.0, x = 16384 (0.25) gives (0.5)^2 / 2 = 0.125, or 8192, and x =
// 49152 gives 65536 - 8192 = 57344.
long cw_function(long x) {
  const long p = FixedPower(int32_t(x), int32_t(bri));
  if (x > 0 && p <= 1999 && bri > kOne) {
    // The darkening gamma's lowest levels: (2p)^con / 2 worked out from x to keep its precision.
    const double v = double(FixedPower(2 * kOne, int32_t(con - kOne))) *
                     double(FixedPower(int32_t(x), int32_t(bricon))) / 65536.0;
    return long(std::min(v, double(kOne)));
  }
  // Splitting at one half keeps the base of the power at or below 1.0 on both sides.
  if (p <= 0x7FFF) return FixedPower(int32_t(2 * p), int32_t(con)) / 2;
  return kOne - FixedPower(int32_t(2 * (kOne - p)), int32_t(con)) / 2;
}

void cw_changeproc() {
  // Zero settings give exponents of 1.0. Brightness is negated, so raising it lowers the gamma
  // exponent and lightens the midtones.
  con = FixExp(int32_t(std::clamp<long>(contrast, INT32_MIN, INT32_MAX)));
  bri = FixExp(int32_t(std::clamp<long>(-brightness, INT32_MIN, INT32_MAX)));
  // The product of two 16.16 numbers is divided by 65536 once: 1.5 x 2.0 is 98304 x 131072 / 65536
  // = 196608, which is 3.0. It needs the new con and bri.
  bricon =
      long(std::clamp(std::trunc(double(bri) * double(con) / 65536.0), double(INT32_MIN), double(INT32_MAX)));
  if (!transfer_table_red && !setup_transfer_tables()) return;
  if (brightness == 0 && contrast == 0) {
    set_unity_transfer();
  } else {
    unity_transfer = false;
    uint8_t* a = transfer_table_alpha;
    // The ends are pinned, so 0 and 255 map to themselves whatever the settings.
    a[0] = 0;
    a[255] = 255;
    for (int i = 1; i < 255; ++i) {
      // i x 257 spreads 0 to 255 over 0 to 65535, and 16711680 is 255 x 65536. A result of 32768
      // scales to 8355840; adding 32768 and shifting gives 128.
      const long scaled = long(std::trunc(double(cw_function(long(i) * 257)) * 16711680.0 / 65536.0));
      a[i] = uint8_t(std::clamp<long>((scaled + 32768) >> 16, 0, 255));
    }
    // The curve is the same for each channel, so it is worked out once and copied.
    std::copy_n(a, 256, transfer_table_red);
    std::copy_n(a, 256, transfer_table_green);
    std::copy_n(a, 256, transfer_table_blue);
  }
  if (canvas* doc = canvas::main_buffer) {
    bool plain = false, layer = false;
    is_selection_effect(doc, &plain, &layer, nullptr, nullptr, true);
    Rect r = doc->effect_rect;
    inval_picture_rect(doc, &r);
  }
}

void reset_to_unity() {
  brightness = 0;
  contrast = 0;
  cw_changeproc();
}

void bc_selection(bool from_script, const long* brightness_in, const long* contrast_in,
                  BrightnessContrastDialog dialog) {
  if (!canvas::main_buffer) return;
  effects::ChannelView view;
  // Resolving converts a layer that must become an image layer (asking first unless scripted).
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  if (from_script) {
    // A null pointer from a script caller means 0 for that setting.
    brightness = brightness_in ? *brightness_in : 0;
    contrast = contrast_in ? *contrast_in : 0;
    cw_changeproc();
  } else if (!dialog || !dialog()) {
    return;
  }
  // Kept aside because reset_to_unity zeroes both settings before they are recorded.
  const long b = brightness, c = contrast;
  const bool done = effects::apply_correction(short(kTokenBrightnessContrast), from_script);
  const bool stopped = effects::aborted;
  effects::aborted = false;
  // Runs after a failed or stopped correction too, so the curve does not stay in the tables.
  reset_to_unity();
  if (!done || stopped) return;
  rec_correction(b, c);
}

void rec_correction(long brightness_value, long contrast_value) {
  // The 8 payload bytes are two 32-bit values, brightness first, as the replay case reads them.
  token_header h{kTokenBrightnessContrast, 0, kTokenHeaderSize + 8};
  token_put(&h, sizeof h, kValueHeader);
  const int32_t values[2] = {int32_t(brightness_value), int32_t(contrast_value)};
  token_put(values, sizeof values, kValueLongs);
}

bool proc_correction(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("brightness_contrast", proc_correction);
      register_token(kTokenBrightnessContrast, proc_correction, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      double b = 0, c = 0;
      // Any value is taken, also beyond the sliders' range.
      if (!kw_double(text, "brightness", &b, 1.0, 0.0) || !kw_double(text, "contrast", &c, 1.0, 0.0) ||
          !assure_eol(text))
        return false;
      token_header h{kTokenBrightnessContrast, 0, kTokenHeaderSize + 8};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      // Values too large for 16.16 saturate: 40000.0 becomes INT32_MAX.
      const int32_t values[2] = {ToFixed(b), ToFixed(c)};
      token_put_inner(channel, values, sizeof values, kValueLongs);
      return true;
    }
    case kHandlerEditorElement:
      add_sl_slider_fixed(kBrightnessLabel, get_session_offset(channel), -kBrightnessContrastLimit,
                          kBrightnessContrastLimit, FixRatio(1, 50), kSliderDisplay);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      add_sl_slider_fixed(kContrastLabel, get_session_offset(channel), -kBrightnessContrastLimit,
                          kBrightnessContrastLimit, FixRatio(1, 50), kSliderDisplay);
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      int32_t b = 0, c = 0;
      if (session_get_bytes(channel, &b, sizeof b, kValueLongs) ||
          session_get_bytes(channel, &c, sizeof c, kValueLongs))
        return false;
      if (op == kHandlerPrintText) {
        char line[96];
        std::snprintf(line, sizeof line, "brightness_contrast brightness %7.5f contrast %7.5f\n",
                      double(b) / 65536.0, double(c) / 65536.0);
        script_output(line);
        return true;
      }
      // bc_selection takes pointers to long, so the 32-bit values are widened into locals first.
      const long bl = b, cl = c;
      bc_selection(true, &bl, &cl);
      return true;
    }
    default:
      return true;
  }
}
