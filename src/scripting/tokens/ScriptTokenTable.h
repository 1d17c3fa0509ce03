// The numbers and keywords of every script token and parameter that has a handler, with what
// playback requires of each and the subsystem that owns it. Numbers and keywords are part of the
// script file and text formats: they never change meaning. Handlers register from these rows.
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

struct ScriptTokenRow {
  short number;
  const char* keyword;    // null: the token has no text form
  const char* alternate;  // a second spelling; `keyword` is then registered with alternate = true
  std::uint16_t requirements;
  std::uint16_t flags;
  short owner;  // the subsystem whose handler plays it
};

struct ScriptParameterRow {
  short number;
  const char* keyword;
  bool is_long;  // carried by token 5 (4 bytes), else token 6 (2 bytes)
  short owner;
};

std::span<const ScriptTokenRow> script_token_rows();
std::span<const ScriptParameterRow> script_parameter_rows();
// Null for a number without a row.
const ScriptTokenRow* script_token_row(short number);
const ScriptParameterRow* script_parameter_row(short number);

// Registers `handler` for token `number` with the row's keywords, requirement word and flags.
void register_token_row(short number, script_handler handler);
// Registers `handler` for parameter `number` with the row's keyword and width.
void register_parameter_row(short number, script_handler handler);
