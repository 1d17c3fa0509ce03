/*
 * Runs the lighting command from a dialog or a script and converts its setup between script text,
 * token bytes and the shared lighting state. Text is parsed into a Setup and written as a token; a
 * token is read back into a Setup, which is either printed or played. Playing fills the shared
 * state and enters the same do_lighting as the dialog does, and recording copies that state back
 * into a token. The lights live for one run of the command, while exposure and ambient light stay
 * in the state afterwards.
 */
#include "effects/surface/LightingCommand.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/surface/Lighting.h"
#include "effects/core/OwnToken.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"

namespace effects {

namespace {

// Some labels start a run: the ambient channels take 192 to 194, and a light's nine fields take
// 196 to 204 in token order.
constexpr short kLabelExposure = 191, kLabelAmbient = 192, kLabelCount = 195, kLabelX = 196;
// At this half-angle the cosine is -1, so the cone takes in every direction.
constexpr double kMaxSpread = 3.142592653589793;

// The setup as the token carries it, in host order.
struct LightLine {
  float x, y, dist, vx, vy, vz, spread, brightness;
  uint32_t color;
};
// The form shared by text, token and state. It holds just the stored values of each light; the
// derived ones are worked out again for the rectangle being rendered.
struct Setup {
  float exposure = 1, red = 0, green = 0, blue = 0;
  std::vector<LightLine> lights;
};

// The order here must match Read field by field: four floats, the count, then eight floats and a
// colour for each light. The header's length comes from the same count, because Read refuses a
// token where the two disagree.
void Write(session_channel* channel, const Setup& s) {
  const int16_t n = int16_t(s.lights.size());
  const token_header h{kTokenApplyLighting, 0, lighting_token_length(n)};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  for (float f : {s.exposure, s.red, s.green, s.blue}) put_token_float(channel, f);
  token_put_to(channel, &n, 2, kValueShorts);
  for (const LightLine& l : s.lights) {
    for (float f : {l.x, l.y, l.dist, l.vx, l.vy, l.vz, l.spread, l.brightness}) put_token_float(channel, f);
    token_put_to(channel, &l.color, 4, kValueLongs3);
  }
}

// The whole text first: a line that fails leaves nothing written.
bool Parse(session_channel* channel, char** text) {
  Setup s;
  double exposure, red, green, blue;
  short n;
  if (!kw_double(text, "exposure", &exposure, 0, 2) || !kw_next(text, "ambient") ||
      !kw_double(text, "red", &red, 0, 1) || !kw_double(text, "green", &green, 0, 1) ||
      !kw_double(text, "blue", &blue, 0, 1) || !kw_short(text, "lights", &n, 0, 1000) || !assure_eol(text))
    return false;
  s.exposure = float(exposure), s.red = float(red), s.green = float(green), s.blue = float(blue);
  char line[kScriptLineBuffer];
  // Exactly n light lines must follow, then end_lighting. With "lights 2", a third light line
  // fails because the closing word is expected there, and a missing one fails because "light" is
  // expected.
  for (int i = 0; i < n; ++i) {
    double v[8];
    short c[3];
    if (!continuation_line(text, line, "light") || !kw_double(text, "x", &v[0], 1, 0) ||
        !kw_double(text, "y", &v[1], 1, 0) || !kw_double(text, "dist", &v[2], 0.0999, 10) ||
        !kw_double(text, "vx", &v[3], 1, 0) || !kw_double(text, "vy", &v[4], 1, 0) ||
        !kw_double(text, "vz", &v[5], 1, 0) || !kw_double(text, "spread", &v[6], 0.000999, kMaxSpread) ||
        !kw_double(text, "brightness", &v[7], 0, 2) || !kw_next(text, "color") ||
        !kw_short(text, "red", &c[0], 0, 255) || !kw_short(text, "green", &c[1], 0, 255) ||
        !kw_short(text, "blue", &c[2], 0, 255) || !assure_eol(text))
      return false;
    // Red 255, green 128 and blue 0 pack to 0x00FF8000; the top byte is left zero, and rendering
    // does not read it.
    s.lights.push_back({float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4]), float(v[5]),
                        float(v[6]), float(v[7]),
                        uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2])});
  }
  if (!continuation_line(text, line, "end_lighting") || !assure_eol(text)) return false;
  Write(channel, s);
  return true;
}

// The payload behind the header; a length that does not match the number of lights is refused
// and the rest passed over.
bool Read(session_channel* channel, const token_header& header, Setup& s, bool editor) {
  // The length must cover the fixed part before any of it is read, or the reads would run on into
  // the next token.
  if (header.length < lighting_token_length(0)) {
    skip_token(channel, &header);
    return false;
  }
  // The editor's entries hold stream offsets, so the position is taken before the reads move it
  // on. It is taken again for each light.
  long at = get_session_offset(channel);
  if (editor) {
    add_sl_slider_float(kLabelExposure, at, 0, 2, 0.01f, 0);
    for (short k = 0; k < 3; ++k)
      add_sl_slider_float(short(kLabelAmbient + k), at + 4 + 4 * k, 0, 2, 0.01f, 0);
    add_sl_short(kLabelCount, at + 16, 1, 0);
  }
  int16_t n = 0;
  if (!get_token_float(channel, &s.exposure) || !get_token_float(channel, &s.red) ||
      !get_token_float(channel, &s.green) || !get_token_float(channel, &s.blue) ||
      session_get_bytes(channel, &n, 2, kValueShorts) != kReadOk)
    return false;
  // A negative count is caught before it is used to work out a length. The fixed part has been
  // consumed by now, so only the bytes after it are passed over, which leaves the channel at the
  // next token.
  if (n < 0 || header.length != lighting_token_length(n)) {
    session_get_bytes(channel, nullptr, int32_t(header.length - lighting_token_length(0)), kValueBytes);
    return false;
  }
  for (int i = 0; i < n; ++i) {
    at = get_session_offset(channel);
    if (editor) {
      // The aimed-at point may lie outside the picture: x = -1 is one width left of the rectangle
      // and x = 2 one width beyond its right edge.
      add_sl_slider_float(kLabelX, at, -1, 2, 0.001f, 3);
      add_sl_slider_float(kLabelX + 1, at + 4, -1, 2, 0.001f, 3);
      add_sl_slider_float(kLabelX + 2, at + 8, 0.00999f, 10, 0.01f, 3);
      for (short k = 0; k < 3; ++k)
        add_sl_slider_float(short(kLabelX + 3 + k), at + 12 + 4 * k, -1, 1, 0.001f, 3);
      add_sl_slider_float(kLabelX + 6, at + 24, 0.000999f, 3.1425927f, 0.001f, 0);
      add_sl_slider_float(kLabelX + 7, at + 28, 0, 2, 0.001f, 0);
      add_sl_Pixel(kLabelX + 8, at + 32);
    }
    LightLine l{};
    for (float* f : {&l.x, &l.y, &l.dist, &l.vx, &l.vy, &l.vz, &l.spread, &l.brightness})
      if (!get_token_float(channel, f)) return false;
    if (session_get_bytes(channel, &l.color, 4, kValueLongs3) != kReadOk) return false;
    s.lights.push_back(l);
  }
  return true;
}

// Keeps the keywords and their order as Parse expects them, one line for each light and a closing
// line, so the output reads as script text.
void Print(const Setup& s) {
  char out[320];
  std::snprintf(out, sizeof out,
                "apply_lighting exposure %5.2f ambient red %5.2f green %5.2f blue %5.2f lights %d\n",
                double(s.exposure), double(s.red), double(s.green), double(s.blue), int(s.lights.size()));
  script_output(out);
  for (const LightLine& l : s.lights) {
    std::snprintf(
        out, sizeof out,
        "  light x %5.2f y %5.2f dist %5.2f vx %5.2f vy %5.2f vz %5.2f spread %5.2f brightness %5.2f "
        "color red %d green %d blue %d\n",
        double(l.x), double(l.y), double(l.dist), double(l.vx), double(l.vy), double(l.vz), double(l.spread),
        double(l.brightness), int(l.color >> 16 & 0xFF), int(l.color >> 8 & 0xFF), int(l.color & 0xFF));
    script_output(out);
  }
  script_output("end_lighting\n");
}

// The setup played: the globals, and the lights appended in token order with their directions
// as they stand.
void Play(const Setup& s) {
  LightingState& state = lighting_state();
  state.exposure = s.exposure;
  state.red_ambient = s.red, state.green_ambient = s.green, state.blue_ambient = s.blue;
  // Lights left in the list would otherwise shine along with the played ones and be recorded with
  // them.
  term_lights();
  for (const LightLine& l : s.lights) {
    // Appending keeps the token's order, where create_light would reverse it by adding at the
    // front and would also rescale the directions.
    lighting_record& r = state.lights.emplace_back();
    r.x = l.x, r.y = l.y, r.dist = l.dist, r.vx = l.vx, r.vy = l.vy, r.vz = l.vz;
    r.spread = l.spread, r.brightness = l.brightness, r.color = l.color;
  }
  do_lighting(nullptr);
}

}  // namespace

// A null dialog means playback, with the lights already in the shared state. Each way out clears
// the list, so a cancelled, stopped or finished run leaves no lights for the next.
void do_lighting(LightingDialog dialog) {
  const bool from_script = dialog == nullptr;
  EffectTarget t;
  if (!resolve_target(t, from_script)) {
    term_lights();
    return;
  }
  const bool use_mask = !t.plain;
  if (!from_script && !dialog(t.pic, t.rect, use_mask)) {
    term_lights();
    return;
  }
  // Cleared first so that a stop left over from earlier work does not end this run, and again
  // below so that this run's stop does not reach the next command.
  aborted = false;
  // Must come before compute_lighting, which changes the pixels in place and needs the undo frame
  // open to take them back after a stop.
  save_target_for_undo(t, t.rect, kMenuTextApplyLighting);
  if (compute_lighting(t.pic, &t.rect, use_mask)) {
    // Reached only when the rows were completed, so a stopped run is not recorded. The lights must
    // still be listed here, as rec_lighting reads them.
    finish_effect(t, rec_lighting);
    if (!from_script) effects_state().completed = true;
  }
  aborted = false;
  term_lights();
}

// Takes the lights in list order with their directions as stored, so Play rebuilds the same list
// without normalising again.
void rec_lighting() {
  const LightingState& state = lighting_state();
  Setup s{state.exposure, state.red_ambient, state.green_ambient, state.blue_ambient, {}};
  for (const lighting_record& l : state.lights)
    s.lights.push_back({l.x, l.y, l.dist, l.vx, l.vy, l.vz, l.spread, l.brightness, l.color});
  Write(nullptr, s);
}

bool proc_lighting(short op, session_channel* channel, token_header* header, char** text, bool) {
  // Ties the script word and token number to the four handlers, so that each operation on this
  // token goes through the same Setup.
  static constexpr OwnToken<Setup> kForm{
      "apply_lighting", kTokenApplyLighting, proc_lighting, Parse, Read, Print, Play};
  return handle_own_token(kForm, op, channel, header, text);
}

}  // namespace effects
