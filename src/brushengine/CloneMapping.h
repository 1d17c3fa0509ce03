// Mapping a document point into the clone source. Until the full mapping of two to four control
// points exists, every clone type maps by the one-pair offset (clone_delta_h, clone_delta_v).
#pragma once

#include "raster/RasterTypes.h"

void map_clone_point(Point* in, Point* out);

// The drawing picture's origin in its document when strokes paint into a layer, else (0, 0).
Point drawing_layer_origin();
