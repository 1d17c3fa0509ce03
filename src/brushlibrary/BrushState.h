// The brush system's start-up and the questions other subsystems ask about the current variant
// (bdef, BrushVariables.h).
#pragma once

// Starts the brush engine and then the stroke driver (through the library's host); false when
// either cannot start, which stops the program's start-up.
bool brush_init();

// The area of the current dab in square pixels: the radius scaled by the dab profile, squared,
// times pi and the thinness.
float get_brush_area();
// The current dab profile (its low 16 bits).
short get_brush_profile();

// The legacy sliders' integer report: the 16.16 `value` rounded to a whole number, as a
// length-prefixed text in `out` (room for 256 bytes).
void int_report_proc(long value, unsigned char* out, bool);
