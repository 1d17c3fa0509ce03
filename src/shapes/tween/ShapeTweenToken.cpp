/*
 * Carries the settings of a blend between three forms: script text, a binary token and the shared
 * tween_state. The handler proc_tween serves one request per call, chosen by mode, and a plain set
 * of values passes between its helpers. Playback checks the selection, corrects the values, stores
 * them in tween_state, runs tweenproc on the main canvas and then records the step from
 * tween_state. write_token, read_token and the list editor branch rely on one value order, so they
 * have to change together.
 */
#include "shapes/tween/ShapeTweenToken.h"

#include <cstdio>
#include <cstring>

#include "picture/model/Canvas.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "shapes/tween/ShapeTween.h"

namespace {

// The labels of list 24 the script list editor shows the values with.
constexpr short kLabelPerspective = 352, kLabelCount = 353, kLabelRamp = 354, kLabelSpace = 355,
                kLabelArcLength = 356, kLabelAlignStarts = 357;

struct tween_values {
  float perspective = 1.0f;
  int16_t count = 10, ramp_kind = 1, color_space = 1, arc_length = 1, align_starts = 1;
};

tween_values from_settings() {
  tween_settings const& s = tween_state;
  return {float(s.slope_factor),
          s.count,
          s.ramp_kind,
          s.color_space,
          int16_t(s.arc_length ? 1 : 0),
          int16_t(s.align_start_points ? 1 : 0)};
}

void write_token(session_channel* channel, tween_values const& v) {
  token_header const header{uint16_t(kTokenTween), 0, kTweenTokenLength};
  token_put_to(channel, &header, sizeof header, kValueHeader);
  // The float travels as its 32 raw bits under the long value kind and so comes back bit for bit;
  // read_token undoes this with the same memcpy.
  uint32_t bits = 0;
  std::memcpy(&bits, &v.perspective, sizeof bits);
  token_put_to(channel, &bits, sizeof bits, kValueLongs);
  int16_t const shorts[5] = {v.count, v.ramp_kind, v.color_space, v.arc_length, v.align_starts};
  token_put_to(channel, shorts, sizeof shorts, kValueShorts);
}

// Expects the channel to stand just past the header. v is written after both reads have succeeded,
// so a failed read leaves it as it was.
bool read_token(session_channel* channel, tween_values* v) {
  uint32_t bits = 0;
  int16_t shorts[5] = {0, 0, 0, 0, 0};
  if (session_get_bytes(channel, &bits, sizeof bits, kValueLongs) != kReadOk) return false;
  if (session_get_bytes(channel, shorts, sizeof shorts, kValueShorts) != kReadOk) return false;
  std::memcpy(&v->perspective, &bits, sizeof bits);
  v->count = shorts[0], v->ramp_kind = shorts[1], v->color_space = shorts[2];
  v->arc_length = shorts[3], v->align_starts = shorts[4];
  return true;
}

// The first reader to return false ends the chain, and so does text left over at the end of the
// line. v is assigned last and keeps its old values on failure.
bool parse(char** text, tween_values* v) {
  double perspective = 1.0;
  short count = 0, ramp = 0, space = 0, arc = 0, align = 0;
  if (!kw_double(text, "perspective", &perspective, kTweenSlopeMin, kTweenSlopeMax) ||
      !kw_short(text, "count", &count, kTweenCountMin, kTweenCountMax) ||
      !kw_short(text, "ramp_kind", &ramp, 1, 4) || !kw_short(text, "color_space", &space, 1, 3) ||
      !kw_short(text, "arc_length", &arc, 0, 1) || !kw_short(text, "align_starts", &align, 0, 1) ||
      !assure_eol(text))
    return false;
  *v = {float(perspective), count, ramp, space, arc, align};
  return true;
}

void print(tween_values const& v) {
  char line[200];
  std::snprintf(
      line, sizeof line,
      "blend perspective %8.5f count %d ramp_kind %d color_space %d arc_length %d align_starts %d\n",
      double(v.perspective), v.count, v.ramp_kind, v.color_space, v.arc_length, v.align_starts);
  script_output(line);
}

// A damaged token's values are brought into range rather than blended with.
bool play(tween_values const& v) {
  canvas* doc = canvas::main_buffer;
  // A selection that cannot be blended fails the step and changes nothing.
  if (tween_legal(doc) != kTweenLegal) return false;
  tween_settings& s = tween_state;
  double const slope = double(v.perspective);
  // An out-of-range slope falls back to 1.0, not to the nearer limit, and so does a NaN, which
  // fails both comparisons. The count is held at the nearer limit instead.
  s.slope_factor = slope >= kTweenSlopeMin && slope <= kTweenSlopeMax ? slope : 1.0;
  s.count = v.count < kTweenCountMin ? kTweenCountMin : v.count > kTweenCountMax ? kTweenCountMax : v.count;
  s.ramp_kind = v.ramp_kind >= 1 && v.ramp_kind <= 4 ? v.ramp_kind : short(1);
  s.color_space = v.color_space >= 1 && v.color_space <= 3 ? v.color_space : short(1);
  s.arc_length = v.arc_length != 0;
  s.align_start_points = v.align_starts != 0;
  if (!tweenproc(doc)) return false;
  // Recorded from tween_state rather than from v, so a ramp_kind of 7, replaced by 1 above, is not
  // passed on as 7.
  rec_tween();
  return true;
}

}  // namespace

void rec_tween() { write_token(nullptr, from_settings()); }

bool proc_tween(short mode, session_channel* channel, token_header*, char** text, bool) {
  tween_values v;
  switch (mode) {
    case kHandlerRegister:
      register_keyword("blend", proc_tween);
      register_token(kTokenTween, proc_tween, short(kNeedsDocument));
      return true;
    case kHandlerParseText:
      if (!parse(text, &v)) return false;
      // Without a channel the text is only checked.
      if (channel) write_token(channel, v);
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack:
      if (!read_token(channel, &v)) return false;
      if (mode == kHandlerPrintText) print(v);
      else return play(v);
      return true;
    case kHandlerEditorElement: {
      // The offset is taken before the read of the same value, so the element refers to where that
      // value starts. The long comes first and the shorts after it, as in write_token.
      add_sl_float(kLabelPerspective, get_session_offset(channel), float(kTweenSlopeMin),
                   float(kTweenSlopeMax));
      if (session_get_bytes(channel, nullptr, 4, kValueLongs) != kReadOk) return false;
      short const labels[5] = {kLabelCount, kLabelRamp, kLabelSpace, kLabelArcLength, kLabelAlignStarts};
      short const highest[5] = {kTweenCountMax, 4, 3, 1, 1};
      for (int i = 0; i < 5; ++i) {
        // Labels and limits pair up by index: i = 2, the colour space, gets 1 to 3, and i = 3, the
        // arc length switch, gets 0 to 1.
        add_sl_short(labels[i], get_session_offset(channel), short(i == 0 ? 1 : i < 3 ? 1 : 0), highest[i]);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
      }
      return true;
    }
    default:
      return true;
  }
}
