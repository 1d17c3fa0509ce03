// The bicubic passes of the packed 8-bit kinds (colour pixels, and masks in bits 24-31) on whole
// words: all four bytes of a pixel at once, the weights read once per column, the columns whose
// taps lie inside the row without any clamping and the few at the ends apart. Field by field the
// results are bit for bit those of cubic_inter_horizontal and cubic_inter_vertical.
#pragma once

#include <cstdint>
#include <vector>

// The destination columns of a horizontal pass: each column's first source tap (floor(x) - 1) and
// its phase's four weights, and the run [interiorBegin, interiorEnd) of columns whose four taps all
// lie inside the source row. Taps never decrease from column to column, so that run is one piece.
struct CubicColumns {
  int srcWidth = 0, count = 0;
  int interiorBegin = 0, interiorEnd = 0;
  std::vector<int> taps;
  std::vector<int16_t> weights;  // four per column
  // The corner-aligned columns of resizepic (needs the cubic tables).
  CubicColumns(int srcWidth, int dstWidth);
};

// The forms the two passes come in: plain C++ (any build), SSE2 (every x86-64 build) and AVX2
// (x86-64 processors that have it, chosen at run time). All give the same results.
enum class CubicBytesForm { kScalar, kSse2, kAvx2 };
bool cubic_bytes_form_available(CubicBytesForm form);
// The fastest form available here: what resampling uses.
CubicBytesForm cubic_bytes_best_form();

// One source row across: byte b of column i's result at out[4 i + b], the byte's cubic sum >> 8
// (value x 32). The sums lie between -1020 and 9180 for every phase, so 16 bits hold them. A form
// not available here runs as the best one.
void cubic_bytes_horizontal(uint32_t const* src, CubicColumns const& columns, int16_t* out,
                            CubicBytesForm form = cubic_bytes_best_form());
// One destination row: four rows across blended with one phase, rounded, clamped to 0 .. 255 and
// packed back, byte b of word i from values 4 i + b.
void cubic_bytes_vertical(int16_t const* const rows[4], uint8_t phase, int count, uint32_t* out,
                          CubicBytesForm form = cubic_bytes_best_form());
