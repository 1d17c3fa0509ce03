// The mosaic in a native document: the parameter sets and tiles as one big-endian chunk, and the
// scaling of the tiles when the document is resampled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class canvas;

constexpr short kAlertNotMosaicChunk = 558;

// The chunk of the document's mosaic (version 2); false (nothing made) when memory is short.
bool pack_mosaic_tiles(canvas* doc, std::vector<uint8_t>& chunk);
// Reads a chunk (version 1 or 2) into the document's lists. Reading stops at a damaged tile or at
// the chunk's end, keeping the tiles before it; false after a bad version mark or a cancel.
// `progress_factor` 0 shows no progress.
bool unpack_mosaic_tiles(canvas* doc, uint8_t const* data, std::size_t size, long file_offset = 0,
                         double progress_factor = 0);
void resize_mosaic_tiles(canvas* doc, int old_height, int old_width, int new_height, int new_width);
