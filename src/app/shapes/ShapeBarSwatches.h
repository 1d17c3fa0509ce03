// The colour swatches of the shape tools' property bar: each shows its colour (the selected
// shapes' or the defaults'), a click picks a new one and a double click gives the selected shapes
// the default colour of new shapes.
#pragma once

// Registers the swatches' drawing and click procedures with the palettes.
void install_shape_bar_swatches();
