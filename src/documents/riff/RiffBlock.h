#pragma once
// What the raster stream's writer and reader share about a block: its row
// length, record limit and buffers.

#include <cstdint>

#include "documents/riff/RiffStream.h"

// Bytes of one row of a chunk of `kind`.
inline long RiffRowBytes(const RIFF_IO_Block& b, short kind) {
  return RiffKindIs32Bit(kind) ? 4 * b.width : b.width;
}
// The record limit for a row of `bytes`: bytes + 4, rounded down to even.
inline long RiffRecordLimit(long bytes) { return (bytes + 4) & ~1L; }

// Gives the block its buffers, room for rows of `capacity` bytes; false when memory is short.
bool RiffAllocateBuffers(RIFF_IO_Block& b, long capacity, bool writing);
// Frees the block and its buffers.
void RiffFreeBlock(RIFF_IO_Block* b);
// Makes the kind current: the row length and record limit follow it; the row counter restarts.
void RiffSetChunkKind(RIFF_IO_Block& b, short kind);
