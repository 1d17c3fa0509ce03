// Points between the unit square and a quadrilateral, bilinearly or in perspective, in doubles.
// A quad is four corners P0..P3 as (x0, y0, ... x3, y3): P0 maps to square corner (0, 0), P1 to
// (1, 0), P2 to (1, 1), P3 to (0, 1). A point is two doubles (x, y). The maps that can fail (a
// division too close to 0) answer false and leave the point as it came.
#pragma once

// Within this of 0 a divisor counts as 0.
constexpr double kQuadEpsilon = 1e-7;

// Bilinear: eight coefficients a0..a3, b0..b3 with x = a0 + a1 u + a2 v + a3 u v (b for y).
void setup_bilinear_quad_mapping(const double quad[8], double out[8]);
void map_bilinear_square_to_quad(const double in[2], double out[2], const double m[8]);
// Of the two roots, `other_root` takes the one with the minus sign.
bool map_bilinear_quad_to_square(const double in[2], double out[2], const double m[8], bool other_root);

// Perspective: 3 x 3 matrices in row order, a point taken as the row vector (x, y, 1).
void setup_perspective_square_to_quad_mapping(const double quad[8], double out[9]);
void setup_perspective_quad_to_square_mapping(const double quad[8], double out[9]);
bool map_3x3_norm(const double in[2], double out[2], const double m[9]);

// Each coordinate to its fractional part.
void wrap_double_point_to_unit(double p[2]);

// Quad to quad through the square; the wrap forms fold the square point into the unit square
// between the steps, so that the source quad repeats like a tile. False when a step failed.
bool bilinear_quad_map(const double from[8], const double to[8], const double in[2], double out[2],
                       bool other_root);
bool bilinear_quad_wrap_map(const double from[8], const double to[8], const double in[2], double out[2],
                            bool other_root);
bool perspective_quad_map(const double from[9], const double to[9], const double in[2], double out[2]);
bool perspective_quad_wrap_map(const double from[9], const double to[9], const double in[2], double out[2]);

// The centroid and signed area of a polygon of n points (x, y pairs). Status 0; 1 for fewer
// than three points; 2 for no area (the centre is left unset). The area is always written
// except for status 1.
int poly_centroid(const double* points, int n, double* cx, double* cy, double* area);
// The quad's corners run so that its signed area is negative.
bool is_bilinear_ccw(const double quad[8]);
