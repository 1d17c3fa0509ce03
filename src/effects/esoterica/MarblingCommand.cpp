/*
 * Runs the marbling command and its script step around one shared token step. do_marbleize settles
 * the recipe, saves an undo frame, leaves the pixels to marbleize, and takes the frame back if the
 * run failed or was stopped. After a finished run the recipe's first step goes into the token
 * step, which rec_marbleize writes out with the quality. proc_marbleize parses, edits, prints and
 * plays that token, and its readers depend on the field order set by PutFields.
 */
#include "effects/esoterica/MarblingCommand.h"

#include <cstdio>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/esoterica/Marbling.h"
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

// Six 4-byte values and two shorts: 6 x 4 + 2 x 2 = 28. A field added to PutFields must be counted
// here as well.
constexpr std::uint32_t kTokenLength = kTokenHeaderSize + 28;
// Script editor labels of list 24: spacing, offset, direction, pull, waviness, wavelength, phase,
// quality.
constexpr short kLabelSpacing = 205, kLabelOffset = 206, kLabelDirection = 207, kLabelPull = 209,
                kLabelWaviness = 210, kLabelWavelength = 211, kLabelPhase = 212, kLabelQuality = 213;

// The token's fields after its header, in stream order.
struct Fields {
  MarblingTokenStep step;
  short quality = 1;
};

// Takes the writer as a parameter so that recording (token_put) and parsing (token_put_inner) emit
// the same bytes. GetFields and the editor case walk the stream in this order, direction third, so
// a change here has to be made in both.
template <class Put>
void PutFields(const Fields& f, Put put) {
  token_header h{kTokenApplyMarbling, 0, kTokenLength};
  put(&h, sizeof h, kValueHeader);
  put(&f.step.spacing, 4, kValueLongs);
  put(&f.step.offset, 4, kValueLongs);
  put(&f.step.horizontal, 2, kValueShorts);
  put(&f.step.pull, 4, kValueLongs);
  put(&f.step.waviness, 4, kValueLongs);
  put(&f.step.wavelength, 4, kValueLongs);
  put(&f.step.phase, 4, kValueLongs);
  put(&f.quality, 2, kValueShorts);
}

// A non-zero answer from session_get_bytes is a failure, and the chain stops at the first one. No
// header is read, so the channel must already stand at the spacing.
bool GetFields(session_channel* channel, Fields* f) {
  return !session_get_bytes(channel, &f->step.spacing, 4, kValueLongs) &&
         !session_get_bytes(channel, &f->step.offset, 4, kValueLongs) &&
         !session_get_bytes(channel, &f->step.horizontal, 2, kValueShorts) &&
         !session_get_bytes(channel, &f->step.pull, 4, kValueLongs) &&
         !session_get_bytes(channel, &f->step.waviness, 4, kValueLongs) &&
         !session_get_bytes(channel, &f->step.wavelength, 4, kValueLongs) &&
         !session_get_bytes(channel, &f->step.phase, 4, kValueLongs) &&
         !session_get_bytes(channel, &f->quality, 2, kValueShorts);
}

// Prints the words in the order the parser asks for them, direction last rather than third as in
// the stream. Dividing by 65536 undoes the 16.16 scale: 0x2aab is 10923, printed as 0.16667.
void PrintFields(const Fields& f) {
  char line[256];
  const MarblingTokenStep& s = f.step;
  std::snprintf(line, sizeof line,
                "apply_marbling spacing %10.5f offset %10.5f pull %10.5f waviness %10.5f wavelength %10.5f "
                "phase %10.5f quality %d %s\n",
                s.spacing / 65536.0, s.offset / 65536.0, s.pull / 65536.0, s.waviness / 65536.0,
                s.wavelength / 65536.0, s.phase / 65536.0, f.quality,
                s.horizontal ? "horizontal" : "vertical");
  script_output(line);
}

// Rounds to the nearest 1/65536, halves away from zero, where the cast alone would truncate:
// 0.16667 x 65536 = 10922.9 becomes 10923, the default spacing 0x2aab.
std::int32_t Fixed(float v) { return std::int32_t(double(v) * 65536.0 + (v < 0 ? -0.5 : 0.5)); }

// A queue of one step that frees it.
struct OneStep {
  queue head;
  OneStep() { initqueue(&head); }
  ~OneStep() { free_marble_steps(&head); }
};

}  // namespace

MarblingTokenStep& marbling_token_step() {
  static MarblingTokenStep step;
  return step;
}

marble_settings marble_step_from_token(const MarblingTokenStep& t) {
  marble_settings s;
  s.next = s.prev = nullptr;
  s.horizontal = t.horizontal ? 1 : 0;
  s.spacing = float(t.spacing / 65536.0);
  s.offset = float(t.offset / 65536.0);
  s.pull = float(t.pull / 65536.0);
  s.waviness = float(t.waviness / 65536.0);
  s.wavelength = float(t.wavelength / 65536.0);
  s.phase = float(t.phase / 65536.0);
  return s;
}

MarblingTokenStep token_step_from_marble(const marble_settings& s) {
  MarblingTokenStep t;
  t.spacing = Fixed(s.spacing);
  t.offset = Fixed(s.offset);
  t.horizontal = s.horizontal ? 1 : 0;
  t.pull = Fixed(s.pull);
  t.waviness = Fixed(s.waviness);
  t.wavelength = Fixed(s.wavelength);
  t.phase = Fixed(s.phase);
  return t;
}

void do_marbleize(MarblingDialog dialog) {
  const bool from_script = dialog == nullptr;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  queue* recipe = marble_steps();
  if (!from_script && !dialog(t.pic, t.doc, &t.rect, recipe, &marble_quality())) return;
  // A played-back step stands for the recipe when none was confirmed in this run.
  OneStep played;
  if (from_script && emptyqueue(recipe)) {
    if (marble_settings* step = new_marble_step(marble_step_from_token(marbling_token_step())))
      insqueue(&played.head, step);
    recipe = &played.head;
  }
  effects::aborted = false;
  effects::save_target_for_undo(t, t.rect, kMenuTextMarbling);
  undo_stack_entry* frame = top_undo_frame(t.doc);
  // marbleize reads its source pixels through the top undo frame, and the failure paths below undo
  // that frame, so the run goes on only if a marbling frame is really on top.
  if (!frame || frame->menu_text_id != kMenuTextMarbling) {
    host_stop_alert(kAlertMarblingNoUndoFrame);
    return;
  }
  if (!marbleize(t.pic, t.doc, &t.rect, recipe, marble_quality(), !t.plain)) {
    // Nothing was changed: the frame is taken back and nothing recorded.
    if (top_undo_frame(t.doc) == frame) undo(true);
    host_stop_alert(kAlertEffectOutOfMemory);
    return;
  }
  // A stopped run still answers true, with the rows done so far already in the picture; undoing
  // the frame takes them out again. The flag is cleared so that it does not outlive this command.
  if (effects::aborted) {
    effects::aborted = false;
    if (top_undo_frame(t.doc) == frame) undo(true);
    return;
  }
  // Set before finish_effect is given rec_marbleize, which reads the token step and not the
  // recipe. The token has room for one step, so later steps of a longer recipe are not in it.
  if (!emptyqueue(recipe))
    marbling_token_step() = token_step_from_marble(*static_cast<marble_settings*>(recipe->next));
  effects::finish_effect(t, rec_marbleize);
  if (!from_script) effects::effects_state().completed = true;
}

void rec_marbleize() {
  const Fields f{marbling_token_step(), marble_quality()};
  PutFields(f, [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

bool proc_marbleize(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("apply_marbling", proc_marbleize);
      register_token(short(kTokenApplyMarbling), proc_marbleize, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      Fields f;
      MarblingTokenStep& s = f.step;
      if (!kw_fixed(text, "spacing", &s.spacing, 0.001, 1.0) ||
          !kw_fixed(text, "offset", &s.offset, 0.0, 1.0) || !kw_fixed(text, "pull", &s.pull, -10.0, 10.0) ||
          !kw_fixed(text, "waviness", &s.waviness, 0.0, 10.0) ||
          !kw_fixed(text, "wavelength", &s.wavelength, 0.0, 1.0) ||
          !kw_fixed(text, "phase", &s.phase, 0.0, 1.0) || !kw_short(text, "quality", &f.quality, 1, 4))
        return false;
      if (kw_optional(text, "horizontal")) s.horizontal = 1;
      else if (kw_next(text, "vertical")) s.horizontal = 0;
      else return false;
      if (!assure_eol(text)) return false;
      PutFields(f, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerEditorElement: {
      struct Entry {
        short label;
        long min, max, step;
      };
      auto slider = [channel](const Entry& e) {
        // The offset is taken before the read moves on, which ties the control to the field about
        // to be passed over.
        add_sl_slider_fixed(e.label, get_session_offset(channel), e.min, e.max, e.step, 3);
        return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
      };
      if (!slider({kLabelSpacing, 0x100, 0x10000, 0x100}) || !slider({kLabelOffset, 0, 0x10000, 655}))
        return false;
      add_sl_radio_buttons(kLabelDirection, get_session_offset(channel), 2);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      for (const Entry& e :
           {Entry{kLabelPull, 0, 10 * 0x10000, 655}, Entry{kLabelWaviness, 0, 10 * 0x10000, 655},
            Entry{kLabelWavelength, 0, 0x10000, 655}, Entry{kLabelPhase, 0, 0x10000, 655}})
        if (!slider(e)) return false;
      add_sl_short(kLabelQuality, get_session_offset(channel), 1, 4);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      Fields f;
      if (!GetFields(channel, &f)) return false;
      if (op == kHandlerPrintText) {
        PrintFields(f);
        return true;
      }
      marbling_token_step() = f.step;
      // A stream can hold any short here, so the value is brought into 1 to 4. Step and quality
      // are both set before do_marbleize, which takes them from the shared state.
      marble_quality() = f.quality < 1 ? 1 : f.quality > 4 ? 4 : f.quality;
      do_marbleize(nullptr);
      return true;
    }
    default:
      return true;
  }
}
