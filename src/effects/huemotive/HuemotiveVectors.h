// The vector functions of the Huemotive evaluator: each over `n` signed 4.12 values (4096 = 1.0),
// saturating where a result leaves the 16 bits.
#pragma once

#include <cstdint>

using hv = int16_t;

void add_vectors(const hv* a, const hv* b, hv* r, int n);
void sub_vectors(const hv* a, const hv* b, hv* r, int n);
void mul_vectors(const hv* a, const hv* b, hv* r, int n);
// A zero divisor gives the largest value of the dividend's sign.
void div_vectors(const hv* a, const hv* b, hv* r, int n);
void min_vectors(const hv* a, const hv* b, hv* r, int n);
void max_vectors(const hv* a, const hv* b, hv* r, int n);
// c = 4096 gives a, c = 0 gives b.
void lerp_vectors(const hv* a, const hv* b, const hv* c, hv* r, int n);
void sqrt_vectors(const hv* a, hv* r, int n);
void pow_vectors(const hv* a, const hv* b, hv* r, int n);
void log_vectors(const hv* a, hv* r, int n);
void exp_vectors(const hv* a, hv* r, int n);
// Radians, one radian = 4096.
void sin_vectors(const hv* a, hv* r, int n);
void cos_vectors(const hv* a, hv* r, int n);
void atan2_vectors(const hv* a, const hv* b, hv* r, int n);
// A full turn is one unit; the results run from 0 to 4096 (usin, ucos) or 0 to 4095 (uatan2).
void usin_vectors(const hv* a, hv* r, int n);
void ucos_vectors(const hv* a, hv* r, int n);
void uatan2_vectors(const hv* a, const hv* b, hv* r, int n);
void step_vectors(const hv* a, const hv* b, hv* r, int n);
void uclip_vectors(const hv* a, hv* r, int n);
void abs_vectors(const hv* a, hv* r, int n);
void umod_vectors(const hv* a, hv* r, int n);
// Each result the mean of `values` over the span between two neighbouring positions (unit
// coordinates along the row, 0 the left end and 4096 the right).
void xfposmap_vectors(const hv* values, const hv* positions, hv* r, int n);
