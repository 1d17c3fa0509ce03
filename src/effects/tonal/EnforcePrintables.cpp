/*
 * Replaces the colours of the target by what remains of them after a trip through the printer's
 * separation and back. The command resolves the target, holds a separation for its whole run, asks
 * the dialog unless a script is playing, saves an undo step and then runs the row worker. The
 * worker relies on its caller for the separation. A failed run leaves neither an undo step nor a
 * recorded token.
 */
#include "effects/tonal/EnforcePrintables.h"

#include "colour/Separation.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectRows.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "framework/IndexString.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kPrinterStrings = 1, kPrinterEntry = 190;  // the printer settings' printer
constexpr short kTitleEnforcing = 191;
constexpr short kUndoText = 10;

// Ends a separation this command set up, on every way out.
class TemporarySeparation {
 public:
  TemporarySeparation() {
    unsigned char printer[256];
    GetIndexString(printer, kPrinterStrings, kPrinterEntry);
    ok_ = temp_separation_setup(printer, &started_);
  }
  // A failed setup is not terminated. After a successful one, started_ hands back what setup
  // reported, so that a separation already running before is left running. Copying is deleted
  // because a copy would terminate the same separation twice.
  ~TemporarySeparation() {
    if (ok_) temp_separation_terminate(started_);
  }
  TemporarySeparation(const TemporarySeparation&) = delete;
  TemporarySeparation& operator=(const TemporarySeparation&) = delete;
  explicit operator bool() const { return ok_; }

 private:
  bool ok_ = false, started_ = false;
};

}  // namespace

bool enforce_printables(picture* target, Rect* rect, bool obey_selection, bool preview) {
  if (!target || !rect) return false;
  const short count = short(rect->right - rect->left);
  // An empty rectangle counts as done, so callers don't take it for a failure.
  if (count <= 0 || rect->bottom <= rect->top) return true;
  // One row's worth of pixels, allocated once and reused for every row.
  effects::RowBuffer converted{size_t(count)};
  if (!converted) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  return effects::effect_rows(target, *rect, obey_selection, preview, kTitleEnforcing,
                              [&converted](uint32_t* row, short, short, short n) {
                                colorconvert(row, converted.data(), n);
                                colorunconvert(converted.data(), converted.data(), n);
                                // Only the three colour bytes are taken from the conversion; the
                                // top byte stays as it was. If 0x80FF0000 came back as 0x00F01010,
                                // the pixel would become 0x80F01010.
                                for (short i = 0; i < n; ++i)
                                  row[i] = (row[i] & 0xFF000000u) | (converted[size_t(i)] & 0x00FFFFFFu);
                              });
}

void do_enforce_printables(short playback, EnforcePrintablesDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, playback != 0)) return;
  // Set up before the dialog is asked, so it covers both the dialog and the run; the destructor
  // ends it on each return below.
  TemporarySeparation separation;
  if (!separation) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return;
  }
  const bool obey = !t.plain;
  if (!playback && (!dialog || !dialog(t.pic, t.rect, obey))) return;
  // Cleared before the run, so that the test after it sees only a stop from this command.
  effects::aborted = false;
  if (!effects::save_target_for_undo(t, t.rect, kUndoText)) return;
  Rect r = t.rect;
  const bool done = enforce_printables(t.pic, &r, obey, false);
  if (!done || effects::aborted) {
    if (!effects::aborted) undo(true);  // rows short: the empty step goes
    effects::aborted = false;
    return;
  }
  // The recorder is handed over only on this path, so a cancelled, stopped or failed command
  // records nothing.
  effects::finish_effect(t, rec_enforce_printables);
}

void rec_enforce_printables() { rec_token(kTokenEnforcePrintables); }

bool proc_enforce_printables(short op, session_channel* channel, token_header*, char**, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("enforce_printables", proc_enforce_printables);
      register_token(kTokenEnforcePrintables, proc_enforce_printables, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      token_header h{kTokenEnforcePrintables, 0, kTokenHeaderSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      script_output("enforce_printables\n");
      return true;
    case kHandlerPlayBack:
      do_enforce_printables(1);
      return true;
    default:
      return true;
  }
}
