// The selection outline: the raster selection traced into short axis-aligned segments along pixel
// boundaries. Segments come from a pool of chunks kept with the document, so that a large outline
// costs few allocations and is released all at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Queue.h"
#include "raster/RasterTypes.h"

class canvas;
class IPictureDatabase;
struct edge_chunk;

// One segment, in 16.16 picture coordinates where pixel (x, y) covers (x, y) to (x + 1, y + 1).
// Horizontal segments run left to right, vertical ones top to bottom.
struct edge {
  queue links;
  int32_t start_x, start_y, end_x, end_y;
};

// A chunk is one huge page, aligned to its own size: a segment finds its chunk from its address
// alone and stays 32 bytes, and a large outline on fresh memory costs one fault a chunk rather
// than one a 4 KiB page. A document with an outline keeps at least one chunk (2 MiB).
constexpr std::size_t kEdgeChunkBytes = std::size_t(2) << 20;
constexpr int kEdgesPerChunk = int(kEdgeChunkBytes / sizeof(edge)) - 1;

struct edge_chunk {
  queue links;
  uint32_t in_use;  // segments of this chunk out of the free list
  alignas(sizeof(edge)) edge edges[kEdgesPerChunk];
};
static_assert(sizeof(edge) == 32 && sizeof(edge_chunk) == kEdgeChunkBytes);

inline edge_chunk* chunk_of(edge const* e) {
  return reinterpret_cast<edge_chunk*>(reinterpret_cast<std::uintptr_t>(e) &
                                       ~std::uintptr_t(kEdgeChunkBytes - 1));
}

// A document keeps its outline (the segments as traced) and the free segments of its pool; the
// pool's chunks are released when none of their segments is in use, or all at once.
queue* mask_outline(canvas* doc);
int count_edge_chunks(canvas* doc);
void init_edges(canvas* doc);
void cleanup_edges(canvas* doc);
bool alloc_edge_chunk();
// Segments are taken from and returned to the pool of the current document. None when memory ran
// out: the whole pool is then released and the document's outline left empty (stop alert 11).
edge* new_edge();
void free_edge(edge* e);

struct fixed_point {
  int32_t x, y;
};

bool add_edge(fixed_point start, fixed_point end, queue* outline);
// The segments of lattice corner (x, y) for its code 8·TL + 4·TR + 2·BL + 1·BR (1 selected).
bool do_sel_edges(int code, int x, int y, const uint8_t mask[4], queue* outline);
// Traces the mask bytes of `rect` (picture coordinates) of `mask` into the empty list `outline`;
// answers the bounds of every pixel with any coverage, (0, 0, 0, 0) when none or on failure.
Rect trace_marquee(IPictureDatabase* mask, Rect rect, queue* outline);
// Gives every segment of the list back to the pool.
void invalidate_marquee(Rect const* rect, queue* outline);
// Gives the current document's outline back to its free list but keeps the chunks, for a trace
// that follows at once; release_idle_edge_chunks then frees the chunks left unused.
void recycle_outline(canvas* doc);
void release_idle_edge_chunks(canvas* doc);
// Moves the document's outline by whole pixels.
void offset_mask_outline(canvas* doc, int dh, int dv);
