/*
 * Runs the four disc filter commands and turns them into script tokens and back. A command
 * resolves its target, may enlarge the layer, opens an undo step, filters, then records a token
 * from the current settings. Playback reads a token's floats into those same shared settings and
 * runs the command without a dialog, so the two directions meet in the settings. Two tables
 * indexed by filter kind drive it all, one for settings and tokens, one for field ranges, and
 * their rows must stay in the same order.
 */
#include "effects/focus/DiscFilterCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "effects/focus/DiscFilter.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "picture/commands/LayerBounds.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "raster/math/RectFunctions.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionQueries.h"

// These names are references into the shared effects state, so a write through them is seen by
// whatever else reads that state.
float& soften_radius = effects::effects_state().focus.soften_radius;
float& highpass_radius = effects::effects_state().focus.highpass_radius;
float& sharpen_radius = effects::effects_state().focus.sharpen_radius;
float& sharpen_highlight = effects::effects_state().focus.sharpen_highlight;
float& sharpen_shadow = effects::effects_state().focus.sharpen_shadow;
float& motion_radius = effects::effects_state().focus.motion_radius;
float& motion_angle = effects::effects_state().focus.motion_angle;
float& motion_thinness = effects::effects_state().focus.motion_thinness;

namespace {

// One row per command: its settings, token, undo text and keyword.
struct DiscCommand {
  short kind;
  float* radius;
  float* a;  // null: 1.0
  float* b;
  uint16_t token;
  const char* keyword;
};

// The row number must equal the kind, since lookup is by plain index. The table takes addresses
// through the references above, so it has to stay below them: initialisation within a file runs
// top to bottom.
const DiscCommand kCommands[] = {
    {kDiscSoften, &soften_radius, nullptr, nullptr, kTokenSoften, "soften"},
    {kDiscHighPass, &highpass_radius, nullptr, nullptr, kTokenHighPass, "highpass"},
    {kDiscSharpen, &sharpen_radius, &sharpen_highlight, &sharpen_shadow, kTokenSharpen, "sharpen"},
    {kDiscMotionBlur, &motion_radius, &motion_angle, &motion_thinness, kTokenMotionBlur, "motion_blur"},
};

const DiscCommand& CommandOf(short kind) { return kCommands[kind]; }

int Ceil(float v) { return int(std::ceil(v)); }

// Rectangles that don't overlap give an inverted result (bottom above top or right before left),
// which is not checked here.
Rect Clipped(Rect r, const Rect& to) {
  r.top = std::max(r.top, to.top);
  r.left = std::max(r.left, to.left);
  r.bottom = std::min(r.bottom, to.bottom);
  r.right = std::min(r.right, to.right);
  return r;
}
// May go past the layer's edge, so the result is clipped afterwards: left 10 grown by 13 is -3,
// which clipping brings back to 0.
Rect Grown(Rect r, int by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

// An unset hook counts as transparency not being preserved.
bool PreserveTransparency() {
  return effects_hooks().preserve_transparency && effects_hooks().preserve_transparency();
}

// The dialog matters for Motion Blur only; the other kinds ignore it. Each early return before the
// undo step leaves nothing to take back.
void RunDiscCommand(short kind, bool from_script, DiscFilterDialog dialog = nullptr) {
  const DiscCommand& c = CommandOf(kind);
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  canvas* doc = t.doc;
  const bool transparency = !t.mask_mode && t.entry && t.entry->type == kMaskFloater;
  auto* l = t.layer ? dynamic_cast<layer*>(t.pic) : nullptr;
  Rect work = t.rect;
  bool obey = !t.plain;
  // For Motion Blur on a layer the question is only whether the document has a selection, whatever
  // the target says.
  if (kind == kDiscMotionBlur && l) obey = is_selection(doc, nullptr);
  float one = 1.0f;
  float* a = c.a ? c.a : &one;
  float* b = c.b ? c.b : &one;
  // The dialog writes through the settings pointers, so the radius must not be read before this
  // point. Without a dialog an interactive Motion Blur ends here.
  if (kind == kDiscMotionBlur && !from_script &&
      (!dialog || !dialog(t.pic, &work, kind, c.radius, a, b, obey)))
    return;

  bool grew = false;
  if (l) {
    const bool weightedLayer = l->floating && l->use_mask && !t.mask_mode && !transparency;
    // High Pass and Sharpen never grow the layer. Soften does when it can change the layer's
    // transparency: on a floating masked layer whose transparency isn't preserved, or when the
    // transparency itself is the target.
    grew = kind == kDiscMotionBlur ||
           (kind == kDiscSoften && ((weightedLayer && !PreserveTransparency()) || transparency));
    if (grew) {
      // Rounded up so that a fractional radius is fully covered: 12.5 grows by 13.
      const int r = Ceil(*c.radius);
      // A motion blur always smears past the layer's painted part; a soften only without a
      // selection to keep it in.
      if (kind == kDiscMotionBlur || !is_selection(doc, nullptr))
        work = Clipped(Grown(work, r), Rect{0, 0, l->height, l->width});
      effects::grow_layer_rects(doc, l, r);
    }
  }

  // The step keeps what the filter writes: the target, grown where the blur spreads.
  bool saved;
  if (l) saved = save_floating_for_undo_inner(doc, l, &work, transparency, short(c.token));
  else saved = save_for_undo_inner(doc, &work, t.mask_mode, short(c.token));
  if (!saved) return;
  // Remembered to tell two failures apart. If this frame is no longer on top, the filter has
  // already undone it, and another undo would take back the user's previous step.
  undo_stack_entry* opened = top_undo_frame(doc);
  const bool ok = apply_disc_filter(kind, t.pic, &work, *c.radius, *a, *b, obey, false);
  if (kind == kDiscSoften) effects::aborted = false;
  if (!ok) {
    // A stopped run was taken back by the filter; an unstarted one leaves an empty frame.
    if (opened && top_undo_frame(doc) == opened) undo(true);
    return;
  }
  done_with_undo();
  // The recorders read the settings as they stand now, which are the values this run used.
  switch (kind) {
    case kDiscSoften:
      rec_soften();
      break;
    case kDiscHighPass:
      rec_highpass();
      break;
    case kDiscSharpen:
      rec_sharpen();
      break;
    default:
      rec_motion_blur();
  }
  Rect shown = doc->effect_rect;
  inval_picture_rect(doc, &shown);
  if (l) host_inval_floating_selection(doc, l);
  doc->changed = true;
  host_menu_update();
  if (l && grew) recompute_mask_bounds(l, false);
}

}  // namespace

void do_soften(bool from_script) { RunDiscCommand(kDiscSoften, from_script); }
void do_highpass(bool from_script) { RunDiscCommand(kDiscHighPass, from_script); }
void do_sharpen(bool from_script) { RunDiscCommand(kDiscSharpen, from_script); }
void do_motion_blur(bool from_script, DiscFilterDialog dialog) {
  RunDiscCommand(kDiscMotionBlur, from_script, dialog);
}

// ---- tokens ----------------------------------------------------------------------------------------

namespace {

struct FieldRange {
  const char* name;
  float min, max;  // what the text form accepts
};
// How the script list shows a field: a float slider with its label, range, step and readout.
struct FieldSlider {
  short label;
  float min, max, step;
  short display;
};
// Fields are in token order: radius, then a, then b. Entries from `count` on are zero and must not
// be used.
struct TokenForm {
  short kind;
  FieldRange fields[3];
  FieldSlider sliders[3];
  short count;
};
constexpr FieldSlider kRadiusSlider{183, 1.0f, 100.0f, 0.5f, 3};
// Indexed by kind, like the command table. The text range can be wider than the slider: Soften
// accepts a radius up to 200 in text, while its slider stops at 100. The angle slider covers half
// a turn in 180 steps of one degree, held in radians.
constexpr TokenForm kForms[] = {
    {kDiscSoften, {{"radius", 0.0999f, 200.0f}}, {kRadiusSlider}, 1},
    {kDiscHighPass, {{"radius", 1.0f, 100.0f}}, {kRadiusSlider}, 1},
    {kDiscSharpen,
     {{"radius", 1.0f, 100.0f}, {"highlight", 0.0f, 1.0f}, {"shadow", 0.0f, 1.0f}},
     {kRadiusSlider, {184, 0.0f, 1.0f, 0.01f, 0}, {185, 0.0f, 1.0f, 0.01f, 0}},
     3},
    {kDiscMotionBlur,
     {{"radius", 1.0f, 100.0f}, {"angle", 0.0f, 3.142592653589793f}, {"thinness", 0.0099f, 1.0f}},
     {kRadiusSlider, {186, 0.0f, 3.14159265f, 0.017453292f, 5}, {187, 0.01f, 1.0f, 0.01f, 0}},
     3},
};

// Null for fields 1 and 2 of Soften and High Pass; their count of 1 keeps the loops from reaching
// those.
float* FieldOf(const DiscCommand& c, int i) { return i == 0 ? c.radius : i == 1 ? c.a : c.b; }

// Writes the header, then one 4-byte float per field, so the stated size is the header plus 4 for
// Soften and plus 12 for Sharpen. Text parsing emits the same layout, and playback depends on it.
void Record(short kind) {
  const DiscCommand& c = CommandOf(kind);
  const TokenForm& f = kForms[kind];
  token_header h{c.token, 0, uint32_t(kTokenHeaderSize + 4 * f.count)};
  token_put(&h, sizeof h, kValueHeader);
  for (int i = 0; i < f.count; ++i) token_put(FieldOf(c, i), 4, kValueLongs4);
}

bool Handle(short kind, short op, session_channel* channel, char** text) {
  const DiscCommand& c = CommandOf(kind);
  const TokenForm& f = kForms[kind];
  script_handler self = kind == kDiscSoften     ? proc_soften
                        : kind == kDiscHighPass ? proc_highpass
                        : kind == kDiscSharpen  ? proc_sharpen
                                                : proc_motion_blur;
  switch (op) {
    case kHandlerRegister:
      register_keyword(c.keyword, self);
      register_token(short(c.token), self, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      // All fields and the line end are checked before anything is written, so a bad line leaves
      // no partial token. The command's settings are not touched either.
      float v[3] = {0, 0, 0};
      for (int i = 0; i < f.count; ++i)
        if (!kw_float(text, f.fields[i].name, &v[i], f.fields[i].min, f.fields[i].max)) return false;
      if (!assure_eol(text)) return false;
      token_header h{c.token, 0, uint32_t(kTokenHeaderSize + 4 * f.count)};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      for (int i = 0; i < f.count; ++i) token_put_inner(channel, &v[i], 4, kValueLongs4);
      return true;
    }
    case kHandlerEditorElement:
      // Listing a token leaves the command's settings as they are: they are the next dialog's.
      for (int i = 0; i < f.count; ++i) {
        const FieldSlider& s = f.sliders[i];
        // The offset has to be taken before the read below, which steps over the float this slider
        // stands for. A nonzero result from that read means failure.
        add_sl_slider_float(s.label, get_session_offset(channel), s.min, s.max, s.step, s.display);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      }
      return true;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      float v[3] = {0, 0, 0};
      for (int i = 0; i < f.count; ++i)
        if (session_get_bytes(channel, &v[i], 4, kValueLongs4)) return false;
      if (op == kHandlerPrintText) {
        std::string line = c.keyword;
        char field[64];
        for (int i = 0; i < f.count; ++i) {
          // The value is printed without a range check, yet it fits: the longest name and the
          // largest finite float need 57 characters plus the terminator.
          std::snprintf(field, sizeof field, " %s %10.5f", f.fields[i].name, double(v[i]));
          line += field;
        }
        script_output((line + "\n").c_str());
        return true;
      }
      // Clamping would let a NaN through, as its comparisons are all false. Checking every field
      // before storing the first keeps a rejected token from changing some of the settings.
      for (int i = 0; i < f.count; ++i)
        if (!std::isfinite(v[i])) return false;
      // A token from a file takes no value its text form could not give.
      for (int i = 0; i < f.count; ++i) *FieldOf(c, i) = std::clamp(v[i], f.fields[i].min, f.fields[i].max);
      // The command reports no result, so playback returns true even if the filter did not run.
      RunDiscCommand(kind, true);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace

void rec_soften() { Record(kDiscSoften); }
void rec_highpass() { Record(kDiscHighPass); }
void rec_sharpen() { Record(kDiscSharpen); }
void rec_motion_blur() { Record(kDiscMotionBlur); }

// The handlers drop the token header: the number of fields read comes from the kind's table row,
// not from the size stored in the token.
bool proc_soften(short op, session_channel* channel, token_header*, char** text, bool) {
  return Handle(kDiscSoften, op, channel, text);
}
bool proc_highpass(short op, session_channel* channel, token_header*, char** text, bool) {
  return Handle(kDiscHighPass, op, channel, text);
}
bool proc_sharpen(short op, session_channel* channel, token_header*, char** text, bool) {
  return Handle(kDiscSharpen, op, channel, text);
}
bool proc_motion_blur(short op, session_channel* channel, token_header*, char** text, bool) {
  return Handle(kDiscMotionBlur, op, channel, text);
}
