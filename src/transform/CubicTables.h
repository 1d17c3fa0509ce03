// The cubic interpolation tables that resampling and the bicubic samplers use, built once at
// start-up: the four-point cubic Lagrange weights through the points -1, 0, 1 and 2.
#pragma once

#include <array>
#include <cstdint>

#include "picture/pixels/SamplingBicubic.h"

// 256 phases of four weights scaled by 8192, each phase summing to exactly 8192: the fixed-point
// cubics of colour, mask, dye and integer planes. A 16.16 position uses phase (x >> 8) & 255.
using CubicPhase = std::array<int16_t, 4>;
extern CubicPhase const* cubic_table;
// 4096 phases of four floats: the sampler's bicubic weights, and the float planes' cubic. A float
// position uses entry trunc(frac(x) x 4096).
extern CubicWeights const* cubic_4x4_table;

// Builds the float table, then the fixed-point one, each only once; false when one cannot be had.
bool init_cubic_tables();
bool init_cubic_4x4_table();
bool init_cubic_1x1_table();
