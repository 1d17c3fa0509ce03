// Brightness and Contrast: two settings become one transfer curve, a gamma for brightness and a
// power curve symmetric about middle grey for contrast. While the dialog is open the document
// shows the result through the transfer tables; OK applies them with undo and records the token.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenBrightnessContrast = 67;
constexpr short kBrightnessContrastDialog = 2;
// The sliders' range in 16.16 (about ±1.386, exponents from 1/4 to 4).
constexpr long kBrightnessContrastLimit = 90832;

// The settings (16.16), 0 whenever no dialog is open, and the exponents made from them.
extern long& brightness;
extern long& contrast;
extern long& bri;     // e to the -brightness: the gamma
extern long& con;     // e to the contrast
extern long& bricon;  // bri x con

// The curve at x, both 16.16 in 0..1.0.
long cw_function(long x);
// The exponents and tables from the settings (the identity when both are 0); the document is
// redrawn through them.
void cw_changeproc();
// Both settings 0, then cw_changeproc.
void reset_to_unity();

// What the dialog answers: true on OK with the settings as its sliders left them (the tables made
// from them); false on Cancel with both settings back at 0.
using BrightnessContrastDialog = bool (*)();

// The command: from a script the two values are applied without a dialog; otherwise `dialog` asks
// for them once the target is known (none: nothing happens).
void bc_selection(bool from_script, const long* brightness_in = nullptr, const long* contrast_in = nullptr,
                  BrightnessContrastDialog dialog = nullptr);

void rec_correction(long brightness_value, long contrast_value);
bool proc_correction(short op, session_channel* channel, token_header* header, char** text, bool alternate);
