// The printed forms of parameter lines (mode 2), exactly what the parameter readers of
// ScriptReaders.h read back. Each writes one line to the script output.
#pragma once

#include <cstdint>

#include "scripting/text/ScriptReaders.h"

// "<keyword> <number> percent|degrees", "<keyword> %10.5f" or "<keyword> <number>"; an unknown
// type prints nothing.
void output_slider_change(const char* keyword, std::int32_t value, SliderParameterType type);
// "<keyword> checked" for any value but 0, else "<keyword> unchecked".
void output_check_box(const char* keyword, short value);
// "<keyword> <value>".
void output_popup(const char* keyword, short value);
