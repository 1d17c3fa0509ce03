#include "documents/DocumentsHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(DocumentsHooks, documents_hooks)

short show_message_box(std::string const& key, MessageBoxType type) {
  auto show = documents_hooks().message_box;
  return show ? show(key, type) : 1;
}
