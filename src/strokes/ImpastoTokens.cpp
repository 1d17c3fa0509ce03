/*
 * Carries the impasto lighting between the document, the token stream and the script text. The
 * Lighting struct is the meeting point: the recorder and parse fill it and hand it to write, while
 * read fills it for print and play. The stream holds four shorts, the exposure, the number of
 * lights and then the lights, and write, read and the editor's slider offsets must agree on that
 * order. Clearing the impasto is a token without payload and goes through the shared bare-token
 * handler.
 */
#include "strokes/ImpastoTokens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "picture/model/Canvas.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/EmapImpasto.h"

namespace {

// The fixed part of the payload ahead of the lights.
constexpr std::int32_t kFixedPayload = 14;
// The editor's sliders: amount, picture, shine, refl, then per light brightness, conc, the
// direction and the colour.
constexpr short kAmountLabel = 303, kPictureLabel = 304, kShineLabel = 305, kReflLabel = 317;
// The direction takes labels 310 to 312 and the colour 313 to 315, counted up from the first of
// each.
constexpr short kBrightnessLabel = 308, kConcLabel = 309, kFirstDirectionLabel = 310, kFirstColourLabel = 313;

// The settings as the token carries them, in host order.
struct Lighting {
  // Here picture, shine and refl run to 4096 for 100 percent; amount is the same number in the
  // text and in the token.
  std::int16_t amount = 100, picture = 4096, shine = 0, refl = 0;
  float exposure = 1;
  std::int16_t nlights = 0;
  illuminant lights[kMaxLights] = {};
};

// Percent in the text form, 0..4096 in the object.
int percent_of(int v) { return int(std::lround(v * 100.0 / 4096)); }
// A percent is about 41 units, so whole percents survive the round trip: 33 becomes 1352 and
// prints as 33. The other way loses detail: 2000 prints as 49, which reads back as 2007.
std::int16_t from_percent(int p) { return std::int16_t(std::lround(p * 4096.0 / 100)); }

// The float travels as its bit pattern in a four-byte value; get_float undoes this, so no
// precision is lost.
void put_float(session_channel* channel, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  token_put_to(channel, &v, 4, kValueLongs);
}
bool get_float(session_channel* channel, float* f) {
  std::uint32_t v;
  if (session_get_bytes(channel, &v, 4, kValueLongs) != kReadOk) return false;
  std::memcpy(f, &v, 4);
  return true;
}

void write(session_channel* channel, Lighting const& l) {
  // The length is worked out from nlights, the same count that drives the loop below; read refuses
  // a token where the two disagree.
  const token_header header{kTokenImpastoLighting, 0, impasto_lighting_length(l.nlights)};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  const std::int16_t shorts[4] = {l.amount, l.picture, l.shine, l.refl};
  token_put_to(channel, shorts, 8, kValueShorts);
  put_float(channel, l.exposure);
  token_put_to(channel, &l.nlights, 2, kValueShorts);
  // A light takes 30 bytes: brightness 4, conc 2, then six floats of 4.
  for (int i = 0; i < l.nlights; ++i) {
    illuminant const& light = l.lights[i];
    put_float(channel, light.brightness);
    token_put_to(channel, &light.conc, 2, kValueShorts);
    for (float f : {light.x, light.y, light.z, light.red, light.green, light.blue}) put_float(channel, f);
  }
}

bool parse(session_channel* channel, char** text) {
  Lighting l;
  // The keyword reader fills shorts in percent, which are converted once the whole first line has
  // been accepted.
  short amount, picture, shine, refl, nlights;
  if (!kw_short(text, "amount", &amount, 0, 200) || !kw_short(text, "picture", &picture, 0, 100) ||
      !kw_short(text, "shine", &shine, 0, 100) || !kw_short(text, "refl", &refl, 0, 100) ||
      !kw_float(text, "exposure", &l.exposure, 0, 2) || !kw_short(text, "nlights", &nlights, 1, kMaxLights) ||
      !assure_eol(text))
    return false;
  l.amount = amount, l.picture = from_percent(picture), l.shine = from_percent(shine),
  l.refl = from_percent(refl);
  l.nlights = nlights;
  char line[kScriptLineBuffer];
  for (int i = 0; i < nlights; ++i) {
    illuminant& light = l.lights[i];
    short conc;
    if (!continuation_line(text, line, "light") || !kw_float(text, "brightness", &light.brightness, -1, 2) ||
        !kw_short(text, "conc", &conc, 0, 255) || !kw_float(text, "dir_x", &light.x, -1, 1) ||
        !kw_float(text, "dir_y", &light.y, -1, 1) || !kw_float(text, "dir_z", &light.z, -1, 1) ||
        !kw_float(text, "red", &light.red, 0, 1) || !kw_float(text, "green", &light.green, 0, 1) ||
        !kw_float(text, "blue", &light.blue, 0, 1) || !assure_eol(text))
      return false;
    light.conc = conc;
  }
  // Writing waits for the closing line, so text that fails at a later light leaves no partial
  // token in the channel.
  if (!continuation_line(text, line, "end_impasto_lighting") || !assure_eol(text)) return false;
  write(channel, l);
  return true;
}

void print(Lighting const& l) {
  char out[256];
  std::snprintf(out, sizeof out,
                "impasto_lighting amount %d picture %d shine %d refl %d exposure %6.3f nlights %d\n",
                l.amount, percent_of(l.picture), percent_of(l.shine), percent_of(l.refl), double(l.exposure),
                l.nlights);
  script_output(out);
  for (int i = 0; i < l.nlights; ++i) {
    illuminant const& s = l.lights[i];
    std::snprintf(
        out, sizeof out,
        "light brightness %6.3f conc %d dir_x %6.3f dir_y %6.3f dir_z %6.3f red %6.3f green %6.3f blue "
        "%6.3f\n",
        double(s.brightness), s.conc, double(s.x), double(s.y), double(s.z), double(s.red), double(s.green),
        double(s.blue));
    script_output(out);
  }
  script_output("end_impasto_lighting\n");
}

bool play(Lighting const& l) {
  canvas* doc = canvas::main_buffer;
  // A document without impasto gets its lighting and depth plane here; one that has them keeps the
  // object and has its settings overwritten.
  if (!doc || !create_impasto(doc)) return false;
  CEmap* e = doc->impasto;
  e->amount = l.amount, e->picture = l.picture, e->shine = l.shine, e->refl = l.refl;
  e->exposure = l.exposure;
  e->nlights = l.nlights;
  for (int i = 0; i < l.nlights; ++i) {
    e->lights[i] = l.lights[i];
    // The flags are not part of the token, so they start from zero on playback.
    e->lights[i].flags = 0;
  }
  // The light vectors and the map are recomputed after the settings are in place and before the
  // redraw, in the order create_impasto uses.
  e->init_lightvec();
  e->compute_map();
  doc->Invalidate();
  return true;
}

// Reads the payload whose header was just read; a length that does not match the number of
// lights, or more lights than there can be, is refused (the rest of the token is passed over).
bool read(session_channel* channel, token_header const& header, Lighting& l, bool editor) {
  // This check also keeps the subtraction further down, for the rest of the token, from going
  // below zero.
  if (header.length < impasto_lighting_length(0)) {
    skip_token(channel, &header);
    return false;
  }
  // The sliders work on places in the stream, so the offset is taken before the values are read:
  // amount at 0, picture at 2, shine at 4, refl at 6.
  const long start = get_session_offset(channel);
  if (editor) {
    add_sl_slider_short(kAmountLabel, start, 1, 200, 0);
    add_sl_slider_short(kPictureLabel, start + 2, 1, 4096, 0);
    add_sl_slider_short(kShineLabel, start + 4, 1, 4096, 0);
    add_sl_slider_short(kReflLabel, start + 6, 1, 4096, 0);
  }
  std::int16_t shorts[4];
  if (session_get_bytes(channel, shorts, 8, kValueShorts) != kReadOk || !get_float(channel, &l.exposure) ||
      session_get_bytes(channel, &l.nlights, 2, kValueShorts) != kReadOk)
    return false;
  l.amount = shorts[0], l.picture = shorts[1], l.shine = shorts[2], l.refl = shorts[3];
  // The count is checked before it is used for the length or as the loop's bound, which keeps the
  // loop inside the lights array.
  if (l.nlights < 0 || l.nlights > kMaxLights || header.length != impasto_lighting_length(l.nlights)) {
    // The fixed part has been read already, so what remains is the length less that of a token
    // with no lights.
    session_get_bytes(channel, nullptr, std::int32_t(header.length - impasto_lighting_length(0)),
                      kValueBytes);
    return false;
  }
  for (int i = 0; i < l.nlights; ++i) {
    const long at = get_session_offset(channel);
    if (editor) {
      // Offsets within a light follow write: brightness at 0, conc at 4, the direction at 6, 10
      // and 14, the colour at 18, 22 and 26.
      add_sl_slider_float(kBrightnessLabel, at, 0, 2, 0.01f, 0);
      add_sl_slider_short(kConcLabel, at + 4, 1, 100, 0);
      for (int k = 0; k < 3; ++k)
        add_sl_slider_float(short(kFirstDirectionLabel + k), at + 6 + 4 * k, -1, 1, 0.001f, 0);
      for (int k = 0; k < 3; ++k)
        add_sl_slider_float(short(kFirstColourLabel + k), at + 18 + 4 * k, 0, 1, 0.001f, 0);
    }
    illuminant& light = l.lights[i];
    if (!get_float(channel, &light.brightness) ||
        session_get_bytes(channel, &light.conc, 2, kValueShorts) != kReadOk)
      return false;
    for (float* f : {&light.x, &light.y, &light.z, &light.red, &light.green, &light.blue})
      if (!get_float(channel, f)) return false;
  }
  return true;
}

// The action is clear_impasto, which returns early without a usable depth plane and otherwise
// records this token itself.
constexpr BareToken kClear{"clear_impasto", kTokenClearImpasto, kNeedsDocument, "clear_impasto\n",
                           clear_impasto};

}  // namespace

void rec_impasto_lighting(emap_impasto const* lighting) {
  if (!lighting) return;
  Lighting l;
  l.amount = lighting->amount, l.picture = lighting->picture, l.shine = lighting->shine,
  l.refl = lighting->refl;
  l.exposure = lighting->exposure;
  // The count is held to the size of the array, since both the copy and write's loop run by it.
  l.nlights = std::clamp<std::int16_t>(lighting->nlights, 0, kMaxLights);
  // The lights' flags are copied along but write leaves them out.
  std::copy(lighting->lights, lighting->lights + l.nlights, l.lights);
  write(nullptr, l);
}

void rec_clear_impasto() { rec_token(kTokenClearImpasto); }

bool proc_impasto_lighting(short mode, session_channel* channel, token_header* header, char** text, bool) {
  switch (mode) {
    case kHandlerRegister:
      register_token_row(kTokenImpastoLighting, proc_impasto_lighting);
      return true;
    case kHandlerParseText:
      return parse(channel, text);
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header) return false;
      Lighting l;
      // Editing ends with this call, as read adds the sliders on its way; printing and playing go
      // on only with a complete payload.
      if (!read(channel, *header, l, mode == kHandlerEditorElement)) return false;
      if (mode == kHandlerPrintText) print(l);
      else if (mode == kHandlerPlayBack) return play(l);
      return true;
    }
    default:
      return true;
  }
}

bool proc_impasto_clear(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kClear, proc_impasto_clear, mode, channel, text);
}

std::span<script_handler const> impasto_script_handlers() {
  // The array is static because the span returned merely points at it.
  static constexpr std::array<script_handler, 2> handlers = {proc_impasto_lighting, proc_impasto_clear};
  return handlers;
}
