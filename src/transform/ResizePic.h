// Row-by-row resampling of 32-bit pixel rows between any two sizes: each target pixel is the mean
// of the source pixels its area covers (at least the one nearest), per byte.
#pragma once

#include <cstdint>

// Fills `row` with the next source row (source columns pixels).
using resize_reader = void (*)(void* state, uint32_t* row);
// Receives each target row in turn (target columns pixels).
using resize_writer = void (*)(void* state, uint32_t const* row);

// Calls the reader once for each source row and the writer once for each target row, both in
// order. `kind` and the trailing arguments are the other resampling modes' and are not used. False
// on a size below 1 or when memory cannot be had; the writer may then have had some rows.
bool resizepic(short kind, int source_rows, int source_columns, int target_rows, int target_columns,
               resize_reader reader, void* reader_state, resize_writer writer, void* writer_state, int, int,
               double, double);
