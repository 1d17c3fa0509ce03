// The cubic interpolation tables that resampling and the bicubic samplers use, built once at
// start-up.
#pragma once

// Builds the tables, among them the sampler's bicubic weights (the cubic through the points -1, 0,
// 1 and 2 for each of 4096 fractions); false when they cannot be had.
bool init_cubic_tables();
