// The interface fonts of labels and numbers, named in string lists 16031 (and
// 31 for the numeric font), and the keyboard script, which is always Roman here.
#pragma once

// The lists and entries that name the fonts and sizes are in app/dialogs/StringTableIds.def.
#include "app/dialogs/StringTableIds.h"

// Font names map to family numbers: "applFont" 1, "systemFont" 0, "geneva" 3,
// "monaco" 4, "times" 20, "helvetica" 21, "symbol" 23 (case does not count).

// Label font and size (9 when the size entry is empty).
void load_label_fonts(short* font, short* size);
// Numeric font and size: list 16031, else list 31; a name the font list knows
// gives its family number, a classic name its number, anything else 4.
void load_mono_fonts(short* font, short* size);
// Load once (cached), then make the font and size current.
void set_9pt_label_font();
void set_9pt_numeric_font();
short get_numeric_font();
short get_numeric_font_size();
// Forgets the cached fonts so that the next use reads the lists again.
void ResetInterfaceFonts();

// The keyboard script is always Roman: nothing to switch, nothing to restore.
bool SetRomanKeyScript(short* saved);
void SetPreviousKeyScript(short script);
