// Saving the tiles a rectangle touches for undo before a store writes them by rows, outside the
// tile procedures: the plug-in host's touched-rectangle entry walks the tiles with this.
#pragma once

#include "brushengine/core/TileWalk.h"
#include "raster/RasterTypes.h"

class picture;

// Marks one tile of the plane that the context's plane number names as touched, saving it into
// the open painting undo frame's copy of that plane: 0 colour, 1 the layer mask, 2 the walk's own
// plane (the drawing mask), 3 the wet plane, 4 the depth plane. Other numbers do nothing.
void touch_rect_tile_proc(contextinfo* context, tileinfo* tile);

// Chooses the drawing target (through the host), then touches every tile of the plane that the
// rectangle reaches.
void touch_rect(Rect* rect, picture* p, short plane);
