// Polling for a user cancel (Escape or Ctrl+.) during long operations, at most once per interval
// so that a stroke does not spend its time in the event queue.
#pragma once

#include <cstdint>

// Takes a cancel key-down from the event queue; true when there was one.
bool CheckEventQueueForUserCancel();
// Asks the queue at most once per `interval` ticks (and whenever the clock has run backwards),
// answering the last answer in between.
bool CheckForUserCancelEx(long interval);
// The stroke's poll: every 15 ticks.
bool test_stroke_abort();
// Forgets the last answer and check time; the next poll asks the queue.
void reset_user_cancel_poll();
