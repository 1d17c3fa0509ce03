// The Apply Surface Texture command and its tokens: 156 with every setting and the whole light
// list (the one recorded), and the older 16 with an amount, a preset direction and a source.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/surface/SurfaceTexture.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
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

// Token lengths in bytes, counting the 8-byte header. The full head is 8 + 18 up to and including
// the light count + 8 for reflection, softening and inversion = 34; the older one lacks the last
// 8. A light is seven floats and a short, 30 bytes, so one light makes 64 and two make 94.
constexpr uint32_t kFullHead = 34, kOldHead = 26, kLightBytes = 30, kOldTokenLength = 16;
constexpr short kSourceMenu = 111;
constexpr short kLabelAmount = 303, kLabelSpecular = 304, kLabelDiffuse = 305, kLabelExposure = 306;
constexpr short kLabelBrightness = 308, kLabelConc = 309, kLabelDirection = 310, kLabelColour = 313;
constexpr short kLabelShiny = 316, kLabelReflection = 317, kLabelSoften = 318, kLabelInverted = 319;
constexpr short kLabelDirections = 289;

// Everything token 156 carries, in host order.
struct SurfaceToken {
  // The defaults matter for the shorter forms: a text without refl, or a token in the older
  // layout, leaves reflection, softening and inversion at 0.
  short using_source = 1, amount = 100, specular = 1638, diffuse = 4096;
  float normalizer = 0, exposure = 1;
  short reflection = 0;
  int32_t soften = 0;
  short inverted = 0;
  std::vector<illuminant> lights;
};

bool GetShort(session_channel* channel, short* v) {
  return session_get_bytes(channel, v, 2, kValueShorts) == kReadOk;
}

void Write(session_channel* channel, const SurfaceToken& t) {
  // The order and widths written here are the ones Read takes and its editor offsets count on, so
  // all of them change together. The length has to agree with the light count, or Read refuses the
  // token.
  const short n = short(t.lights.size());
  const token_header h{kTokenSurfaceTexture, 0, kFullHead + kLightBytes * uint32_t(n)};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  for (short v : {t.using_source, t.amount, t.specular, t.diffuse})
    token_put_to(channel, &v, 2, kValueShorts);
  put_token_float(channel, t.normalizer);
  put_token_float(channel, t.exposure);
  token_put_to(channel, &n, 2, kValueShorts);
  token_put_to(channel, &t.reflection, 2, kValueShorts);
  token_put_to(channel, &t.soften, 4, kValueLongs3);
  token_put_to(channel, &t.inverted, 2, kValueShorts);
  for (const illuminant& l : t.lights) {
    put_token_float(channel, l.brightness);
    token_put_to(channel, &l.conc, 2, kValueShorts);
    for (float f : {l.x, l.y, l.z, l.red, l.green, l.blue}) put_token_float(channel, f);
  }
}

// The whole text first, so that a faulty line leaves no part of the token written.
bool Parse(session_channel* channel, char** text) {
  SurfaceToken t;
  double zscale, exposure;
  short n;
  // The words differ from the field names: "picture" sets specular and "shine" sets diffuse. Print
  // uses the same pairing.
  if (!kw_short(text, "using", &t.using_source, 1, 5) || !kw_short(text, "amount", &t.amount, 0, 200) ||
      !kw_short(text, "picture", &t.specular, 0, 4096) || !kw_short(text, "shine", &t.diffuse, 0, 4096) ||
      !kw_double(text, "zscale", &zscale, 1, 0) || !kw_double(text, "exposure", &exposure, 0, 2) ||
      !kw_short(text, "nlights", &n, 1, kMaxLights))
    return false;
  // Once refl is present, soften and inv must follow it.
  if (kw_optional(text, "refl")) {
    short inverted = 0;
    if (!kw_short(text, nullptr, &t.reflection, 0, 4096) || !kw_fixed(text, "soften", &t.soften, 0, 50) ||
        !kw_short(text, "inv", &inverted, 0, 1))
      return false;
    t.inverted = inverted;
  }
  if (!assure_eol(text)) return false;
  // The word zscale carries the mean slope that the run divides by, not the zscale of the
  // settings. A 0 here makes the playback measure the picture.
  t.normalizer = float(zscale), t.exposure = float(exposure);
  char line[kScriptLineBuffer];
  // Exactly n light lines and then the end line are required. With nlights 2, a third light line
  // fails the test for the closing word, and a single one fails in the second round.
  for (int i = 0; i < n; ++i) {
    double v[7];
    short conc;
    if (!continuation_line(text, line, "light") || !kw_double(text, "brightness", &v[0], -1, 2) ||
        !kw_short(text, "conc", &conc, 0, 255) || !kw_double(text, "dir_x", &v[1], -1, 1) ||
        !kw_double(text, "dir_y", &v[2], -1, 1) || !kw_double(text, "dir_z", &v[3], -1, 1) ||
        !kw_double(text, "red", &v[4], 0, 1) || !kw_double(text, "green", &v[5], 0, 1) ||
        !kw_double(text, "blue", &v[6], 0, 1) || !assure_eol(text))
      return false;
    t.lights.push_back(illuminant{0, conc, float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4]),
                                  float(v[5]), float(v[6])});
  }
  if (!continuation_line(text, line, "end_apply_surface_texture") || !assure_eol(text)) return false;
  Write(channel, t);
  return true;
}

// The payload behind the header: the full layout or the earlier one without reflection,
// softening and inversion. A light count outside 1 to 20 or a length that does not match it is
// refused; nothing is applied from a token that is not read whole.
bool Read(session_channel* channel, const token_header& header, SurfaceToken& t, bool editor) {
  // Below this length the unsigned subtraction that gives rest would wrap round to a huge number.
  if (header.length < kOldHead) {
    skip_token(channel, &header);
    return false;
  }
  // The editor elements are placed relative to the payload's first byte: source at 0, amount at 2,
  // specular at 4, diffuse at 6 and exposure at 12. The four bytes at 8 are the normalizer, which
  // gets no element.
  long at = get_session_offset(channel);
  if (editor) {
    add_sl_popup(kSourceMenu, at, 0);
    add_sl_slider_short(kLabelAmount, at + 2, 0, 100, 0);
    add_sl_slider_short(kLabelSpecular, at + 4, 0, 4096, 0);
    add_sl_slider_short(kLabelDiffuse, at + 6, 0, 4096, 0);
    add_sl_slider_float(kLabelExposure, at + 12, 0, 2, 0.01f, 0);
  }
  short n = 0;
  if (!GetShort(channel, &t.using_source) || !GetShort(channel, &t.amount) ||
      !GetShort(channel, &t.specular) || !GetShort(channel, &t.diffuse) ||
      !get_token_float(channel, &t.normalizer) || !get_token_float(channel, &t.exposure) ||
      !GetShort(channel, &n))
    return false;
  const uint32_t rest = header.length - kOldHead;
  // With n = 2 the full layout is 34 + 60 = 94 long and the older one 26 + 60 = 86. For one count
  // the two differ by 8, so they cannot both match. Testing n >= 0 first keeps a negative count
  // from turning into a large unsigned one.
  const bool full = n >= 0 && header.length == kFullHead + kLightBytes * uint32_t(n);
  const bool old = n >= 0 && header.length == kOldHead + kLightBytes * uint32_t(n);
  if (n < 1 || n > kMaxLights || (!full && !old)) {
    // What lies beyond the light count is consumed without being stored, so that reading can go on
    // behind this token.
    session_get_bytes(channel, nullptr, int32_t(rest), kValueBytes);
    return false;
  }
  if (full) {
    // Taken again because the reads above moved the offset; from here reflection lies at 0,
    // softening at 2 and inversion at 6.
    at = get_session_offset(channel);
    if (editor) {
      add_sl_slider_short(kLabelReflection, at, 0, 4096, 0);
      add_sl_Fixed(kLabelSoften, at + 2, 0, 50 * 65536L);
      add_sl_short(kLabelInverted, at + 6, 0, 1);
    }
    if (!GetShort(channel, &t.reflection) ||
        session_get_bytes(channel, &t.soften, 4, kValueLongs3) != kReadOk || !GetShort(channel, &t.inverted))
      return false;
  }
  for (int i = 0; i < n; ++i) {
    // Within a light's 30 bytes brightness lies at 0, conc at 4, the direction at 6, 10 and 14 and
    // the colour at 18, 22 and 26. A fresh offset for each light makes this hold for both layouts.
    at = get_session_offset(channel);
    if (editor) {
      add_sl_slider_float(kLabelBrightness, at, 0, 2, 0.01f, 0);
      add_sl_slider_short(kLabelConc, at + 4, 1, 100, 0);
      for (short k = 0; k < 3; ++k)
        add_sl_slider_float(short(kLabelDirection + k), at + 6 + 4 * k, -1, 1, 0.001f, 0);
      for (short k = 0; k < 3; ++k)
        add_sl_slider_float(short(kLabelColour + k), at + 18 + 4 * k, 0, 1, 0.001f, 0);
    }
    illuminant l{};
    if (!get_token_float(channel, &l.brightness) || !GetShort(channel, &l.conc)) return false;
    for (float* f : {&l.x, &l.y, &l.z, &l.red, &l.green, &l.blue})
      if (!get_token_float(channel, f)) return false;
    t.lights.push_back(l);
  }
  return true;
}

void Print(const SurfaceToken& t) {
  char out[320];
  // The words and their order are those Parse expects. Digits are lost on the way through text:
  // softening goes from 16.16 to pixels with one decimal (98304 prints as 1.5), zscale keeps five
  // decimals and the other floats three.
  std::snprintf(
      out, sizeof out,
      "new_apply_surface_texture using %d amount %d picture %d shine %d zscale %8.5f exposure %6.3f "
      "nlights %d refl %d soften %4.1f inv %d\n",
      t.using_source, t.amount, t.specular, t.diffuse, double(t.normalizer), double(t.exposure),
      int(t.lights.size()), t.reflection, double(t.soften) / 65536, t.inverted);
  script_output(out);
  for (const illuminant& l : t.lights) {
    std::snprintf(
        out, sizeof out,
        "light brightness %6.3f conc %d dir_x %6.3f dir_y %6.3f dir_z %6.3f red %6.3f green %6.3f blue "
        "%6.3f\n",
        double(l.brightness), l.conc, double(l.x), double(l.y), double(l.z), double(l.red), double(l.green),
        double(l.blue));
    script_output(out);
  }
  script_output("end_apply_surface_texture\n");
}

void Play(const SurfaceToken& t) {
  // The token overwrites the shared settings and lights, and they stay that way after the run.
  SurfaceSettings& s = surface_settings();
  s.using_source = t.using_source, s.amount = t.amount, s.specular = t.specular, s.diffuse = t.diffuse;
  s.slope_normalizer = t.normalizer;
  s.reflection = t.reflection, s.soften = t.soften, s.inverted = t.inverted != 0;
  CEmap& lights = surface_lights();
  lights.exposure = t.exposure;
  // Read admits no more than kMaxLights lights, which bounds the loop below. The map is not
  // rebuilt here because do_surface_texture does that before anything else.
  lights.nlights = int16_t(t.lights.size());
  for (size_t i = 0; i < t.lights.size(); ++i) {
    lights.lights[i] = t.lights[i];
    lights.lights[i].flags = 0;
  }
  do_surface_texture(nullptr);
}

// Token 16's direction as an angle from the x axis towards y.
float OldAngle(short d) {
  // Directions count clockwise from up while the angle grows anticlockwise from the right, so the
  // angle is (2 - d) × 45 degrees, brought into one turn: 0 gives 90, 1 gives 45, 3 gives 315 and
  // 7 gives 135. Direction 2 is the default's 0, shared with numbers out of range.
  constexpr float q = float(std::numbers::pi / 4);
  switch (d) {
    case 0:
      return 2 * q;
    case 1:
      return q;
    case 3:
      return 7 * q;
    case 4:
      return 6 * q;
    case 5:
      return 5 * q;
    case 6:
      return 4 * q;
    case 7:
      return 3 * q;
    default:
      return 0;
  }
}

}  // namespace

void do_surface_texture(SurfaceDialog dialog) {
  const bool from_script = dialog == nullptr;
  // The map comes first, so that running out of memory ends the command before a dialog has opened
  // or an undo frame been saved.
  if (!prepare_surface_lights()) return;
  EffectTarget t;
  if (!resolve_target(t, from_script)) return;
  SurfaceSettings& s = surface_settings();
  s.use_mask = !t.plain || (t.layer && !t.whole);
  if (!from_script && !dialog(t.pic, t.rect)) return;
  Rect rect = t.rect;
  // Tested after the dialog, which may have changed the softening. A radius of 2.5 rounds to 3 and
  // grows the rectangle by 5 on every side, cut off at the picture's edges.
  if (t.layer && s.soften > 0) {
    const short g = soften_growth(s.soften);
    rect = Rect{std::max<short>(0, short(rect.top - g)), std::max<short>(0, short(rect.left - g)),
                std::min<short>(t.pic->height, short(rect.bottom + g)),
                std::min<short>(t.pic->width, short(rect.right + g))};
    // The softened relief reaches past the target: the layer's and the canvas's rectangles follow.
    grow_layer_rects(t.doc, t.pic, g);
  }
  aborted = false;
  // The grown rectangle is saved, so the undo frame covers the margin that the run below may
  // change as well.
  if (!save_target_for_undo(t, rect, kMenuTextSurfaceTexture)) return;
  undo_stack_entry* frame = top_undo_frame(t.doc);
  // A normalizer of 0 makes the run measure the slope; any other value, such as one played from a
  // token, is used as it stands.
  const float used = run_surface(t.pic, &rect, s.use_mask, false, &s.slope_normalizer, false);
  if (used == 0) {
    // Stopped, or a worker that failed: the frame is taken back and nothing is recorded.
    if (frame && top_undo_frame(t.doc) == frame) undo(true);
    aborted = false;
    return;
  }
  // finish_effect sees the grown rectangle too. The recorder it is given reads the shared settings
  // and lights, so they must still hold what the run used.
  t.rect = rect;
  finish_effect(t, rec_new_apply_surface_texture);
  if (!from_script) effects_state().completed = true;
}

bool do_surface_texture_UI_free(canvas* doc) {
  if (!doc || !prepare_surface_lights()) return false;
  SurfaceSettings& s = surface_settings();
  // The fallback is stored in the settings here, whereas the workers replace only their own copy
  // of the source.
  s.using_source = usable_surface_source(s.using_source);
  const Rect whole{0, 0, doc->height, doc->width};
  // Whatever this run does to the stop flag is undone afterwards, so shading a thumbnail neither
  // stops a command in progress nor hides its stop.
  const bool kept = aborted;
  const bool shaded = run_surface(doc, &whole, false, false, &s.slope_normalizer, true) != 0;
  aborted = kept;
  if (shaded) doc->changed = true;
  return shaded;
}

void rec_new_apply_surface_texture() {
  const SurfaceSettings& s = surface_settings();
  const CEmap& lights = surface_lights();
  // The values are matched to SurfaceToken by position, so a field added or moved there has to be
  // added or moved here. A slope_normalizer of 0 is recorded as 0, and playback then measures
  // again.
  SurfaceToken t{s.using_source,
                 s.amount,
                 s.specular,
                 s.diffuse,
                 s.slope_normalizer,
                 lights.exposure,
                 s.reflection,
                 s.soften,
                 short(s.inverted ? 1 : 0),
                 {}};
  // The clamp keeps the recorded count within the limit that Read accepts.
  for (int i = 0; i < std::clamp<int>(lights.nlights, 0, kMaxLights); ++i)
    t.lights.push_back(lights.lights[i]);
  Write(nullptr, t);
}

bool proc_new_surface_texture(short op, session_channel* channel, token_header* header, char** text, bool) {
  static constexpr OwnToken<SurfaceToken> kForm{
      "new_apply_surface_texture", kTokenSurfaceTexture, proc_new_surface_texture, Parse, Read, Print, Play};
  return handle_own_token(kForm, op, channel, header, text);
}

bool proc_surface_texture(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("apply_surface_texture", proc_surface_texture);
      register_token(short(kTokenOldSurfaceTexture), proc_surface_texture, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      // Amount, direction, source and the shiny flag, in payload order. These 8 bytes and the
      // header's 8 make up the 16 of kOldTokenLength.
      short v[4] = {0, 0, 1, 0};
      if (!kw_short(text, "amount", &v[0], 1, 0) || !kw_short(text, "light_direction", &v[1], 1, 0) ||
          !kw_short(text, "using", &v[2], 1, 8))
        return false;
      if (kw_optional(text, "shiny")) v[3] = 1;
      if (!assure_eol(text)) return false;
      const token_header h{kTokenOldSurfaceTexture, 0, kOldTokenLength};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, v, 8, kValueShorts);
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack:
    case kHandlerEditorElement: {
      if (!header) return false;
      // This form has a single length, so a token of any other length is skipped before a setting
      // is touched.
      if (header->length != kOldTokenLength) {
        skip_token(channel, header);
        return false;
      }
      // Taken before the payload is read, since the element offsets 0, 2, 4 and 6 count from its
      // first byte.
      const long at = get_session_offset(channel);
      if (op == kHandlerEditorElement) {
        add_sl_slider_short(kLabelAmount, at, 1, 100, 0);
        add_sl_radio_buttons(kLabelDirections, at + 2, 8);
        add_sl_popup(kSourceMenu, at + 4, 0);
        add_sl_check_box(kLabelShiny, at + 6);
      }
      short v[4];
      // The payload is read for the editor too, so the channel ends up behind the token in all
      // three operations.
      if (session_get_bytes(channel, v, 8, kValueShorts) != kReadOk) return false;
      if (op == kHandlerPrintText) {
        char out[160];
        std::snprintf(out, sizeof out,
                      v[3] ? "apply_surface_texture amount %d light_direction %d using %d shiny\n"
                           : "apply_surface_texture amount %d light_direction %d using %d\n",
                      v[0], v[1], v[2]);
        script_output(out);
      } else if (op == kHandlerPlayBack) {
        SurfaceSettings& s = surface_settings();
        s.amount = v[0], s.using_source = v[2];
        if (v[3]) s.specular = 0, s.diffuse = 0;
        else s.specular = 1;
        // A mean of 1 turns the measuring off: amount 100 then gives a scale of 0.25 for each
        // height step, whatever the picture holds.
        s.slope_normalizer = 1.0f;
        const float a = OldAngle(v[1]);
        CEmap& lights = surface_lights();
        lights.nlights = 1;
        // Both factors are sqrt(1/2), which gives a direction of length 1 raised 45 degrees from
        // the picture. Direction 0 becomes about (0, 0.707, 0.707) and direction 1 about (0.5,
        // 0.5, 0.707).
        lights.lights[0] = illuminant{
            0, 5, 1.15f, std::cos(a) * 0.7071067094802856f, std::sin(a) * 0.7071067094802856f, 0.70710671f,
            1, 1, 1};
        lights.exposure = 1.0f;
        // Token 16 carries none of these, so they are reset; otherwise values left by an earlier
        // run would show in the playback.
        s.reflection = 0, s.soften = 0, s.inverted = false;
        do_surface_texture(nullptr);
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace effects
