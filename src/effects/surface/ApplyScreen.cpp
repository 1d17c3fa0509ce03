/*
 * Reduces a rectangle of a picture to three flat colours by adding each pixel's brightness to a
 * strength value and comparing the sum with two thresholds. One shared settings object feeds the
 * command table, whose pointers lead straight into it, and the worker, which passes its values to
 * apply_screen. There the thresholds become integers once and the rows are rewritten one by one
 * through effect_rows. Script text and token bytes are converted by two functions of their own,
 * which must agree on the order of the values; the other handler operations go to the shared
 * effect code.
 */
#include "effects/surface/ApplyScreen.h"

#include <cstdio>
#include <vector>

#include "effects/core/EffectRows.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace effects {

// The one instance lives until the program ends, which the command table needs because it stores
// the addresses of its fields.
ScreenSettings& screen_settings() {
  static ScreenSettings settings;
  return settings;
}

namespace {

// The settings are read at the moment of the call, so a change made between two previews shows in
// the next one.
bool ScreenWorker(picture* target, Rect* rect, bool use_mask, bool preview) {
  const ScreenSettings& s = screen_settings();
  return apply_screen(target, rect, s.thresh1, s.thresh2, s.colour1, s.colour2, s.colour3, s.using_source,
                      use_mask, preview);
}

// The values written after the header take 30 of these bytes: three colours of 4, two thresholds
// of 8 and a source of 2. A value added to the token must be counted here as well.
constexpr uint32_t kScreenTokenLength = 46;

// The text form names the source and thresholds first and each colour by its channels.
bool ParseScreen(session_channel* channel, char** line) {
  short using_source = 1;
  double t1 = 0, t2 = 0;
  if (!kw_short(line, "using", &using_source, 1, 7) || !kw_double(line, "threshold1", &t1, 1.0, 0.0) ||
      !kw_double(line, "threshold2", &t2, 1.0, 0.0))
    return false;
  uint32_t colours[3] = {0, 0, 0};
  static const char* const kNames[3][3] = {
      {"red1", "green1", "blue1"}, {"red2", "green2", "blue2"}, {"red3", "green3", "blue3"}};
  // Each channel pushes the earlier ones up by a byte: 255, 128, 0 gives 255, then 65408, then
  // 0xFF8000.
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) {
      short v = 0;
      if (!kw_short(line, kNames[c][k], &v, 0, 255)) return false;
      colours[c] = colours[c] * 256 + uint32_t(v);
    }
  // Nothing has been put on the channel up to here, so a line that fails to parse leaves no
  // partial token behind.
  if (!assure_eol(line)) return false;
  token_header h{kTokenApplyScreen, 0, kScreenTokenLength};
  token_put_inner(channel, &h, sizeof h, kValueHeader);
  // The token order differs from the text order: colours, thresholds, then source. PrintScreen
  // reads the values back in this same order and with the same sizes.
  for (uint32_t& c : colours) token_put_inner(channel, &c, 4, kValueLongs);
  token_put_inner(channel, &t1, 8, kValueExtended);
  token_put_inner(channel, &t2, 8, kValueExtended);
  token_put_inner(channel, &using_source, 2, kValueShorts);
  return true;
}

// No header is read here, so the channel must already stand at the first colour. A nonzero answer
// from any read ends the function before anything is printed.
bool PrintScreen(session_channel* channel) {
  uint32_t c[3] = {0, 0, 0};
  double t1 = 0, t2 = 0;
  short using_source = 0;
  for (uint32_t& v : c)
    if (session_get_bytes(channel, &v, 4, kValueLongs)) return false;
  if (session_get_bytes(channel, &t1, 8, kValueExtended) ||
      session_get_bytes(channel, &t2, 8, kValueExtended) ||
      session_get_bytes(channel, &using_source, 2, kValueShorts))
    return false;
  // After the leading keyword the words follow the order ParseScreen expects. The top byte of a
  // colour is not printed, and snprintf cuts the text at the buffer's end instead of overrunning
  // it.
  char text[320];
  std::snprintf(text, sizeof text,
                "apply_screen using %d threshold1 %8.5f threshold2 %8.5f red1 %d green1 %d blue1 %d red2 %d "
                "green2 %d blue2 %d red3 %d green3 %d blue3 %d\n",
                using_source, t1, t2, int(c[0] >> 16 & 0xFF), int(c[0] >> 8 & 0xFF), int(c[0] & 0xFF),
                int(c[1] >> 16 & 0xFF), int(c[1] >> 8 & 0xFF), int(c[1] & 0xFF), int(c[2] >> 16 & 0xFF),
                int(c[2] >> 8 & 0xFF), int(c[2] & 0xFF));
  script_output(text);
  return true;
}

}  // namespace

// Sliders, swatches, the popup and source_setting refer to settings by position (0 to 2 colours, 3
// and 4 thresholds, 5 source), so reordering the settings means renumbering them all. The sliders
// are 16.16: 0x20000 is 2.0 and a step of 256 is 1/256.
const EffectCommand& screen_command() {
  ScreenSettings& s = screen_settings();
  static const EffectSetting settings[] = {
      {"color1", SettingKind::Colour, &s.colour1, 0, 0xFFFFFF, 1, 0, 0, nullptr, true},
      {"color2", SettingKind::Colour, &s.colour2, 0, 0xFFFFFF, 2, 0, 0, nullptr, true},
      {"color3", SettingKind::Colour, &s.colour3, 0, 0xFFFFFF, 3, 0, 0, nullptr, true},
      {"threshold1", SettingKind::Double, &s.thresh1, 0.0, 2.0, 34, 1.0 / 256, 0, "%8.5f", true},
      {"threshold2", SettingKind::Double, &s.thresh2, 0.0, 2.0, 35, 1.0 / 256, 0, "%8.5f", true},
      {"using", SettingKind::Short, &s.using_source, 1, 7, 0, 0, 0, nullptr, true},
  };
  static const EffectSlider sliders[] = {{7, 3, 0, 0x20000, 256, 62, 0}, {8, 4, 0, 0x20000, 256, 63, 0}};
  static const EffectPopup popups[] = {{10, 5, kScreenSourceMenu, kScreenEditorMenu}};
  static const EffectSwatch swatches[] = {
      {4, 0, kScreenColourPrompt}, {5, 1, kScreenColourPrompt}, {6, 2, kScreenColourPrompt}};
  static const EffectCommand command{.token = kTokenApplyScreen,
                                     .keyword = "apply_screen",
                                     .dialog = kScreenDialog,
                                     .progress_title = kScreenProgressTitle,
                                     .settings = settings,
                                     .sliders = sliders,
                                     .popups = popups,
                                     .worker = ScreenWorker,
                                     .handler = proc_apply_screen,
                                     .use_mask = &s.use_mask,
                                     .swatches = swatches,
                                     .sources = &kScreenSources,
                                     .source_setting = 5};
  return command;
}

bool apply_screen(picture* target, Rect* rect, double threshold1, double threshold2, uint32_t colour1,
                  uint32_t colour2, uint32_t colour3, short using_source, bool use_mask, bool preview) {
  // An unusable source ends the call before any pixel is touched.
  if (!source_usable(kScreenSources, using_source)) return false;
  // The defaults 1.1 and 0.8 become 281 and 204. Brightness 200 with strength 60 gives 260, which
  // is above 204 but not above 281, so the pixel takes colour2. If the first threshold is not
  // above the second, colour2 never appears.
  const int16_t t1 = screen_threshold(threshold1), t2 = screen_threshold(threshold2);
  // One row of strengths is reused for all rows, so a row may not be longer than the rectangle is
  // wide. An inverted rectangle gives an empty buffer instead of a huge size.
  std::vector<uint8_t> strength(size_t(rect->right > rect->left ? rect->right - rect->left : 0));
  return effect_rows(target, *rect, use_mask, preview, kScreenProgressTitle,
                     [&](uint32_t* row, short y, short left, short count) {
                       // The strengths are fetched before the loop overwrites `row`, which is also
                       // handed to the source. The loop keeps each pixel's top byte and replaces
                       // only its colour.
                       source_row(kScreenSources, using_source, target, y, left, count, row, strength.data());
                       for (short i = 0; i < count; ++i)
                         row[i] = (row[i] & 0xFF000000u) | screen_pixel(row[i], strength[size_t(i)], t1, t2,
                                                                        colour1, colour2, colour3);
                     });
}

void do_apply_screen(short from_script, EffectCommandDialog dialog) {
  do_effect(screen_command(), from_script, dialog);
}

void rec_apply_screen() { rec_effect(screen_command()); }

// Parsing and printing are handled here because the script line puts the source first and splits
// colours into channels, unlike the settings table.
bool proc_apply_screen(short op, session_channel* channel, token_header* header, char** text, bool) {
  if (op == kHandlerParseText) return ParseScreen(channel, text);
  if (op == kHandlerPrintText) return PrintScreen(channel);
  return proc_effect(screen_command(), op, channel, header, text);
}

}  // namespace effects
