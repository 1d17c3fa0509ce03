/*
 * Changes the hue, saturation and value of pixels in proportion to how near they lie to a chosen
 * colour. The settings are doubles in one static object; selcc_make_working turns them into 16.16
 * working copies, from which the gamma and colour-range tables are built.
 * do_selective_color_correction runs these steps in that order, may ask a dialog, saves undo and
 * hands the rows to selcc_rect, which weighs each pixel and blends in its adjusted colour. A
 * finished run is recorded as a token, and proc_adjust_selected_color parses, edits, prints or
 * replays that token.
 */
#include "effects/tonal/AdjustSelectedColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "effects/core/EffectsState.h"
#include "effects/tonal/HsvTables.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "raster/colour/ColourMix.h"
#include "raster/colour/ColourModel.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The member order of the nine doubles is not what the token relies on; SettingsInOrder fixes
// that. The working array holds the same nine numbers in 16.16.
struct SelectiveSettings {
  double hue = 0, saturation = 0, value = 0;
  double hfeather = 0.2, hedge = 0.1, sfeather = 1.0, sedge = 0.5, vfeather = 1.0, vedge = 0.5;
  short using_source = 1;
  uint32_t colour = 0;
  std::array<long, 9> working{};
};

// A function-local static is built on first use, so the namespace-level references below can bind
// to it whatever the order in which other source files are initialised.
SelectiveSettings& Settings() {
  static SelectiveSettings s;
  return s;
}

constexpr short kTitleAdjusting = 252;
constexpr short kUndoText = 111;
// The payload is nine 32-bit settings, the 32-bit colour and the short source: 36 + 4 + 2 = 42
// bytes.
constexpr uint32_t kTokenLength = kTokenHeaderSize + 9 * 4 + 4 + 2;
constexpr short kHueLabel = 222, kSatLabel = 223, kValLabel = 224, kFirstRangeLabel = 214, kColourLabel = 220,
                kUsingLabel = 121;

// A setting as the token and the working copies carry it: x 65536 + 0.5, truncated toward zero.
int32_t Fixed(double v) {
  // The clamp precedes the cast because converting a double beyond 32 bits to int32_t is
  // undefined.
  return int32_t(std::clamp(std::trunc(v * 65536.0 + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

// This order is shared by the working array, the token and the parser's field table. Code here
// also uses fixed indexes into it: 1 and 2 are saturation and value, 3 to 8 the feather and edge
// pairs.
std::array<double*, 9> SettingsInOrder() {
  SelectiveSettings& s = Settings();
  return {&s.hue,      &s.saturation, &s.value,    &s.hfeather, &s.hedge,
          &s.sfeather, &s.sedge,      &s.vfeather, &s.vedge};
}

// Frees the tables of one run on every way out.
struct RunTables {
  // The second allocation is not tried when the first fails. The destructor runs even when ok is
  // false, so both dispose calls are also reached after a failed allocation.
  bool ok = alloc_gamma_tables() && alloc_scc_tables();
  ~RunTables() {
    dispose_gamma_tables();
    dispose_scc_tables();
  }
};

}  // namespace

double& selcc_hue = Settings().hue;
double& selcc_saturation = Settings().saturation;
double& selcc_value = Settings().value;
double& selcc_hfeather = Settings().hfeather;
double& selcc_hedge = Settings().hedge;
double& selcc_sfeather = Settings().sfeather;
double& selcc_sedge = Settings().sedge;
double& selcc_vfeather = Settings().vfeather;
double& selcc_vedge = Settings().vedge;
short& selcc_using = Settings().using_source;
uint32_t& scc_color = Settings().colour;

std::array<long, 9>& selcc_working() { return Settings().working; }

// Must run before scc_changeproc, which reads the working copies and not the settings.
void selcc_make_working() {
  const std::array<double*, 9> settings = SettingsInOrder();
  std::array<long, 9>& w = selcc_working();
  for (size_t i = 0; i < w.size(); ++i) w[i] = Fixed(*settings[i]);
  // A script may go past the sliders; its tables are the sliders' ends.
  w[1] = std::clamp(w[1], -kHsvSliderLimit, kHsvSliderLimit);
  // Only the working copies are held back. A script's 1.4 becomes 91750 and is cut to the slider
  // limit here, but the setting keeps 1.4, and that is what gets recorded.
  w[2] = std::clamp(w[2], -kHsvSliderLimit, kHsvSliderLimit);
  local_sat = w[1];
  local_val = w[2];
}

// The reverse of selcc_make_working. Saturation and value are first fetched from local_sat and
// local_val, which replace whatever the array held for them. Values return in 16.16 steps: 0.2 is
// held as 13107 and comes back as about 0.199997.
void selcc_store_working() {
  const std::array<double*, 9> settings = SettingsInOrder();
  std::array<long, 9>& w = selcc_working();
  w[1] = local_sat;
  w[2] = local_val;
  for (size_t i = 0; i < w.size(); ++i) *settings[i] = double(w[i]) / 65536.0;
}

// Turns each feather and edge pair into two widths, then builds the tables for the chosen colour.
// It has to run again after a change to the working ranges or to scc_color, or scc_weight would go
// on using the old range.
void scc_changeproc() {
  const std::array<long, 9>& w = selcc_working();
  short hw = 0, hb = 0, sw = 0, sb = 0, vw = 0, vb = 0;
  range_widths(w[3], w[4], &hw, &hb);
  range_widths(w[5], w[6], &sw, &sb);
  range_widths(w[7], w[8], &vw, &vb);
  calc_scc_tables(scc_color, hw, hb, sw, sb, vw, vb);
}

bool selcc_rect(picture* target, Rect* rect, short using_source, bool obey_selection, bool preview) {
  // The tables must be allocated and filled by the caller; a missing one ends the run before a
  // pixel is touched.
  if (!target || !rect || !hue_mul_table || !sat_gamma_table) return false;
  const short source = normalise_strength_source(using_source);
  // A source that cannot give strengths falls back to uniform here, whereas hue_shift_rect refuses
  // to run with one.
  const bool uniform = source == 1 || !strength_source_usable(source);
  const long hue = hue_setting(selcc_hue);
  // No shift and identity tables: the colour model's round trip must not move a unit here.
  const bool identity = ((uint16_t(hue) & 0xFFF0) >> 4) == 0 && sat_unity_transfer && val_unity_transfer;
  const short count = short(rect->right - rect->left);
  std::vector<uint8_t> strength(size_t(std::max<short>(count, 1)));
  return effects::effect_rows(
      target, *rect, obey_selection, preview, kTitleAdjusting,
      [&](uint32_t* row, short y, short left, short n) {
        // Filled for the whole row before the loop changes any of its pixels.
        if (!uniform) strength_row(source, target, y, left, n, row, strength.data());
        for (short i = 0; i < n; ++i) {
          const uint32_t p = row[i];
          short hsv[3] = {0, 0, 0};
          rgb2hsv2(p & 0x00FFFFFFu, hsv);
          const long w = scc_weight(hsv);
          // Pixels outside the range keep their exact bits, and under identity so does the whole
          // rectangle. The identity test drops the low four bits of the hue, so a hue of 15 counts
          // as no shift (15 & 0xFFF0 = 0) and 16 does not.
          if (w <= 0 || identity) continue;
          const uint32_t adjusted = adjust_hsv_pixel(p, hue, uniform ? -1 : strength[size_t(i)]);
          // The mixer's weight is an unsigned short. A full weight of 65536 would wrap to 0 there
          // and leave the best-matching pixels unchanged, so it is capped at 65535.
          const unsigned short weight = w >= 65536 ? 65535 : (unsigned short)w;
          // The top byte comes from the original pixel; the blend supplies only the lower 24 bits.
          row[i] = (p & 0xFF000000u) | (mix_colors(p, adjusted, weight) & 0x00FFFFFFu);
        }
      });
}

// A nonzero playback takes the settings as they stand and skips the dialog; zero needs a dialog
// that accepts.
void do_selective_color_correction(short playback, AdjustSelectedColorsDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  selcc_using = normalise_strength_source(selcc_using);
  effects::EffectTarget t;
  if (!effects::resolve_target(t, playback != 0)) return;
  selcc_make_working();
  RunTables tables;
  if (!tables.ok) return;
  // The order matters: the working copies are ready, the tables are allocated, and only then do
  // the changeprocs fill them. The dialog below therefore starts with tables that match the
  // settings.
  sat_changeproc();
  val_changeproc();
  scc_changeproc();
  // After an accepted dialog the tables are used as it left them, while hue and source are read
  // afresh from the settings.
  if (!playback && (!dialog || !dialog(t.pic, t.rect))) return;
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, kUndoText)) return;
  Rect r = t.rect;
  if (!selcc_rect(t.pic, &r, selcc_using, !t.plain, false) || effects::aborted) {
    // Taken back only when the run fell short without being stopped. In both cases the flag is
    // cleared and nothing is recorded.
    if (!effects::aborted) undo(true);  // rows short: the empty step goes
    effects::aborted = false;
    return;
  }
  effects::finish_effect(t, rec_adjust_selected_color);
}

void rec_adjust_selected_color() {
  token_header h{kTokenAdjustSelectedColors, 0, kTokenLength};
  token_put(&h, sizeof h, kValueHeader);
  int32_t values[9];
  // The settings are recorded, not the working copies, so values beyond the sliders survive in the
  // token.
  const std::array<double*, 9> settings = SettingsInOrder();
  for (size_t i = 0; i < 9; ++i) values[i] = Fixed(*settings[i]);
  token_put(values, sizeof values, kValueLongs);
  // Drops the top byte, so the token carries plain 0x00RRGGBB.
  const uint32_t colour = scc_color & 0x00FFFFFFu;
  token_put(&colour, sizeof colour, kValueLongs);
  token_put(&selcc_using, sizeof selcc_using, kValueShorts);
}

bool proc_adjust_selected_color(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("adjust_selected_colors", proc_adjust_selected_color);
      register_token(kTokenAdjustSelectedColors, proc_adjust_selected_color, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short source = 1, red = 0, green = 0, blue = 0;
      double v[9] = {};
      // Listed in SettingsInOrder's order, because v[i] is written straight into the token as
      // setting i.
      static const struct {
        const char* name;
        double min, max;
      } fields[9] = {{"h", -0.5, 0.5}, {"s", -1.4, 1.4}, {"v", -1.4, 1.4}, {"hf", 0, 2.0}, {"he", 0, 1.0},
                     {"sf", 0, 2.0},   {"se", 0, 1.0},   {"vf", 0, 2.0},   {"ve", 0, 1.0}};
      if (!kw_short(text, "using", &source, 0, 255)) return false;
      for (size_t i = 0; i < 9; ++i)
        if (!kw_double(text, fields[i].name, &v[i], fields[i].min, fields[i].max)) return false;
      if (!kw_short(text, "red", &red, 0, 255) || !kw_short(text, "green", &green, 0, 255) ||
          !kw_short(text, "blue", &blue, 0, 255) || !assure_eol(text))
        return false;
      token_header h{kTokenAdjustSelectedColors, 0, kTokenLength};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      int32_t values[9];
      for (size_t i = 0; i < 9; ++i) values[i] = Fixed(v[i]);
      token_put_inner(channel, values, sizeof values, kValueLongs);
      // Red 255, green 128 and blue 0 pack to 0xFF8000.
      const uint32_t colour = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
      token_put_inner(channel, &colour, sizeof colour, kValueLongs);
      token_put_inner(channel, &source, sizeof source, kValueShorts);
      return true;
    }
    case kHandlerEditorElement: {
      // Limits and steps are in 16.16: 65536 is 1.0, 256 is 1/256 and 1311 is about 0.02.
      const struct {
        short label;
        long min, max, step;
      } rows[9] = {{kHueLabel, -32768, 32768, 256},
                   {kSatLabel, -kHsvSliderLimit, kHsvSliderLimit, 1311},
                   {kValLabel, -kHsvSliderLimit, kHsvSliderLimit, 1311},
                   {kFirstRangeLabel, 0, 65536, 256},
                   {short(kFirstRangeLabel + 1), 0, 65536, 256},
                   {short(kFirstRangeLabel + 2), 0, 65536, 256},
                   {short(kFirstRangeLabel + 3), 0, 65536, 256},
                   {short(kFirstRangeLabel + 4), 0, 65536, 256},
                   {short(kFirstRangeLabel + 5), 0, 65536, 256}};
      for (const auto& r : rows) {
        // The offset is taken before the bufferless read moves on to the next value, so rows,
        // colour and source must follow the token's layout.
        add_sl_slider_fixed(r.label, get_session_offset(channel), r.min, r.max, r.step, 2);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      }
      add_sl_Pixel(kColourLabel, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      add_sl_popup(kUsingLabel, get_session_offset(channel), 0);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      int32_t values[9] = {};
      uint32_t colour = 0;
      short source = 1;
      // Any nonzero result is a failed read. The settings are still untouched then, since
      // everything goes into locals first.
      if (session_get_bytes(channel, values, sizeof values, kValueLongs) ||
          session_get_bytes(channel, &colour, sizeof colour, kValueLongs) ||
          session_get_bytes(channel, &source, sizeof source, kValueShorts))
        return false;
      if (op == kHandlerPrintText) {
        char line[320];
        std::snprintf(
            line, sizeof line,
            "adjust_selected_colors using %d h %5.3f s %5.3f v %5.3f hf %5.3f he %5.3f sf %5.3f se %5.3f "
            "vf %5.3f ve %5.3f red %d green %d blue %d\n",
            source, values[0] / 65536.0, values[1] / 65536.0, values[2] / 65536.0, values[3] / 65536.0,
            values[4] / 65536.0, values[5] / 65536.0, values[6] / 65536.0, values[7] / 65536.0,
            values[8] / 65536.0, int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF));
        script_output(line);
        return true;
      }
      const std::array<double*, 9> settings = SettingsInOrder();
      // Replay overwrites the settings that the dialog also uses, then runs the ordinary command
      // with its undo step and recording.
      for (size_t i = 0; i < 9; ++i) *settings[i] = values[i] / 65536.0;
      scc_color = colour & 0x00FFFFFFu;
      selcc_using = source;
      do_selective_color_correction(1);
      return true;
    }
    default:
      return true;
  }
}
