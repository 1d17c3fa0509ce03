/*
 * Keeps the hooks record and the senders that test a hook before calling it; without one, alerts
 * are dropped and a memory request answers false.
 */
#include "scripting/ScriptingHooks.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(ScriptingHooks, scripting_hooks)

void scripting_stop_alert(short id) {
  if (scripting_hooks().stop_alert) scripting_hooks().stop_alert(id);
}

void scripting_error(const char* message) {
  if (scripting_hooks().error) scripting_hooks().error(message);
}

bool scripting_memory_prep(unsigned long long bytes) {
  return scripting_hooks().memory_prep && scripting_hooks().memory_prep(bytes);
}
