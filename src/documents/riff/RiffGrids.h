// The document's composition guides in the native format: 'GGIO' (68 bytes, big-endian) for the
// golden-ratio grid and 'LGIO' (74 bytes, big-endian but for its size-sync word and five doubles,
// which stay little-endian) for the layout grid, each only while its guide is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class canvas;
struct RIFF_IO_Block;

// The payload in file order; empty while the guide is off.
std::vector<std::uint8_t> pack_golden_grid_chunk(canvas const* doc);
std::vector<std::uint8_t> pack_layout_grid_chunk(canvas const* doc);
// Restores the guide from a payload in file order; false, the guide untouched, for a payload of
// any other size.
bool unpack_golden_grid_chunk(canvas* doc, std::uint8_t const* data, std::size_t size);
bool unpack_layout_grid_chunk(canvas* doc, std::uint8_t const* data, std::size_t size);

// The writer's and the reader's steps.
void add_grid_chunks(canvas const* doc, RIFF_IO_Block* block);
void read_grid_chunks(canvas* doc, RIFF_IO_Block* block);
