// The cloners' shared state: the control points that tie the clone source to the document, the
// offset between them, and whether the source follows the stroke.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

extern ClonePoint clone_src[4];   // source control points
extern ClonePoint clone_dest[4];  // destination control points
extern short clone_org_h[4];      // the source points in whole pixels
extern short clone_org_v[4];
extern short clone_dest_h[4];  // the destination points in whole pixels
extern short clone_dest_v[4];
extern short clone_awaiting;  // destination points still to be set
extern short clone_cnt;       // control-point pairs set
extern short clone_max;       // pairs that the clone type needs
// The offset from destination to source; the master offset is the one fixed with the points.
extern short clone_delta_h;
extern short clone_delta_v;
extern short master_clone_delta_h;
extern short master_clone_delta_v;
extern uint8_t clone_following;  // the source follows the stroke
