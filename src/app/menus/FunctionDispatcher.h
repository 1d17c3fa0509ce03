#pragma once
// Runs a command that arrives by its legacy name (a legacy menu item, a palette
// control, a command button): its own operation for the name's number, or the
// command table's row by number, or, for a name that is no legacy name, the
// command table's row by key. The menus are brought up to date afterwards,
// except on the path by key.

#include "app/commands/CommandsTypes.h"

namespace palettes {
class palette_obj;
}

enum class DispatchStatus {
  ran,            // the operation or the command ran
  skipped,        // the operation had nothing to do (no control, no value of its kind, a condition unmet)
  disabled,       // the command table's row is disabled
  unknown,        // nothing has the name or number
  not_available,  // the operation or row needs a part of the program that is not there yet
};

struct DispatchResult {
  DispatchStatus status = DispatchStatus::unknown;
  bool menusUpdated = false;
};

// `name` is a length-prefixed string (null does nothing); `control` the control
// that issued the command, or null; `menuCode` the menu id in the high 16 bits
// and the item in the low 16 bits, or 0; `modifiers` the event's modifier flags.
DispatchResult function_dispatcher(const unsigned char* name, palettes::palette_obj* control, long menuCode,
                                   short modifiers);
