// The row routines of resampling: box-filter passes, dye packing, and the cubic and bilinear
// blends, each on one row or one pair of rows. Ratios and positions are 16.16 unless float.
#pragma once

#include <cstdint>
#include <vector>

#include "transform/ResizePic.h"

// Box filtering, 8-bit fields: the horizontal pass over srcWidth + 1 values (the last a copy),
// and the vertical running sums.
void downsample(int32_t const* p, int srcWidth, int dstWidth, int32_t sx, int32_t kx, int32_t* out);
// The same for all four bytes of srcWidth + 1 words at once, field f (bits 24 - 8f up) into out[f].
void downsample_bytes(uint32_t const* words, int srcWidth, int dstWidth, int32_t sx, int32_t kx,
                      int32_t* const out[4]);
// The covered span of each output in a horizontal box pass: source pixels a to b, the share of a
// not covered (fa) and the share of b covered (fb), 16-bit fractions. The same for every row, so
// worked out once per resampling.
struct BoxSpan {
  int a, b;
  int32_t fa, fb;
};
std::vector<BoxSpan> box_spans(int srcWidth, int dstWidth, int32_t sx);
void downsample_bytes(uint32_t const* words, BoxSpan const* spans, int dstWidth, int32_t kx,
                      int32_t* const out[4]);
void addsums(int32_t* sums, int32_t const* work, int count);
void subtosums(int32_t* sums, int32_t* work, int count, int32_t fb);
void scalesums(int32_t const* sums, int count, int32_t ky, int32_t* out);  // 0 .. 255
// Box filtering of four 8-bit fields when the source is 2 to 255 times the destination in height
// and 1 to 255 times in width, whole numbers: the general pass's results, block by block, with
// only the bits of keep in each word.
bool whole_block_reduction(int srcHeight, int srcWidth, int dstHeight, int dstWidth);
short downpic_blocks(int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                     void* getContext, resize_put put, void* putContext, bool abortable, uint32_t keep);
// Dye components (0 .. 1023) with 12-bit weights.
void downsample16(int32_t const* p, int srcWidth, int dstWidth, int32_t sx, int32_t kx, int32_t* out);
void addsums32(int32_t* sums, int32_t const* work, int count);
void subtosums32(int32_t* sums, int32_t* work, int count, int32_t fb);
void scalesums16(int32_t const* sums, int count, int32_t ky, int32_t* out);  // 0 .. 1023
// Integers (double precision) and floats.
void downsample32(uint32_t const* p, int srcWidth, int dstWidth, int64_t* out);
void subtosums32(int64_t* sums, int64_t* work, int count, int32_t fb);
void scalesums32(int64_t const* sums, int count, int32_t ky, int32_t min, int32_t max, uint32_t* out);
void downsamplefloat(float const* p, int srcWidth, int dstWidth, float* out);
void addsumsfloat(float* sums, float const* work, int count);
void subtosumsfloat(float* sums, float* work, int count, float fb);
void scalesumsfloat(float const* sums, int count, float scale, float min, float max, float* out);

// Component 0 is bits 20-29 of a dye word, 1 bits 10-19, 2 bits 0-9.
void load_dye_component(uint32_t const* words, int count, int component, int32_t* values);
// Clamps to 0 .. 1023 and replaces only that component's bits.
void store_dye_component(int32_t const* values, int count, int component, uint32_t* words);

// Cubic: horizontal results keep 5 fraction bits (value x 32), signed; the vertical blend rounds
// and clamps to 0 .. top. taps[i] is the index of source pixel floor(x) - 1 of column i, phases
// the table phase; p is the source row (any index clamped by the caller's taps).
void cubic_inter_horizontal(int32_t const* p, int srcWidth, int const* taps, uint8_t const* phases, int count,
                            int32_t* out);
void cubic_inter_vertical(int32_t const* const rows[4], uint8_t phase, int count, int32_t top, int32_t* out);
void cubic_inter_horizontal16(int32_t const* p, int srcWidth, int const* taps, uint8_t const* phases,
                              int count, int32_t* out);
void cubic_inter_vertical16(int32_t const* const rows[4], uint8_t phase, int count, int32_t* out);
void cubic_inter_horizontal32(uint32_t const* p, int srcWidth, int const* taps, uint8_t const* phases,
                              int count, int32_t* out);
void cubic_inter_vertical32(int32_t const* const rows[4], uint8_t phase, int count, int32_t min, int32_t max,
                            uint32_t* out);
void cubic_inter_horizontalfloat(float const* p, int srcWidth, int const* taps, int const* phases, int count,
                                 float* out);
void cubic_inter_verticalfloat(float const* const rows[4], int phase, int count, float min, float max,
                               float* out);

// Bilinear blends of the pixels a and b of the top and bottom rows. The fixed-point ones are
// lerp16 across both rows and then lerp16 between them, so they also run as two passes.
inline int32_t lerp16(int32_t a, int32_t b, int32_t f) { return a + (((b - a) * f) >> 16); }
int32_t byte4intp(int32_t aTop, int32_t bTop, int32_t aBottom, int32_t bBottom, int32_t fx, int32_t fy);
uint32_t pixelintp(uint32_t aTop, uint32_t bTop, uint32_t aBottom, uint32_t bBottom, int32_t fx, int32_t fy);
uint32_t dyesintp(uint32_t aTop, uint32_t bTop, uint32_t aBottom, uint32_t bBottom, int32_t fx, int32_t fy);
int32_t longintp(uint32_t aTop, uint32_t bTop, uint32_t aBottom, uint32_t bBottom, int32_t fx, int32_t fy);
float floatintp(float aTop, float bTop, float aBottom, float bBottom, float fx, float fy);

// The 16.16 source position of each of dst outputs with the corners aligned, accumulated by
// repeated addition of the step.
std::vector<int64_t> fixed_positions(int src, int dst);

// The common end of a destination row: put, then the stop and cancel rules; 0 to go on.
short deliver_row(resize_put put, void* putContext, uint32_t* row, bool abortable);
