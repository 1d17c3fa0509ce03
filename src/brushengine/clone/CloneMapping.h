// Mapping a document point into the clone source. The user ties the two together with control-point
// pairs: none (identity), one (an offset), two (rotation and/or uniform scale, maybe mirrored), three
// (any affine map) or four (a bilinear or perspective map of one quadrilateral onto another).
// refigure_clone_mapping recomputes the mapping whenever the points or the clone type change.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"
#include "raster/RasterTypes.h"

// The clone types of the variant's clone-type field, with the pairs each needs.
struct CloneTypeRow {
  const char* name;
  short pairs;
};
// The row of a clone type; null for an unknown one.
const CloneTypeRow* clone_type_row(int clone_type);

constexpr int kBilinearClone = 7;
constexpr int kPerspectiveClone = 8;

// Bit of the variant's clone-flags: the four-point maps repeat the source beyond its quadrilateral.
constexpr uint8_t kClone4PtTiling = 4;

// The mapping of two and three pairs: (x, y) maps to (x a + y c + e, x b + y d + f).
extern double clone_lxf[6];
// Four pairs: the destination quadrilateral to the unit square (coef1) and the square to the source
// quadrilateral (coef2): eight bilinear coefficients or a 3 x 3 perspective matrix.
extern double coef1[9];
extern double coef2[9];
extern int bilinear_ccw;  // the destination quadrilateral's orientation, for the bilinear inverse

void refigure_clone_mapping();
// Makes the mapping the identity for the current number of pairs.
void set_identity_mapping();

// 16.16 point in and out.
void map_clone_fixed(const int32_t* in, int32_t* out);
// Whole pixels in and out; mapped coordinates are held to the 16-bit pixel range.
void map_clone_short(short h, short v, Point* out);
void map_clone_short_short(short h, short v, short* out_h, short* out_v);
void map_clone_point(Point* in, Point* out);
// A real point through the four-point map that refigure_clone_mapping set up (the wrapping form
// with "Clone4PtTiling"); the point itself when none is set up.
void map_clone_quad(const double in[2], double out[2]);

// The drawing picture's origin in its document when strokes paint into a layer, else (0, 0).
Point drawing_layer_origin();

// A clone source that is a document is read as it shows, through its layers.
inline bool clone_source_composited(picture const* source) { return source && source->is_document; }

// The clone source averaged over cur_radius around point p of the source, composited when the
// source is a document; 0 when the host cannot read it.
uint32_t clone_source_average(picture* source, Point p);
