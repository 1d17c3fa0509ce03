// A script setting that records one short value under a parameter number: a number within a
// range, or a check box (0 or 1). Each such setting is a row; one handler body serves them.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

struct ShortParameter {
  char const* keyword;
  std::uint16_t parameter;
  bool check_box;  // read and printed as a check box rather than a number
  short min, max;
  void (*play)(short value);
};

// The script editor's element for a value at `offset` of the session (an add_sl_ builder).
using ShortParameterEditor = short (*)(long offset);

// The handler body for a short parameter in every mode; in mode 4 `editor` (when given) adds the
// value's element before the value is read.
bool handle_short_parameter(ShortParameter const& p, script_handler self, short mode,
                            session_channel* channel, char** text, ShortParameterEditor editor = nullptr);
