/*
 * Runs the glass distortion as an undoable command and carries its settings between the shared
 * GlassSettings, script text and token bytes. The pixel work is done by the two
 * apply_glass_distortion functions, which receive a filled GlassRun. do_glass_distortion serves
 * both the dialog and playback, where a null dialog marks a script. TokenFields is the common form
 * of a token: PutFields writes it for recording and for parsed text, GetFields reads it back for
 * printing and playback. The order and sizes of the fields must agree in PutFields, GetFields and
 * the editor branch of proc_glass_distortion.
 */
#include "effects/glass/GlassDistortion.h"

#include <algorithm>
#include <cstdio>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/glass/GlassWorker.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// The fields of TokenFields take 28 bytes in the stream, which leaves 8 of the 36 for the header.
// The shorter form lacks just the final two-byte field, behind.
constexpr std::uint32_t kLengthFull = 36, kLengthNoBehind = 34;
constexpr double kFullTurn = 6.283185307179586;
constexpr short kMargin = 50;  // how far moved transparency may reach into a layer's margin
// Script list labels (list 24).
constexpr short kLabelAmount = 19, kLabelSamples = 4, kLabelInverted = 319, kLabelDirection = 320,
                kLabelSoften = 318, kLabelBehind = 402;

// The initial values matter: they are what a shorter token or a script line without the optional
// part ends up with. direc and soften are 16.16 numbers.
struct TokenFields {
  float scale = 1.0f;
  short using_source = 1;
  float normalize = 0.0f;
  short nsamples = 1;
  short inv = 0;
  std::int32_t direc = 0;
  short quality = 1;
  std::int32_t soften = 0;
  short map = 1;
  short behind = 0;
};

// The caller supplies the sink, so recording and text parsing produce the same layout. The full
// length is written in either case, whatever form the settings came from.
template <class Put>
void PutFields(const TokenFields& f, Put put) {
  token_header h{kTokenGlassDistortion, 0, kLengthFull};
  put(&h, sizeof h, kValueHeader);
  put(&f.scale, 4, kValueLongs4);
  put(&f.using_source, 2, kValueShorts);
  put(&f.normalize, 4, kValueLongs4);
  put(&f.nsamples, 2, kValueShorts);
  put(&f.inv, 2, kValueShorts);
  put(&f.direc, 4, kValueLongs);
  put(&f.quality, 2, kValueShorts);
  put(&f.soften, 4, kValueLongs);
  put(&f.map, 2, kValueShorts);
  put(&f.behind, 2, kValueShorts);
}

// The fields a token of `length` holds; what a short one lacks keeps the defaults of `f`.
bool GetFields(session_channel* channel, std::uint32_t length, TokenFields* f) {
  // A nonzero result means the read failed. The reads consume the stream, so their order is the
  // token's layout.
  if (session_get_bytes(channel, &f->scale, 4, kValueLongs4) ||
      session_get_bytes(channel, &f->using_source, 2, kValueShorts) ||
      session_get_bytes(channel, &f->normalize, 4, kValueLongs4) ||
      session_get_bytes(channel, &f->nsamples, 2, kValueShorts))
    return false;
  // A token of some other length ends after these four fields; reading on would run into whatever
  // follows it.
  if (length != kLengthFull && length != kLengthNoBehind) return true;
  if (session_get_bytes(channel, &f->inv, 2, kValueShorts) ||
      session_get_bytes(channel, &f->direc, 4, kValueLongs) ||
      session_get_bytes(channel, &f->quality, 2, kValueShorts) ||
      session_get_bytes(channel, &f->soften, 4, kValueLongs) ||
      session_get_bytes(channel, &f->map, 2, kValueShorts))
    return false;
  if (length == kLengthFull && session_get_bytes(channel, &f->behind, 2, kValueShorts)) return false;
  return true;
}

// An unset hook counts as not preserving transparency.
bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

// Adds in int and limits before narrowing to short. A top of 20 grown by 50 within a store
// starting at 0 gives max(-30, 0) = 0.
Rect Grown(const Rect& r, int by, const Rect& within) {
  return Rect{short(std::max(r.top - by, int(within.top))), short(std::max(r.left - by, int(within.left))),
              short(std::min(r.bottom + by, int(within.bottom))),
              short(std::min(r.right + by, int(within.right)))};
}

}  // namespace

GlassSettings& glass_settings() {
  static GlassSettings settings;
  return settings;
}

// The normalizer is passed as a pointer, and a real run gives the stored slope from the settings.
// A soften of 0 takes the plain worker.
float run_glass_distortion(const GlassSettings& s, picture* pic, picture* canvas_pic, const Rect& rect,
                           bool preview, const float* normalizer) {
  GlassRun run;
  run.target = pic;
  run.canvas_pic = canvas_pic;
  run.rect = rect;
  run.amount = s.rscale;
  run.using_source = s.using_source;
  run.soften = s.soften;
  run.inverted = s.inverted;
  run.mask = s.mask;
  run.nsamples = s.n_samples;
  run.map = s.map;
  run.preview = preview;
  run.normalizer = normalizer;
  run.direction = s.direc;
  run.quality = s.quality;
  run.behind = s.from_behind;
  return s.soften > 0 ? apply_glass_distortion_soften(run) : apply_glass_distortion(run);
}

// Without a dialog the call is treated as a script and uses the settings exactly as they stand, so
// playback has to fill them first.
void do_glass_distortion(GlassDialog dialog) {
  const bool from_script = dialog == nullptr;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  GlassSettings& s = glass_settings();
  s.mask = !t.plain;
  const bool transparency = t.entry && t.entry->type == kMaskFloater;
  auto* l = t.layer ? dynamic_cast<layer*>(t.pic) : nullptr;
  // True when the layer's transparency may move along with its colours: a floating layer with a
  // mask in use, with neither mask editing nor preserved transparency in the way.
  const bool moving =
      l && l->floating && l->use_mask && !t.mask_mode && !transparency && !PreserveTransparency();
  if (!from_script && !dialog(t.pic, &t.rect, &s)) return;
  // A flag left set by an earlier run would make the check after the worker take this one back.
  effects::aborted = false;

  Rect rect = t.rect;
  if ((moving || transparency) && l) {
    // Distorted pixels may move into the layer's transparent margin.
    const Rect store{0, 0, l->height, l->width};
    if (t.whole) rect = Grown(rect, kMargin, store);
    // The layer's place on the canvas. bounds and effect_rect are limited by it, while
    // effect_rect_local is limited by the store from 0. For a layer 200 wide at 30, a canvas right
    // edge of 220 grows to 230 and a local one of 190 to 200.
    const Rect placed{l->origin_v, l->origin_h, short(l->origin_v + l->height),
                      short(l->origin_h + l->width)};
    l->bounds = Grown(l->bounds, kMargin, placed);
    l->effect_rect = Grown(l->effect_rect, kMargin, placed);
    l->effect_rect_local = Grown(l->effect_rect_local, kMargin, store);
    t.doc->effect_rect = Grown(t.doc->effect_rect, kMargin, Rect{0, 0, t.doc->height, t.doc->width});
  }
  // Has to follow the growth, so that the saved area includes the margin the worker may write to.
  effects::save_target_for_undo(t, rect, kMenuTextGlassDistortion);
  undo_stack_entry* frame = top_undo_frame(t.doc);
  // The top frame must be the one just saved; otherwise the undo(true) after an abort would act on
  // another command's frame.
  if (!frame || frame->menu_text_id != kMenuTextGlassDistortion) {
    host_stop_alert(kAlertGlassNoUndo);
    return;
  }
  // finish_effect receives the target and should see the grown area, not the one first resolved.
  t.rect = rect;
  run_glass_distortion(s, t.pic, t.doc, rect, false, &s.slope_normalizer);
  if (effects::aborted) {
    effects::aborted = false;
    undo(true);
    return;
  }
  // The recorder is handed over here and not called on the abort path above, so a cancelled run
  // leaves no token.
  effects::finish_effect(t, rec_glass_distortion);
  if (!from_script) effects::effects_state().completed = true;
}

void rec_glass_distortion() {
  const GlassSettings& s = glass_settings();
  // The initializers are positional and must follow the member order of TokenFields. The slope
  // normalizer is recorded too, so playback works with the same value.
  const TokenFields f{s.rscale, s.using_source, s.slope_normalizer, s.n_samples, short(s.inverted),
                      s.direc,  s.quality,      s.soften,           s.map,       short(s.from_behind)};
  PutFields(f, [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

bool proc_glass_distortion(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("glass_distortion", proc_glass_distortion);
      register_token(short(kTokenGlassDistortion), proc_glass_distortion, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      TokenFields f;
      double scale = 0, normalize = 0;
      if (!kw_double(text, "scale", &scale, 0.0999, 10000.0) ||
          !kw_short(text, "using", &f.using_source, 1, 6) ||
          !kw_double(text, "normalize", &normalize, 1, 0) || !kw_short(text, "nsamples", &f.nsamples, 1, 20))
        return false;
      // The word inv opens a group in which direc, quality, soften and map must all follow; behind
      // may be left out. Without the group the defaults stand, yet the token still gets the full
      // length.
      if (kw_optional(text, "inv")) {
        if (!kw_short(text, nullptr, &f.inv, 0, 1) || !kw_fixed(text, "direc", &f.direc, 0.0, kFullTurn) ||
            !kw_short(text, "quality", &f.quality, 1, 2) || !kw_fixed(text, "soften", &f.soften, 0.0, 50.0) ||
            !kw_short(text, "map", &f.map, 1, 2))
          return false;
        if (kw_optional(text, "behind") && !kw_short(text, nullptr, &f.behind, 0, 1)) return false;
      }
      // Checked before anything is written, so a line with trailing text or a bad value leaves no
      // partial token.
      if (!assure_eol(text)) return false;
      f.scale = float(scale);
      f.normalize = float(normalize);
      PutFields(f, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerEditorElement: {
      const std::uint32_t length = header ? header->length : 0;
      // Each control is bound to the offset at which its field starts, so it is added before the
      // read with a null buffer steps over that field.
      add_sl_slider_fixed(kLabelAmount, get_session_offset(channel), -65536, 4 * 65536, 0, 3);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      add_sl_popup(kGlassSourceListMenu, get_session_offset(channel), 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;  // the mean slope: no row
      add_sl_slider_short(kLabelSamples, get_session_offset(channel), 1, 20, 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      // A null header gives length 0 and ends here, with the rows of the short form.
      if (length != kLengthFull && length != kLengthNoBehind) return true;
      add_sl_check_box(kLabelInverted, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      // The upper limit 411776 is about 6.2832 in 16.16, a full turn in radians.
      add_sl_slider_fixed(kLabelDirection, get_session_offset(channel), 0, 411776, 0, 5);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      add_sl_popup(kGlassQualityMenu, get_session_offset(channel), 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_slider_fixed(kLabelSoften, get_session_offset(channel), 0, 50 * 65536, 0, 2);
      if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      add_sl_popup(kGlassMapMenu, get_session_offset(channel), 0);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      if (length == kLengthFull) {
        add_sl_check_box(kLabelBehind, get_session_offset(channel));
        if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      }
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      TokenFields f;
      if (!header || !GetFields(channel, header->length, &f)) return false;
      if (op == kHandlerPrintText) {
        char line[300];
        // Keywords and their order are those the parser reads, so both have to change together.
        // Fixed-point fields are divided by 65536 to print as plain numbers, and a short token
        // prints its defaults.
        std::snprintf(
            line, sizeof line,
            "glass_distortion scale %10.5f using %d normalize %10.5f nsamples %d\t\t\t\t\t\t\t\t\t\t inv %d "
            "direc %7.4f quality %d soften %8.2f map %d behind %d\n",
            double(f.scale), f.using_source, double(f.normalize), f.nsamples, f.inv,
            double(f.direc) / 65536.0, f.quality, double(f.soften) / 65536.0, f.map, f.behind);
        script_output(line);
        return true;
      }
      GlassSettings& s = glass_settings();
      s.rscale = f.scale;
      s.using_source = f.using_source;
      s.slope_normalizer = f.normalize;
      // Token bytes have not passed the parser's range checks, so counts and choices are limited
      // here before the worker uses them.
      s.n_samples = std::clamp<short>(f.nsamples, 1, 20);
      if (header->length == kLengthFull || header->length == kLengthNoBehind) {
        s.inverted = f.inv != 0;
        s.direc = f.direc;
        s.quality = std::clamp<short>(f.quality, 1, 2);
        s.soften = std::clamp<std::int32_t>(f.soften, 0, 50 << 16);
        s.map = std::clamp<short>(f.map, 1, 3);
        s.from_behind = header->length == kLengthFull && f.behind != 0;
      } else {
        s.inverted = false;
        s.quality = 1;
        s.soften = 0;
        s.direc = 0;  // the oldest form: the stroke's direction, none outside a stroke
        // The short form has no map field: 20 samples select map 2, a smaller count map 1.
        s.map = s.n_samples == 20 ? 2 : 1;
        s.from_behind = false;
      }
      // Returns no status, so playback reports success even when the target could not be resolved
      // or the run was aborted.
      do_glass_distortion(nullptr);
      return true;
    }
    default:
      return true;
  }
}
