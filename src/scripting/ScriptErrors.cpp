/*
 * Passes a scripting error code to the installed alert, or drops it.
 */
#include "scripting/ScriptErrors.h"

#include "scripting/ScriptingHooks.h"

void show_scripting_error(short code) {
  if (scripting_hooks().error_scripting) scripting_hooks().error_scripting(code);
}
