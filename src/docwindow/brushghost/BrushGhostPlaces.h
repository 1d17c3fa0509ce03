// What the brush tool's hover and stroke steps share about the ghost: the preferences' switches
// and the pen's values handed to the ring.
#pragma once

class CBrushGhost;

// The preferences ask for a ghost; for the ring rather than the outline.
bool brush_ghost_preferred();
bool enhanced_ghost_preferred();
// The pen's tilt, bearing, rotation and wheel (16.16 fractions) to a ring ghost; the wheel only
// for a brush with airbrush controls. Nothing for an outline ghost.
void give_ghost_metrics(CBrushGhost* ghost, long tilt, long bearing, long rotation, long wheel);
// The brush changed: the current edit area's ghost is taken off and made anew at the next draw.
void erase_and_invalidate_brush_ghost();
