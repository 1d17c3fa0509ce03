// What Apply Surface Texture's light editor does to its light set: the sphere that shows every
// direction as a point of a disc (an equal-area mapping, the centre facing the viewer), and adding,
// deleting and re-aiming lights.
#pragma once

#include "outside/lumivane/Emap.h"
#include "raster/RasterTypes.h"

namespace surface_editor {

// The icon centre of a light of direction d on the sphere `area`.
Point sphere_point(const float d[3], const Rect& area);
// The direction of the point (column c, row w) of the sphere; a point on or past the rim is taken
// at 0.99 of the radius.
void sphere_direction(short c, short w, const Rect& area, float out[3]);

// A new light (brightness 1.15, concentration 4, white) at the end; false at capacity.
bool add_light(CEmap& lights, const float direction[3]);
// Removes light `current` unless it is the only one; answers the new current light.
short delete_light(CEmap& lights, short current);
// Replaces light `current` by one of the preset direction, keeping its brightness, colour and
// concentration, at the end of the list; answers its index.
short preset_light(CEmap& lights, short current, short preset);

}  // namespace surface_editor
