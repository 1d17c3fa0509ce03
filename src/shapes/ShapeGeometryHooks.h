// Puts the shape geometry into the picture model's hooks: the bounds, the wing rectangle Align
// reads, and the fixed-offset move that undo and redo replay.
#pragma once

void install_shape_geometry_hooks();
