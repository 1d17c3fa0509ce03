/*
 * Polls pending input until the queue is empty or something interrupts.
 */
#include "picture/hooks/ViewAbort.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ViewAbortHooks, view_abort_hooks)

bool test_view_abort() {
  ViewAbortHooks const& h = view_abort_hooks();
  if (!h.peek_input) return false;
  for (;;) {
    PendingInput in = h.peek_input();
    if (in == PendingInput::kNone) return false;
    bool typing = h.typing_text && h.typing_text();
    // Without a way to drop the space, the next peek would find it again and the loop would not
    // end.
    if (in != PendingInput::kSpaceKey || typing || !h.drop_space_key) return true;
    h.drop_space_key();
  }
}
