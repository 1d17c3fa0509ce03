// A variable-length record table: records carved from large chunks, the free space of each chunk
// kept as holes sorted by address. Tiles, outlines and parameter sets are small, many and
// short-lived; freed space merges with its neighbours so that records of one size reuse it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct vlr_chunk;

struct vlr_hole {
  std::size_t start;  // offset in the chunk's data area
  std::size_t size;
};

struct vlr_tab {
  std::size_t chunk_bytes = 0;
  int slot_count = 0;              // holes a chunk can keep
  std::vector<vlr_chunk*> chunks;  // in ring order; the first is the table's own
  std::size_t current_chunk = 0;
  std::size_t current_hole = 0;
  int32_t chunks_left = 0x7FFFFFFF;
  // Allocations that succeed before every further one fails; -1 for no limit (tests inject
  // memory shortage with it).
  int32_t fail_after = -1;
};

struct vlr_chunk {
  vlr_tab* owner = nullptr;
  std::vector<vlr_hole> holes;  // ascending; at most owner->slot_count
  unsigned char* data = nullptr;
};

// Records start on 8 bytes: sizes round up to 8 and the header (use count, size, chunk) is 16.
constexpr std::size_t kVlrHeaderBytes = 16;
// The rest of a split hole is never smaller than this.
constexpr std::size_t kVlrMinimumHole = 16;

vlr_tab* init_vlrtab(std::size_t chunk_bytes, int slot_count);
void term_vlrtab(vlr_tab* table);
// A zero-filled record of at least `size` bytes, or null.
void* vlralloc(vlr_tab* table, long size);
void vlrfree(vlr_tab* table, void* record);
bool alloc_xchunk(vlr_tab* table);
// The total size of the record behind `record` (header included).
std::size_t vlr_record_size(void const* record);
