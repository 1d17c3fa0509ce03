#include "docwindow/EditKey.h"

#include "base/hooks/HooksRegistry.h"
#include "kvcore/KVTablet.h"

namespace {

TKVTabletEventData& LastProximity() {
  static TKVTabletEventData data;
  return data;
}

}  // namespace

JOT_HOOKS_RECORD(EditKeyHooks, edit_key_hooks)

ScopedEditKeyHooks::ScopedEditKeyHooks(const EditKeyHooks& host) : saved_(edit_key_hooks()) {
  edit_key_hooks() = host;
}
ScopedEditKeyHooks::~ScopedEditKeyHooks() { edit_key_hooks() = saved_; }

const char* edit_key_command(const KeyEvent& key) {
  if (key.is_auto_key || key.key_code == 0) return nullptr;
  auto bound = edit_key_hooks().bound_command;
  return bound ? bound(key.key_code) : nullptr;
}

bool edit_key(const KeyEvent& key) {
  const char* command = edit_key_command(key);
  if (!command) return false;
  const EditKeyHooks& h = edit_key_hooks();
  if (h.is_command_enabled && !h.is_command_enabled(command)) return false;
  return h.run_handler && h.run_handler(command, key);
}

void process_KVTablet_event(const TKVTabletEventData& data) { LastProximity() = data; }

const TKVTabletEventData& last_tablet_proximity() { return LastProximity(); }
