// Make Fractal Pattern's command: the new document the pattern fills, and token 146 in its full
// form and the earlier one that ends after softness.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "effects/core/EffectsHooks.h"
#include "effects/esoterica/FractalPattern.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/ScriptTokenTable.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Read and EditorElements tell the full form from the earlier one by this length alone, so it has
// to change with the fields that Put writes.
constexpr int kFullLength = kTokenHeaderSize + 2 + 3 * kSaneDoubleSize + 4 + kSaneDoubleSize;  // 62
constexpr int32_t kFullTurn = 411776;                                                          // 2 pi, 16.16
constexpr short kEdgeLabel = 125, kPowerLabel = 126, kFeatureLabel = 127, kSoftnessLabel = 128;
constexpr short kAngleLabel = 186, kThinnessLabel = 187;

// This name is hidden inside new_fractal_image, where S is the softness parameter.
FractalSettings& S = fractal_settings();

// Rounds to the nearest 16.16 step for values of 0 and above: 1.5707963 becomes 102944.
int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

// Writes the header and then the values in the order that Read and EditorElements walk through
// them; the three must change together. The full form is the only one written.
void Put(session_channel* channel, short edge, double power, double feature, double softness, int32_t angle,
         double thinness) {
  token_header h{kTokenMakeFractalTexture, 0, kFullLength};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  token_put_to(channel, &edge, 2, kValueShorts);
  for (double v : {power, feature, softness}) token_put_to(channel, &v, 8, kValueExtended);
  token_put_to(channel, &angle, 4, kValueLongs3);
  token_put_to(channel, &thinness, 8, kValueExtended);
}

// Nothing is put until the whole line has been read, so a faulty line leaves no half token behind.
// A missing angle or thinness is stored as 0, and fractal_spectrum takes a thinness of 0 as 1, no
// stretch.
bool Parse(session_channel* channel, char** text) {
  short edge = 0;
  double power = 0, feature = 0, softness = 0, thinness = 0;
  int32_t angle = 0;
  if (!kw_short(text, "edge", &edge, 64, 2048) || !kw_double(text, "power", &power, -2.0, 0.0) ||
      !kw_double(text, "feature_size", &feature, 0.0, 1.0) ||
      !kw_double(text, "softness", &softness, 0.0, 1.0))
    return false;
  if (kw_optional(text, "angle") && !kw_fixed(text, nullptr, &angle, 0.0, 2 * std::numbers::pi)) return false;
  if (kw_optional(text, "thinness") && !kw_double(text, nullptr, &thinness, 0.0, 1.0)) return false;
  if (!assure_eol(text)) return false;
  Put(channel, edge, power, feature, softness, angle, thinness);
  return true;
}

// One token's values as read. `full` is false for the earlier form, and then angle and thinness
// are just their zero defaults.
struct Fields {
  short edge = 0;
  double power = 0, feature = 0, softness = 0, thinness = 0;
  int32_t angle = 0;
  bool full = false;
};

// Takes the values in Put's order and gives false as soon as one cannot be read. Without a header
// the token is taken to be in the full form.
bool Read(session_channel* channel, token_header const* header, Fields* f) {
  f->full = !header || header->length == kFullLength;
  if (session_get_bytes(channel, &f->edge, 2, kValueShorts) ||
      session_get_bytes(channel, &f->power, 8, kValueExtended) ||
      session_get_bytes(channel, &f->feature, 8, kValueExtended) ||
      session_get_bytes(channel, &f->softness, 8, kValueExtended))
    return false;
  if (!f->full) return true;
  return session_get_bytes(channel, &f->angle, 4, kValueLongs3) == 0 &&
         session_get_bytes(channel, &f->thinness, 8, kValueExtended) == 0;
}

// Registers an editing control for each value by its offset in the session. The offset is taken
// first, and the read into null then steps over the value, so that the next control gets the right
// place.
bool EditorElements(session_channel* channel, token_header const* header) {
  bool const full = !header || header->length == kFullLength;
  add_sl_short(kEdgeLabel, get_session_offset(channel), 64, 2048);
  if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
  struct Slider {
    short label;
    double min, max, step;
  } const sliders[] = {{kPowerLabel, -3.0, 1.0, 1.0 / 256},
                       {kFeatureLabel, 0.001, 1.0, 0.001},
                       {kSoftnessLabel, 0.0, 1.0, 1.0 / 256}};
  for (Slider const& s : sliders) {
    add_sl_slider_double(s.label, get_session_offset(channel), s.min, s.max, s.step, 0);
    if (session_get_bytes(channel, nullptr, 8, kValueExtended)) return false;
  }
  // The earlier form ends here: controls for the last two values would point beyond the token.
  if (!full) return true;
  add_sl_slider_fixed(kAngleLabel, get_session_offset(channel), 0, kFullTurn, 1143, 0);
  if (session_get_bytes(channel, nullptr, 4, kValueLongs3)) return false;
  add_sl_slider_double(kThinnessLabel, get_session_offset(channel), 0.0, 1.0, 0.01, 0);
  return session_get_bytes(channel, nullptr, 8, kValueExtended) == 0;
}

}  // namespace

// T is the thinness, p the power, S the softness and F the feature size. make_fractal takes them
// in another order, so check the positions when changing either call.
bool new_fractal_image(short n, short mode, double T, double p, double S, double F, double theta) {
  EffectsHooks& host = effects_hooks();
  // Both hooks are checked before anything is made, so no document is created that could not be
  // opened afterwards.
  if (!host.new_pattern_document || !host.open_new_document) return false;
  canvas* doc = host.new_pattern_document(n);
  if (!doc) return false;
  // Until open_new_document is called the document belongs to this function, so a failed or
  // stopped pattern disposes of it here.
  if (!make_fractal(float(p), float(F), float(theta), float(T), float(S), n, doc, false, nullptr, mode)) {
    doc->Dispose();
    return false;
  }
  // A window that cannot be opened disposes of the document.
  return host.open_new_document(doc);
}

// A null dialog runs with the settings as they stand, which is how playback calls it. Recording
// comes last, so a cancelled or failed pattern leaves no token.
bool do_fractal(FractalDialog dialog) {
  if (dialog && !dialog()) return false;
  if (!new_fractal_image(S.fr_edge, S.fr_outchan, S.fr_thinness, S.fr_coeff, S.fr_softness, S.fr_feature_size,
                         S.fr_angle))
    return false;
  rec_make_fractal_texture();
  return true;
}

// The token has no place for fr_outchan, so playback uses whatever output mode is set at that
// time.
void rec_make_fractal_texture() {
  Put(nullptr, S.fr_edge, S.fr_coeff, S.fr_feature_size, S.fr_softness, ToFixed(S.fr_angle), S.fr_thinness);
}

// Entry point for the operations on this token. Printing and playback share Read, so both accept
// either form; an operation it does not handle returns true.
bool proc_make_fractal_texture(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      // Keyword, requirements and flags as the token table has them.
      register_token_row(short(kTokenMakeFractalTexture), proc_make_fractal_texture);
      return true;
    case kHandlerParseText:
      return Parse(channel, text);
    case kHandlerEditorElement:
      return EditorElements(channel, header);
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      Fields f;
      if (!Read(channel, header, &f)) return false;
      if (op == kHandlerPrintText) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "make_fractal_texture edge %d power %8.5f feature_size %8.5f softness %8.5f angle %ld "
                      "thinness %8.5f\n",
                      f.edge, f.power, f.feature, f.softness, long(f.angle), f.thinness);
        script_output(line);
        return true;
      }
      S.fr_edge = f.edge;
      S.fr_coeff = f.power;
      S.fr_feature_size = f.feature;
      S.fr_softness = f.softness;
      // With the earlier form the angle and thinness keep the values of the last use instead of
      // dropping to 0.
      if (f.full) {
        // Back from 16.16 to radians: 102944 / 65536 is about 1.5708.
        S.fr_angle = f.angle / 65536.0;
        S.fr_thinness = f.thinness;
      }
      return do_fractal(nullptr);
    }
    default:
      return true;
  }
}
