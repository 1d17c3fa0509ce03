// Mapping a document point into the clone source. Until the full mapping of two to four control
// points exists, every clone type maps by the one-pair offset (clone_delta_h, clone_delta_v).
#pragma once

#include "picture/Picture.h"
#include "raster/RasterTypes.h"

void map_clone_point(Point* in, Point* out);

// The drawing picture's origin in its document when strokes paint into a layer, else (0, 0).
Point drawing_layer_origin();

// A clone source that is a document is read as it shows, through its layers.
inline bool clone_source_composited(picture const* source) { return source && source->is_document; }

// The clone source averaged over cur_radius around point p of the source, composited when the
// source is a document; 0 when the host cannot read it.
uint32_t clone_source_average(picture* source, Point p);
