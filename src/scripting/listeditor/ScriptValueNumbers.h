// The numbers the value dialogs of the script list editor show and take: a row's value as text,
// and the text typed read back in the row's stored form, within its range. A range whose minimum
// is not below its maximum accepts every value.
#pragma once

#include <cstdint>
#include <string>

#include "scripting/listeditor/ScriptListEditor.h"

// The range a row's number dialog offers (minimum, maximum), in the units the user types.
struct ScriptValueRange {
  double minimum = 1, maximum = 0;
  bool any() const { return !(minimum < maximum); }
};
ScriptValueRange script_value_range(const script_list_element& row);

// The value as the number dialogs show it.
std::string script_value_number_text(const script_list_element& row, const ScriptRowValue& value);
// Reads the text typed into `value` in the row's stored form; false (nothing changed) when it is
// not a number, lies outside the range, or (16-bit rows) outside -32768 .. 32767.
bool read_script_value_number(const script_list_element& row, const std::string& text, ScriptRowValue& value);
