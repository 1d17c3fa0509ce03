// Whether pending user input should interrupt a redraw. The picture model cannot see the event
// queue; the shell installs these hooks at start-up (tests install their own with ScopedHook).
// Without them nothing ever interrupts a redraw.
#pragma once

// What waits at the head of the queue among mouse-downs and key-downs, without waiting for it.
enum class PendingInput { kNone, kSpaceKey, kOther };

struct ViewAbortHooks {
  PendingInput (*peek_input)() = nullptr;
  // Removes the pending space key-down from the queue.
  void (*drop_space_key)() = nullptr;
  // The text tool is current and a text item is the current layer: spaces are typed, not skipped.
  bool (*typing_text)() = nullptr;
};

// The one record of the process.
ViewAbortHooks& view_abort_hooks();

// True when a mouse-down or a key-down other than a space waits; pending spaces (the hand tool's
// key) are dropped from the queue first, except while text is being typed. The event that
// interrupts stays in the queue.
bool test_view_abort();
