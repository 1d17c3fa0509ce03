// The packed form of selection paths: one block of 32-bit words that documents, the selection
// library, layers in portfolios and scripts carry. In memory the words are in host order and the
// name bytes are kept so that they read in order once every word is made big-endian (on a
// little-endian host each name word holds its bytes reversed); the writers convert every word.
//
// Block: 'QZKT', the count of top-level paths, their offsets, then the packed paths. A packed
// path: stored point count, point offset, children and flag bits, the children's offsets,
// grouplevel, opacity, feather radius, control-point count, the name, the control points, the
// points, then the children.
#pragma once

#include <cstdint>

struct frisket;
struct queue;

constexpr uint32_t kPackedFrisketTag = 0x515A4B54;  // 'QZKT'
// Bits of a packed path's third word besides the flags of FrisketFlags.def.
constexpr uint32_t kPackedNamed = 0x40000000;
constexpr uint32_t kPackedOpen = 0x20000000;
constexpr uint32_t kPackedGroup = 0x10000000;
constexpr uint32_t kPackedChildCount = 0x0000FFFF;

// Bytes of the packed path and its children; 0 for a path that is not a group and has neither
// points nor control points (it has no packed form and is left out).
long calculate_packed_frisket_size(frisket* f, bool control_points_only);
// Writes the path and its children at `dest`, which lies at `offset` in its block; the bytes
// written.
long pack_frisket(frisket* f, uint8_t* dest, long offset, bool control_points_only);
// A new block of the top-level paths of `q` whose flags share a bit with `filter` (0: all); none
// when memory runs out. Paths drawn by control points have their points flattened from them
// first (with a filter the flattening's flag changes stay).
char** pack_frisket_queue(queue* q, uint16_t filter, bool control_points_only);
// A block of one path; none when it has no packed form or memory runs out.
char** pack_a_frisket(frisket* f, bool control_points_only);

// Reads the path at `offset` of a block of `size` bytes with its children. `default_name`
// (length-prefixed, may be none) names a path of the old short form. With `make_live` every path
// becomes selected and rendered and loses the control-points and representative flags. None when
// the block is damaged there or memory runs out; nothing is left allocated.
frisket* unpack_frisket(uint8_t const* block, long size, long offset, unsigned char const* default_name,
                        bool make_live);
// Appends every top-level path of the block to the tail of `dest`: 1. A block that is not a
// packed-path block, or is damaged, sounds the beep; on any failure the paths this call appended
// are freed again (those there before stay) and the answer is 0.
int unpack_frisket_queue(queue* dest, char** block, bool make_live, unsigned char const* default_name);
// The one path of a block of count 1 (as made by pack_a_frisket), not made live; none, with the
// beep, for any other block.
frisket* unpack_a_frisket(char** block);

class picture;
// A picture's selection as a file keeps it: the mask holds the selection (the raster-selection
// flag, bounds the whole picture) and a block that carries the tag becomes its live paths; an
// untagged one installs nothing.
void install_frisket_from_file(picture* p, char** block);
