#pragma once
// The commands of the effects table (Effects.def): each row's handler, which the command rows
// name, and the rows as data for the checks.

#include <cstdint>
#include <span>

#include "app/commands/CommandsTypes.h"
#include "scripting/tokens/ScriptHandler.h"

#define EFFECT(family, key, handler, operation, dialog, undo, token, proc, last) \
  void handler(const CMDParams& params);
#define EFFECT_RUN(key, handler, operation) void handler(const CMDParams& params);
#include "app/effects/Effects.def"

// One menu row of the table: the command key and the handler it runs, by name and address.
struct EffectCommandRow {
  const char* key;
  const char* handler_name;
  void (*handler)(const CMDParams& params);
  // The function that asks the settings, by name ("nullptr" when the effect asks nothing).
  const char* dialog_name;
  bool has_dialog;
  short undo_label;     // the menu text of the step a run opens; 0: none of its own
  std::uint16_t token;  // 0 for a row that only names another key of a command
  script_handler proc;  // what registers and plays the token; null with no token
  bool last_effect;
};

// Every EFFECT, EFFECT_KEY and EFFECT_RUN row, in table order.
std::span<const EffectCommandRow> effect_commands();
// The handler of the effect row keyed `key`; null when no effect has that key.
CommandHandler effect_command_handler(const char* key);
