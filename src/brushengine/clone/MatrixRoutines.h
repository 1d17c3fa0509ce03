// 3 x 3 matrices of doubles (row order, points as row vectors) and the six-double affine "lxf"
// matrices that map (x, y) to (x m0 + y m2 + m4, x m1 + y m3 + m5).
#pragma once

#include <cstdint>

// out = A B; out may be A or B.
void mat_mul3(double out[9], const double A[9], const double B[9]);
// out = S^-1 D. False, and out untouched, when S has no inverse (|det| within 1e-7 of 0).
bool mat_find_affine_map(const double S[9], const double D[9], double out[9]);
// The matrix that takes each (xi, yi, 1) to (pi, qi, 1); false when the three points (xi, yi)
// lie on one line.
bool find_affine_map(double x0, double y0, double x1, double y1, double x2, double y2, double p0, double q0,
                     double p1, double q1, double p2, double q2, double out[9]);

// 16.16 point in, 16.16 coordinate out, truncated (and kept within 32 bits).
int32_t lxf_x(int32_t x, int32_t y, const double m[6]);
int32_t lxf_y(int32_t x, int32_t y, const double m[6]);
// Integer point in, integer coordinate out, clamped to 16 bits and truncated.
short lxf_x_short(short x, short y, const double m[6]);
short lxf_y_short(short x, short y, const double m[6]);
