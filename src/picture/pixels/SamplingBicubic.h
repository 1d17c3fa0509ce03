// Bicubic sampling of a picture's planes: the 4 x 4 block around a 16.16 position and its blends
// by the plane's data type, with cubic Lagrange weights through the points -1, 0, 1, 2.
#pragma once

#include <array>
#include <cstdint>

#include "picture/model/Sampling.h"

// Entry i holds the four weights for t = i / 4096; a 16-bit fraction f selects entry f >> 4.
using CubicWeights = std::array<float, 4>;
constexpr int kCubicTableSize = 4096;
extern const std::array<CubicWeights, kCubicTableSize> kCubicWeightTable;
// Inline: every interpolated pixel looks up two entries.
inline const CubicWeights& cubic_weights(int index) {
  return kCubicWeightTable[size_t(index < 0 ? 0 : index >= kCubicTableSize ? kCubicTableSize - 1 : index)];
}
// Kept for the start-up step of the transforms; the table is built at compile time.
void build_cubic_weights();

// The 4 x 4 block whose second row and column hold the position (rows top to bottom, each left to
// right) and the 16-bit fractions. Non-wrapping pictures keep the block inside `bounds` and inside
// the picture (repeating edge pixels when it is narrower than four); wrapping ones fold each pixel.
// A picture without the plane writes nothing.
void pb_get_tmap_4x4_neighborhood(picture* p, PictureLayerType plane, long x, long y, uint32_t* row0,
                                  uint32_t* row1, uint32_t* row2, uint32_t* row3, unsigned short* fx,
                                  unsigned short* fy, const FixRect* bounds, long shift);

// Colour pixels, four 8-bit channels, each rounded and clamped to 0..255.
uint32_t interpolate_4x4_neighborhood(const uint32_t* row0, const uint32_t* row1, const uint32_t* row2,
                                      const uint32_t* row3, unsigned short fx, unsigned short fy);
// Dyes, three 10-bit fields, each rounded and clamped to 0..1023.
uint32_t interpolate_4x4_neighborhood_dyes(const uint32_t* row0, const uint32_t* row1, const uint32_t* row2,
                                           const uint32_t* row3, unsigned short fx, unsigned short fy);
// Floats clamped to the database's value range; the result is the float's bits.
uint32_t interpolate_4x4_neighborhood_float(const IPictureDatabase* db, const uint32_t* row0,
                                            const uint32_t* row1, const uint32_t* row2, const uint32_t* row3,
                                            unsigned short fx, unsigned short fy);
// Unsigned 32-bit integers, rounded and clamped to the database's value range.
uint32_t interpolate_4x4_neighborhood_long(const IPictureDatabase* db, const uint32_t* row0,
                                           const uint32_t* row1, const uint32_t* row2, const uint32_t* row3,
                                           unsigned short fx, unsigned short fy);

// The colour plane, four channels.
uint32_t pb_get_cubic_tmap_alpha(picture* p, long x, long y);
// The depth, wet and mask planes, each blended by its data type (0 for a type with no blend).
uint32_t pb_get_tmap_dd(picture* p, long x, long y);
uint32_t pb_get_tmap_fd(picture* p, long x, long y);
uint32_t pb_get_tmap_wd(picture* p, long x, long y);
