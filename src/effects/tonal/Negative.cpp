/*
 * Inverts the target's rows with one exclusive-or mask chosen by the run's mode, inside an undo
 * frame that is opened first, and records or replays the command as a token without parameters.
 */
#include "effects/tonal/Negative.h"

#include "effects/core/EffectsHooks.h"
#include "effects/tonal/TonalRun.h"
#include "effects/core/EffectsState.h"
#include "picture/model/UndoRedo.h"
#include "scripting/Recorders.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"

namespace {
constexpr short kTitleNegative = 172;
}  // namespace

uint32_t negative_bits(const effects::TonalRun& run) {
  // A mask channel's values and a layer's transparency ride in the top bytes of the rows.
  return run.t.mask_mode || run.transparency ? 0xFF000000u : 0x00FFFFFFu;
}

void do_negative(bool from_script) {
  effects::TonalRun run;
  // The token number also serves as the undo text; being nonzero, it makes the call open an undo
  // frame.
  if (!effects::open_tonal_run(run, from_script, short(kTokenNegative))) return;
  const uint32_t bits = negative_bits(run);
  if (!effects::run_tonal_rows(run, kTitleNegative, [bits](uint32_t* row, short count) {
        // Exclusive-or with 255 equals subtracting from 255: 200 becomes 55. Bits outside the mask
        // stay.
        for (short i = 0; i < count; ++i) row[i] ^= bits;
      })) {
    // After a stop the frame has already been taken back, so a second undo here would reverse an
    // earlier change.
    if (!effects::aborted) undo(true);  // buffers short: the empty frame goes
    effects::aborted = false;
    return;
  }
  effects::finish_effect(run.t, rec_negative);
}

void rec_negative() { rec_token(kTokenNegative); }

bool proc_negative(short op, session_channel* channel, token_header*, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("negative", proc_negative);
      register_token(kTokenNegative, proc_negative, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      if (!assure_eol(text)) return false;
      // The length is the header alone, since no values follow.
      token_header h{kTokenNegative, 0, kTokenHeaderSize};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      return true;
    }
    case kHandlerPrintText:
      script_output("negative\n");
      return true;
    case kHandlerPlayBack:
      do_negative(true);
      return true;
    default:
      return true;
  }
}
