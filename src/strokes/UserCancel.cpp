/*
 * Limits how often the cancel key is looked for, keeping the last answer and its time between
 * calls; the clock is the one the stroke refreshes use.
 */
#include "strokes/UserCancel.h"

#include "strokes/StrokeHooks.h"
#include "strokes/StrokeUpdates.h"

namespace {

constexpr long kStrokeAbortInterval = 15;

bool polled = false;
bool last_answer = false;
uint32_t last_check = 0;

}  // namespace

bool CheckEventQueueForUserCancel() {
  StrokeHooks const& h = stroke_hooks();
  return h.take_cancel_key && h.take_cancel_key();
}

bool CheckForUserCancelEx(long interval) {
  const uint32_t now = stroke_ticks();
  // Compared signed: a clock that ran backwards asks at once.
  const auto elapsed = int32_t(now - last_check);
  // With interval 15 and a check at tick 100, tick 114 repeats the old answer and 115 asks again.
  if (!polled || elapsed < 0 || elapsed >= interval) {
    polled = true;
    last_check = now;
    last_answer = CheckEventQueueForUserCancel();
  }
  return last_answer;
}

bool test_stroke_abort() { return CheckForUserCancelEx(kStrokeAbortInterval); }

void reset_user_cancel_poll() {
  polled = false;
  last_answer = false;
  last_check = 0;
}
