// Correct Colors: the curves shaped in a dialog while the document shows the image through the
// tables; OK applies them in one undo step and records them, Cancel shows the image unchanged.
#pragma once

constexpr short kCorrectColorsDialog = 307;
constexpr short kCorrectColorsUndo = 220;

// What the dialog answers: true on OK with the tables composed from the curves it shaped.
using CorrectColorsDialog = bool (*)();

// The command: the target resolved, four curves owned for the run, `dialog` asked (none: nothing
// happens).
void do_correction_window(CorrectColorsDialog dialog);
