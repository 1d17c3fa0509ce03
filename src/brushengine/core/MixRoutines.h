// Small mixes of the watercolour and anti-aliased line paths.
#pragma once

#include <cstdint>

#include "brushengine/core/DyePixel.h"

// The engine's depth switch: LocalMix mixes single depth values instead of colours.
extern bool override_depth;

// Adds colour (0x00RRGGBB) as dye: each of cyan, magenta and yellow grows by the absorption of
// red, green and blue times amount (16.16), limited to the dye's range.
dyePixel WCDyeAdd(uint32_t color, dyePixel dye, int32_t amount);
// water + amount (16.16) x the variant's wetness.
float WCWaterAdd(float water, int32_t amount);
// a over b by f (0 b, 255 a); colours come out with alpha 0.
uint32_t LocalMix(uint32_t a, uint32_t b, int f);
