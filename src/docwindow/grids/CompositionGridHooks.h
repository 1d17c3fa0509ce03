// Start-up of the composition guides' palettes: the picture model's refresh after a guide moved
// with its picture or an undo, and the card sliders' procedures.
#pragma once

void install_composition_grid_hooks();
