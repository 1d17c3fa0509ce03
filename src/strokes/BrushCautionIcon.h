// The brush caution icon: shown while the current brush mixes in a way the current layer's
// composite method does not, so that its paint will look unlike the brush's own.
#pragma once

// The palette update category of the icon.
constexpr short kUpdateBrushCautionIcon = 21;

extern bool show_brush_caution_icon;

// Recomputes whether the icon shows; true when that changed.
bool update_show_brush_caution_icon();
// Recomputes and, when it changed, refreshes the icon's controls.
void display_brush_caution_icon();
