/*
 * Holds the hook record and wraps four of its entries, testing each pointer before the call so
 * that document code also runs with nothing installed.
 */
#include "documents/DocumentsHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(DocumentsHooks, documents_hooks)

short show_message_box(std::string const& key, MessageBoxType type) {
  auto show = documents_hooks().message_box;
  return show ? show(key, type) : 1;
}

void frame_window_make() {
  if (auto f = documents_hooks().make_frame_stack_window) f();
}

void frame_window_inval_thumbnails() {
  if (auto f = documents_hooks().inval_thumbnails) f();
}

void frame_window_dispose() {
  if (auto f = documents_hooks().dispose_frame_stack_window) f();
}
