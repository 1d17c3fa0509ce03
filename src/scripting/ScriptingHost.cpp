#include "scripting/ScriptingHost.h"

ScriptingHost& scripting_host() {
  static ScriptingHost host;
  return host;
}

void scripting_stop_alert(short id) {
  if (scripting_host().stop_alert) scripting_host().stop_alert(id);
}

void scripting_error(const char* message) {
  if (scripting_host().error) scripting_host().error(message);
}

bool scripting_memory_prep(unsigned long long bytes) {
  return scripting_host().memory_prep && scripting_host().memory_prep(bytes);
}
