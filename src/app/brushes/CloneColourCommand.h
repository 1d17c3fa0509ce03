// Whether the brush paints with the colour under it in the clone source rather than the current
// colour: the Colors menu's toggle and what Quick Clone turns on.
#pragma once

// Flips the current brush's clone-colour switch, records it for scripts and lets the colour
// controls follow: they are greyed while a painting tool paints with the clone colour.
void toggle_use_clone_color();

void bind_clone_colour_command();
