// 16.16 fixed-point mathematics, rounding helpers and the colour mix of the legacy core.
#pragma once

#include <cstdint>

using Fixed16 = int32_t;  // value x 65,536

Fixed16 FixExp(Fixed16 x);
Fixed16 FixLog(Fixed16 x);                 // 0x80000000 for x < 1
Fixed16 FixedPower(Fixed16 x, Fixed16 y);  // 0 for x < 21
int32_t FixedVectorLength(int32_t x, int32_t y);
// The arctangent of y / x in 16.16 radians (-pi to pi), rounded: the direction of (x, y).
int32_t FixATan2(int32_t x, int32_t y);
// Sine and cosine of an angle in 16.16 radians as 2.30 fractions (1.0 = 0x40000000), rounded.
int32_t FracSin(Fixed16 angle);
int32_t FracCos(Fixed16 angle);
// a / b in 16.16, rounded to the nearest value; a zero divisor gives the largest value of a's sign.
Fixed16 FixRatio(int32_t a, int32_t b);
Fixed16 quick_length(short dx, short dy);  // length of an integer vector, 16.16
// The angle of (dx, dy) in 1/65536 turn from +x toward +y, through a table made on first use (0
// when memory for it cannot be had).
uint16_t frac_atan2(int32_t dy, int32_t dx);
bool build_atan_table();
float fsqrtrecip(double x, float half, float three);

// Rounded to the nearest integer, ties to even.
int double2int(double v);
int double2int(float v);
bool KV_Equal(double a, double b);

// 16-bit results, widened with sign.
short truefloor(float v);
short trueceiling(float v);
short trueround(float v);
short myround(float v);
short truefloor(double v);
short trueceiling(double v);
short trueround(double v);

// dst with colour mixed in by weight w (0 to 65,535).
uint32_t TransMix(uint32_t colour, uint32_t dst, int32_t w);
long GetDoubleTime();  // the double-click interval in ticks
