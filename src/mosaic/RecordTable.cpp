/*
 * Carves zero-filled records out of large chunks and takes them back. An allocation searches the
 * holes round the ring from near the last one used, cuts the record off the front of a hole and
 * adds a chunk when none is big enough. The header before each record names its chunk, so a free
 * goes to that chunk's hole list, where the space joins its neighbours. The current chunk and hole
 * are plain indices, which have to follow when holes or chunks are inserted or removed.
 */
#include "mosaic/RecordTable.h"

#include <cstring>
#include <new>

#include "raster/RIP.h"
#include "scripting/ScriptingHooks.h"

namespace {

struct record_header {
  int32_t use_count;
  int32_t size;
  vlr_chunk* chunk;
};
// Two 32-bit fields and an 8-byte pointer; a 4-byte pointer would stop the build here.
static_assert(sizeof(record_header) == kVlrHeaderBytes);

record_header* header_of(void const* record) {
  return reinterpret_cast<record_header*>(
      const_cast<unsigned char*>(static_cast<unsigned char const*>(record)) - kVlrHeaderBytes);
}

vlr_chunk* make_chunk(vlr_tab* table) {
  auto* c = new (std::nothrow) vlr_chunk;
  if (!c) return nullptr;
  c->owner = table;
  c->data = new (std::nothrow) unsigned char[table->chunk_bytes];
  if (!c->data) {
    delete c;
    return nullptr;
  }
  // Room for every hole the chunk may keep, so vlrfree can insert one without allocating.
  c->holes.reserve(std::size_t(table->slot_count));
  c->holes.push_back({0, table->chunk_bytes});
  return c;
}

void free_chunk(vlr_chunk* c) {
  delete[] c->data;
  delete c;
}

}  // namespace

vlr_tab* init_vlrtab(std::size_t chunk_bytes, int slot_count) {
  if (chunk_bytes < kVlrHeaderBytes + kVlrMinimumHole || slot_count < 1) return nullptr;
  auto* t = new (std::nothrow) vlr_tab;
  if (!t) return nullptr;
  t->chunk_bytes = chunk_bytes;
  t->slot_count = slot_count;
  vlr_chunk* c = make_chunk(t);
  if (!c) {
    delete t;
    return nullptr;
  }
  t->chunks.push_back(c);
  return t;
}

void term_vlrtab(vlr_tab* table) {
  if (!table) return;
  // The first chunk last: it is the table's own.
  for (std::size_t i = table->chunks.size(); i-- > 0;) free_chunk(table->chunks[i]);
  delete table;
}

bool alloc_xchunk(vlr_tab* table) {
  if (!RIP_memory_prep(table->chunk_bytes)) return false;
  vlr_chunk* c = make_chunk(table);
  if (!c) return false;
  // Linked after the first chunk; its single hole becomes the current one.
  table->chunks.insert(table->chunks.begin() + 1, c);
  table->current_chunk = 1;
  table->current_hole = 0;
  --table->chunks_left;
  return true;
}

void* vlralloc(vlr_tab* table, long size) {
  if (!table || size < 0 || table->fail_after == 0) return nullptr;
  if (table->fail_after > 0) --table->fail_after;
  // A request of 45 bytes rounds up to 48 and takes 64 with its header.
  std::size_t need = ((std::size_t(size) + 7) & ~std::size_t(7)) + kVlrHeaderBytes;
  if (need >= table->chunk_bytes) {
    scripting_error("Corrupt hole size in VLRALLOC");
    return nullptr;
  }
  std::size_t const nchunks = table->chunks.size();
  vlr_chunk* found = nullptr;
  std::size_t found_chunk = 0, found_hole = 0;
  for (std::size_t k = 0; k < nchunks && !found; ++k) {
    std::size_t ci = (table->current_chunk + k) % nchunks;
    vlr_chunk* c = table->chunks[ci];
    std::size_t nh = c->holes.size();
    std::size_t first = k == 0 && table->current_hole < nh ? table->current_hole : 0;
    for (std::size_t j = 0; j < nh; ++j) {
      std::size_t hi = (first + j) % nh;
      // Asking for 16 bytes more than needed means a hole taken here shrinks but never vanishes,
      // so its slot stays in the list.
      if (c->holes[hi].size >= need + kVlrMinimumHole) {
        found = c;
        found_chunk = ci;
        found_hole = hi;
        break;
      }
    }
  }
  if (!found) {
    if (table->chunks_left <= 0 || !alloc_xchunk(table)) return nullptr;
    found_chunk = table->current_chunk;
    found = table->chunks[found_chunk];
    found_hole = 0;
  }
  vlr_hole& h = found->holes[found_hole];
  unsigned char* at = found->data + h.start;
  h.start += need;
  h.size -= need;
  table->current_chunk = found_chunk;
  std::size_t nh = found->holes.size();
  // The next search starts one hole lower, wrapping from hole 0 to the last.
  table->current_hole = (found_hole + nh - 1) % nh;
  // Clears the header as well, so its fields have to be written afterwards.
  std::memset(at, 0, need);
  auto* head = reinterpret_cast<record_header*>(at);
  head->use_count = 1;
  head->size = int32_t(need);
  head->chunk = found;
  return at + kVlrHeaderBytes;
}

std::size_t vlr_record_size(void const* record) { return std::size_t(header_of(record)->size); }

void vlrfree(vlr_tab* table, void* record) {
  if (!record) return;
  record_header* head = header_of(record);
  vlr_chunk* c = head->chunk;
  bool ours = false;
  for (vlr_chunk* k : table->chunks) ours = ours || k == c;
  // The chunk list is checked first, so c is read only when it belongs to this table.
  if (!ours || c->owner != table) {
    scripting_error("Bad Table Address in VLRFREE");
    return;
  }
  // The space goes back only when the use count reaches zero.
  if (--head->use_count > 0) return;
  std::size_t start = std::size_t(reinterpret_cast<unsigned char*>(head) - c->data);
  std::size_t size = std::size_t(head->size);
  auto& holes = c->holes;
  std::size_t i = 0;
  while (i < holes.size() && holes[i].start < start) ++i;
  bool current_here = table->chunks[table->current_chunk] == c;
  // With holes {0, 64} and {128, 100}, freeing 64 bytes at 64 closes the gap and leaves one hole,
  // {0, 228}.
  if (i > 0 && holes[i - 1].start + holes[i - 1].size == start) {
    holes[i - 1].size += size;
    if (i < holes.size() && start + size == holes[i].start) {
      holes[i - 1].size += holes[i].size;
      holes.erase(holes.begin() + long(i));
      // Hole i is gone: an index on it falls to the merged hole, and higher ones move down by one.
      if (current_here) {
        if (table->current_hole == i) table->current_hole = i - 1;
        else if (table->current_hole > i) --table->current_hole;
      }
    }
    return;
  }
  if (i < holes.size() && start + size == holes[i].start) {
    holes[i].start = start;
    holes[i].size += size;
    return;
  }
  // Without a free slot the space stays unusable until the table goes.
  if (holes.size() >= std::size_t(table->slot_count)) return;
  holes.insert(holes.begin() + long(i), vlr_hole{start, size});
  // Keeps the index on the same hole after the insertion moved it up.
  if (current_here && table->current_hole >= i && holes.size() > 1) ++table->current_hole;
}
