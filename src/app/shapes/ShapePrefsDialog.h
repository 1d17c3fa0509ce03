// The shape preferences panel (dialog 309): the pen tools' fill and stroke choices, the handle
// colours and size, and the pick distance.
#pragma once

struct shapes_prefs;

inline constexpr short kShapePrefsDialog = 309;
// What ended the panel: OK, Cancel, or a choice of another panel in its pop-up (menu 189).
inline constexpr short kShapePrefsOk = 9, kShapePrefsCancel = 10, kShapePrefsOtherPanel = 5;

// Runs the panel on `prefs`: the check boxes and colours change it at once; the pick distance (1
// to 999 screen pixels) and the hidden-shapes choice are stored as the panel ends, the distance
// only when it is a valid number. Cancel when the panel cannot be shown.
short shape_prefs_dialog(shapes_prefs& prefs);
