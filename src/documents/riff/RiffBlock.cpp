/*
 * Manages a raster block's buffers and the per-chunk values that depend on the kind of its pixels.
 */
#include "documents/riff/RiffBlock.h"

#include <new>

#include "documents/riff/RiffRows.h"

// On failure the buffers already obtained stay in the block, for RiffFreeBlock to release.
bool RiffAllocateBuffers(RIFF_IO_Block& b, long capacity, bool writing) {
  b.capacity = capacity;
  // For a capacity of 10 the limit is 14, so 46 zeroed bytes are requested.
  b.coded = new (std::nothrow) std::uint8_t[std::size_t(RiffRecordLimit(capacity) + 32)]();
  b.previous = new (std::nothrow) std::uint8_t[std::size_t(capacity + 16)]();
  b.current = new (std::nothrow) std::uint8_t[std::size_t(capacity + 16)]();
  if (writing) b.rle = new (std::nothrow) std::uint8_t[std::size_t(RunLengthRoom(capacity))]();
  return b.coded && b.previous && b.current && (!writing || b.rle);
}

void RiffFreeBlock(RIFF_IO_Block* b) {
  if (!b) return;
  delete[] b->coded;
  delete[] b->rle;
  delete[] b->previous;
  delete[] b->current;
  delete[] b->extended;
  delete b;
}

void RiffSetChunkKind(RIFF_IO_Block& b, short kind) {
  b.kind = kind;
  // Uses the block's width, which must be set before this call.
  b.limit = RiffRecordLimit(RiffRowBytes(b, kind));
  b.row = 0;
  b.lastKept = false;  // a new chunk may be coded with another tree
}
