// A strip of a plane's columns moved between the tile store and a block of columns in memory:
// read and written as runs of rows through the store, turned about in groups of four by four.
#pragma once

#include <cstddef>
#include <cstdint>

class IPictureDatabase;

// Columns x0 .. x0 + k - 1 of rows 0 .. n - 1 into `block`: column c's n words start at
// block + c * stride (stride >= n).
void read_column_block(IPictureDatabase* d, int x0, int k, int n, uint32_t* block, size_t stride);
// The block's columns written back into the same places.
void write_column_block(IPictureDatabase* d, int x0, int k, int n, uint32_t const* block, size_t stride);
