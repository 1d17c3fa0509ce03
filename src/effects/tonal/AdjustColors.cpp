/*
 * Shifts the hue and reshapes the saturation and value of a rectangle of pixels, and carries the
 * same command through dialogs, direct calls and script tokens. do_hue_shift is the hub: it
 * resolves the target, builds the gamma tables from the shared settings, may ask a dialog, saves
 * undo, then lets hue_shift_rect change the rows. A completed run is recorded as a token by
 * rec_adjust_color. proc_adjust_color reads that token back, puts its values into the settings and
 * calls do_hue_shift again, so writer and reader must agree on field order.
 */
#include "effects/tonal/AdjustColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "effects/tonal/HsvTables.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

// These names are references into the shared effects state, not copies, so a write here is seen by
// whatever else reads that state.
double& hue_shift_hue = effects::effects_state().tonal.hue_shift_hue;
double& hue_shift_saturation = effects::effects_state().tonal.hue_shift_saturation;
double& hue_shift_value = effects::effects_state().tonal.hue_shift_value;
short& hue_shift_using = effects::effects_state().tonal.hue_shift_using;

namespace {

constexpr short kTitleAdjusting = 252;
constexpr short kHueLabel = 222, kSatLabel = 223, kValLabel = 224;
// The payload is three 32-bit settings and one short: 3 x 4 + 2 = 14 bytes. It must change
// together with rec_adjust_color and the parse case.
constexpr uint32_t kTokenLength = kTokenHeaderSize + 14;

// A setting as 16.16, to the nearest: truncating v x 65536 + 0.5 would move a negative setting by
// 1/65536 each time it is recorded and played again.
int32_t Fixed(double v) {
  // For example -0.1 gives -6553.6 + 0.5 = -6553.1, whose floor is -6554, the mirror of 6554 for
  // 0.1. The clamp comes before the cast because converting an out-of-range double to int32_t is
  // undefined.
  return int32_t(std::clamp(std::floor(v * 65536.0 + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

bool hue_shift_rect(picture* target, Rect* rect, short using_source, bool obey_selection, bool preview,
                    bool undo_on_abort, bool show_progress) {
  // The gamma tables must already be allocated; this worker neither builds nor frees them.
  if (!target || !rect || !sat_gamma_table || !val_gamma_table) return false;
  const short source = normalise_strength_source(using_source);
  if (!strength_source_usable(source)) return false;  // a mask row that gives no strength
  const long hue = hue_setting(hue_shift_hue);
  const short count = short(rect->right - rect->left);
  // One row of strengths, reused for each row. The lower bound of 1 also stops a negative width
  // from turning into a huge size_t.
  std::vector<uint8_t> strength(size_t(std::max<short>(count, 1)));
  const bool blocked = effects::block_abort;
  // A run without progress blocks aborting. The earlier value is put back afterwards, so a caller
  // that had already blocked it stays blocked.
  if (!show_progress) effects::block_abort = true;
  // A run that may not be taken back keeps what it did when stopped: its frame is not undone.
  const bool done =
      effects::effect_rows(target, *rect, obey_selection, preview, kTitleAdjusting,
                           [&](uint32_t* row, short y, short left, short n) {
                             const bool uniform = source == 1;
                             // The strengths of the whole row are worked out before the loop below
                             // rewrites its pixels. A uniform run skips this and passes -1 in
                             // place of a strength.
                             if (!uniform) strength_row(source, target, y, left, n, row, strength.data());
                             for (short i = 0; i < n; ++i)
                               row[i] = adjust_hsv_pixel(row[i], hue, uniform ? -1 : strength[size_t(i)]);
                           });
  effects::block_abort = blocked;
  (void)undo_on_abort;
  return done;
}

// Settings reach the worker by two routes: hue is read from hue_shift_hue when the rows run, while
// saturation and value act through tables built beforehand.
void do_hue_shift(short playback, bool with_undo, bool show_progress, AdjustColorsDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  hue_shift_using = normalise_strength_source(hue_shift_using);
  effects::EffectTarget t;
  if (!effects::resolve_target(t, playback != 0)) return;
  if (!alloc_gamma_tables()) return;
  // Created only once the allocation has succeeded; from here on each return frees the tables
  // through the destructor.
  struct Tables {
    ~Tables() { dispose_gamma_tables(); }
  } tables;
  // Both locals are set before the two changeprocs, which take no arguments and so cannot be
  // handed the settings.
  local_sat = Fixed(hue_shift_saturation);
  local_val = Fixed(hue_shift_value);
  sat_changeproc();
  val_changeproc();
  // A refused or absent dialog leaves before an undo step is opened. Nothing rebuilds the tables
  // after an accepted one, so the run uses them as the dialog left them.
  if (!playback && (!dialog || !dialog(t.pic, t.rect))) return;
  // Cleared first, or a flag left by an earlier run would make this one count as stopped.
  effects::aborted = false;
  if (with_undo && !effects::save_target_for_undo(t, t.rect, short(kTokenAdjustColors))) return;
  Rect r = t.rect;
  const bool done = hue_shift_rect(t.pic, &r, hue_shift_using, !t.plain, false, with_undo, show_progress);
  if (!done || effects::aborted) {
    if (with_undo && !effects::aborted) undo(true);  // nothing changed: the empty step goes
    effects::aborted = false;
    return;
  }
  // With undo, finish_effect is given the recorder. Without it, the repaint, the changed flag, the
  // menu update and the recording are done here by hand.
  if (with_undo) {
    effects::finish_effect(t, rec_adjust_color);
  } else {
    if (t.layer) host_inval_floating_selection(t.doc, t.doc->current_layer);
    else inval_picture_rect(t.doc, &r);
    t.doc->changed = true;
    host_menu_update();
    rec_adjust_color();
  }
}

void do_hue_sat_val(double hue, double saturation, double value, bool with_undo, bool show_progress) {
  // The three values stay in the settings after the call. The strength source is not a parameter:
  // the run takes whatever hue_shift_using holds.
  hue_shift_hue = hue;
  hue_shift_saturation = saturation;
  hue_shift_value = value;
  do_hue_shift(1, with_undo, show_progress);
}

void rec_adjust_color() {
  // Written as header, three longs, then the source as a short, the order in which
  // proc_adjust_color reads them.
  token_header h{kTokenAdjustColors, 0, kTokenLength};
  token_put(&h, sizeof h, kValueHeader);
  const int32_t values[3] = {Fixed(hue_shift_hue), Fixed(hue_shift_saturation), Fixed(hue_shift_value)};
  token_put(values, sizeof values, kValueLongs);
  token_put(&hue_shift_using, sizeof hue_shift_using, kValueShorts);
}

bool proc_adjust_color(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("adjust_colors", proc_adjust_color);
      register_token(kTokenAdjustColors, proc_adjust_color, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short source = 1;
      double h = 0, s = 0, v = 0;
      // Nothing is put into the channel until the whole line, including its end, has parsed, so a
      // bad line leaves no partial token.
      if (!kw_short(text, "using", &source, 0, 7) || !kw_double(text, "h", &h, -0.5, 0.5) ||
          !kw_double(text, "s", &s, -1.4, 1.4) || !kw_double(text, "v", &v, -1.4, 1.4) || !assure_eol(text))
        return false;
      token_header hd{kTokenAdjustColors, 0, kTokenLength};
      token_put_inner(channel, &hd, sizeof hd, kValueHeader);
      const int32_t values[3] = {Fixed(h), Fixed(s), Fixed(v)};
      token_put_inner(channel, values, sizeof values, kValueLongs);
      token_put_inner(channel, &source, sizeof source, kValueShorts);
      return true;
    }
    case kHandlerEditorElement: {
      const struct {
        short label;
        long min, max, step;
      } rows[] = {{kHueLabel, -32768, 32768, 256},
                  {kSatLabel, -kHsvSliderLimit, kHsvSliderLimit, 1311},
                  {kValLabel, -kHsvSliderLimit, kHsvSliderLimit, 1311}};
      for (const auto& r : rows) {
        // The slider gets the offset of its own value before the bufferless 4-byte read steps past
        // it, so the rows must keep the token's order.
        add_sl_slider_fixed(r.label, get_session_offset(channel), r.min, r.max, r.step, 2);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      }
      add_sl_popup(kUsingMenu, get_session_offset(channel), 0);
      return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      int32_t values[3] = {0, 0, 0};
      short source = 1;
      if (session_get_bytes(channel, values, sizeof values, kValueLongs) ||
          session_get_bytes(channel, &source, sizeof source, kValueShorts))
        return false;
      if (op == kHandlerPrintText) {
        char line[128];
        std::snprintf(line, sizeof line, "adjust_colors using %d h %10.5f s %10.5f v %10.5f\n", source,
                      values[0] / 65536.0, values[1] / 65536.0, values[2] / 65536.0);
        script_output(line);
        return true;
      }
      // Playback overwrites the shared settings, so they outlast the run. A stored 16384 comes
      // back as 16384 / 65536 = 0.25.
      hue_shift_hue = values[0] / 65536.0;
      hue_shift_saturation = values[1] / 65536.0;
      hue_shift_value = values[2] / 65536.0;
      hue_shift_using = source;
      do_hue_shift(1, true, true);
      return true;
    }
    default:
      return true;
  }
}
