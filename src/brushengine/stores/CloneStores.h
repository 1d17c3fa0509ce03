// The stores of the cloning pen types: before the tile walk they fill the clone buffer with the
// source pixels under the dab, which the clone tile procedures then read in place.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class picture;
struct BrushStateRec;

// The dab rectangle of the last clone store (picture pixels); the clone tiles clip to it.
extern Rect clone_rect;
// The clone buffer as the clone tiles read it: its pixel (0, 0) lies at clone_rect's top-left.
extern uint32_t* clone_buf_org;
extern int16_t clone_buf_org_width;  // pixels per row
extern uint32_t* clone_buf_depth_org;
// clone_buf_depth_org_width lives with the depth well (DepthWell.h).

// The stop alert of a dab larger than the clone buffer.
constexpr short kAlertDabTooLargeForClone = 24;

// (dab, where its hot spot lands, unused, picture, brush state).
void clone_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);
// The depth cloners: fills the depth clone buffer and walks only the depth plane.
void clone_depth_store(void* pen, Point where, void* unused, void* pict, BrushStateRec* state);

// count pixels of the picture's colour plane at `row` from `first` into buffer; columns outside
// the picture leave their buffer pixels as they are, a row outside it reads nothing.
void clipped_pic_get(picture* pict, short row, short first, short count, uint32_t* buffer);
