/*
 * Keeps the metaballs of the layer being edited and turns them into packed floater data and back.
 * Records come from a table of fixed-size slots, held in chunks linked as a ring, and are threaded
 * on a circular list whose sentinel sits in one shared static object. Control starts with
 * start_balls, which must run before unpack_metaballs or append_ball can obtain records. Unpacking
 * fills the shared settings, appends a ball for each packed record and recomputes its derived
 * radii. Packing walks the same list in order and leaves out links and derived values.
 */
#include "builtins/metal/MetalRecords.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "builtins/lens/LensField.h"
#include "builtins/metal/MetalField.h"
#include "plugins/BlockSuite.h"
#include "plugins/PluginResults.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"

namespace LiquidMetal {

namespace {

// Header of one block of slots. The bitmap follows it directly, then the slots; a set bit marks a
// taken slot.
struct Chunk {
  Chunk* next = nullptr;
  Chunk* prev = nullptr;
  RecTable* owner = nullptr;
  void* block = nullptr;
  uint8_t* bitmap = nullptr;
  char* first = nullptr;
};

constexpr size_t kPointer = sizeof(void*);

size_t round_up(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

// The search state: `hint` is the slot at which the next search of `current` begins, so the two
// have to change together.
struct RecTable {
  Chunk* current = nullptr;
  uint16_t hint = 0;
  uint16_t slots = 0;
  uint16_t slot_size = 0;
  void* block = nullptr;  // the one the table shares with its first chunk
};

namespace {

// Rounding up to whole pointers keeps the slots behind the bitmap aligned. With 8-byte pointers,
// 100 slots need 13 bytes and get 16.
size_t bitmap_bytes(uint16_t slots) { return round_up((size_t(slots) + 7) / 8, kPointer); }

// A chunk linked into the table's ring (the first makes the table at the start of its block);
// none when the room cannot be had.
Chunk* alloc_chunk(RecTable* table, bool first, RecTable** made, uint16_t slots, uint16_t slot_size) {
  size_t const head = (first ? round_up(sizeof(RecTable), kPointer) : 0) + sizeof(Chunk);
  // The host's blocks are aligned to 4 bytes only: room to align the chunk to a pointer.
  size_t const bytes = head + bitmap_bytes(slots) + size_t(slots) * slot_size + kPointer;
  if (kdwMemoryPrep(long(bytes)) != 0) return nullptr;
  void* block = nullptr;
  if (kdwAllocateBlock(long(bytes), &block) != 0 || !block) return nullptr;
  auto* at = static_cast<char*>(block);
  // Moves up to the next pointer boundary: with 8-byte pointers, an address 4 past a boundary
  // moves by 4, an aligned one by 0. The unmoved `block` is kept because that is the address to
  // dispose of.
  at += (kPointer - reinterpret_cast<uintptr_t>(at) % kPointer) % kPointer;
  if (first) {
    table = new (at) RecTable{nullptr, 0, slots, slot_size, block};
    *made = table;
    at += round_up(sizeof(RecTable), kPointer);
  }
  auto* chunk = new (at) Chunk;
  chunk->owner = table;
  chunk->block = block;
  chunk->bitmap = reinterpret_cast<uint8_t*>(at + sizeof(Chunk));
  chunk->first = reinterpret_cast<char*>(chunk->bitmap) + bitmap_bytes(slots);
  std::memset(chunk->bitmap, 0, bitmap_bytes(slots));
  if (first) {
    chunk->next = chunk->prev = chunk;
  } else {
    // Just after the first chunk of the ring.
    Chunk* const after = table->current;
    chunk->next = after->next;
    chunk->prev = after;
    after->next->prev = chunk;
    after->next = chunk;
  }
  // The empty chunk becomes the place where the next search starts.
  table->current = chunk;
  table->hint = 0;
  return chunk;
}

// Each slot opens with a pointer to its chunk, and the caller gets the address just after it. That
// back pointer lets freerec find the bitmap without searching the ring.
void* take(RecTable* table, Chunk* chunk, int index) {
  chunk->bitmap[index / 8] = uint8_t(chunk->bitmap[index / 8] | (1u << (index % 8)));
  char* const slot = chunk->first + size_t(index) * table->slot_size;
  std::memcpy(slot, &chunk, sizeof chunk);
  table->hint = uint16_t(index + 1 >= table->slots ? 0 : index + 1);
  table->current = chunk;
  return slot + kPointer;
}

bool bit_set(const uint8_t* bitmap, int i) { return (bitmap[i / 8] >> (i % 8)) & 1; }

}  // namespace

// A result equal to `limit` means that no bit is clear; this also covers a start at or past the
// limit.
int ffclr(const uint8_t* bitmap, int limit, int start) {
  for (int i = std::max(start, 0); i < limit; ++i)
    if (!bit_set(bitmap, i)) return i;
  return limit;
}

// A slot is the back pointer plus the record rounded up: with 8-byte pointers, a 20-byte record
// takes 8 + 24 = 32 bytes. The sum is kept in 16 bits, so it must stay below 65536.
RecTable* init_rectab(size_t record_size, uint16_t slots) {
  if (slots == 0) return nullptr;
  auto const slot_size = uint16_t(kPointer + round_up(record_size, kPointer));
  RecTable* table = nullptr;
  if (!alloc_chunk(nullptr, true, &table, slots, slot_size)) return nullptr;
  return table;
}

// Searches the current chunk from the hint, then the other chunks from 0, then the current chunk's
// slots before the hint, and adds a chunk only when all are full. With 8 slots and hint 5, slots 5
// to 7 are tried first and 0 to 4 last.
void* allocrec(RecTable* table) {
  if (!table || !table->current) return nullptr;
  Chunk* const start = table->current;
  int const hint = table->hint;
  Chunk* c = start;
  do {
    int const from = c == start ? hint : 0;
    int const i = ffclr(c->bitmap, table->slots, from);
    if (i < table->slots) return take(table, c, i);
    c = c->next;
  } while (c != start);
  if (hint != 0) {
    int const i = ffclr(start->bitmap, hint, 0);
    if (i < hint) return take(table, start, i);
  }
  RecTable* unused = nullptr;
  Chunk* const made = alloc_chunk(table, false, &unused, table->slots, table->slot_size);
  return made ? take(table, made, 0) : nullptr;
}

// The word before the record is read and followed, so `record` must be an address that allocrec
// returned. Freeing only clears the bit: the hint stays and an emptied chunk remains in the ring
// for reuse.
int freerec(RecTable* table, void* record) {
  if (!table || !record) return 2;
  char* const slot = static_cast<char*>(record) - kPointer;
  Chunk* chunk = nullptr;
  std::memcpy(&chunk, slot, sizeof chunk);
  if (!chunk || chunk->owner != table) return 1;
  if (slot < chunk->first) return 2;
  size_t const offset = size_t(slot - chunk->first);
  if (offset % table->slot_size != 0 || offset / table->slot_size >= table->slots) return 2;
  int const index = int(offset / table->slot_size);
  if (!bit_set(chunk->bitmap, index)) return 3;
  chunk->bitmap[index / 8] = uint8_t(chunk->bitmap[index / 8] & ~(1u << (index % 8)));
  return 0;
}

int chunk_count(RecTable const* table) {
  if (!table || !table->current) return 0;
  int n = 0;
  Chunk const* c = table->current;
  do {
    ++n;
    c = c->next;
  } while (c != table->current);
  return n;
}

void term_rectab(RecTable* table) {
  if (!table) return;
  // The block of the table goes last.
  void* const table_block = table->block;
  // The links lie inside the blocks themselves, so the whole ring is walked before the first block
  // is disposed of.
  std::vector<void*> blocks;
  Chunk* c = table->current;
  do {
    if (c->block != table_block) blocks.push_back(c->block);
    c = c->next;
  } while (c != table->current);
  for (void* b : blocks) kdwDisposeBlock(b);
  kdwDisposeBlock(table_block);
}

Settings& settings() {
  static Settings s;
  return s;
}

Balls& balls() {
  static Balls b;
  return b;
}

bool start_balls(uint16_t slots) {
  Balls& b = balls();
  // The balls live in the table's chunks, so the list is emptied while the old table still exists.
  dispose_balls();
  if (b.table) term_rectab(b.table);
  b.head.next = b.head.prev = &b.head;
  b.table = init_rectab(sizeof(Metaball), slots);
  return b.table != nullptr;
}

Metaball* append_ball() {
  Balls& b = balls();
  // A sentinel not yet linked is made to point at itself, which is the empty list.
  if (!b.head.next) b.head.next = b.head.prev = &b.head;
  void* at = allocrec(b.table);
  if (!at) return nullptr;
  // A reused slot still holds its former ball; constructing anew resets every field to its
  // default.
  auto* m = new (at) Metaball;
  m->prev = b.head.prev;
  m->next = &b.head;
  b.head.prev->next = m;
  b.head.prev = m;
  return m;
}

void dispose_balls() {
  Balls& b = balls();
  if (!b.head.next) return;
  for (Metaball* m = b.head.next; m != &b.head;) {
    Metaball* const next = m->next;
    freerec(b.table, m);
    m = next;
  }
  b.head.next = b.head.prev = &b.head;
}

long lcountqueue(Metaball const& head) {
  long n = 0;
  if (!head.next) return 0;
  for (Metaball const* m = head.next; m != &head; m = m->next) ++n;
  return n;
}

// To be run again whenever radius or smoothness changes. Radius 10 with smoothness 0.5 gives inner
// 5, outer 15 and inv_band 1/10; smoothness above 1 holds the inner radius at 0.
void calc_dependents(Metaball& m) {
  m.inner_radius = std::max(0.0f, (1.0f - m.smoothness) * m.radius);
  m.outer_radius = (1.0f + m.smoothness) * m.radius;
  m.inner_radius_sq = m.inner_radius * m.inner_radius;
  m.outer_radius_sq = m.outer_radius * m.outer_radius;
  m.inv_band = 1.0f / (m.outer_radius - m.inner_radius);
  LiquidLens::place_metaball(m, floater_point_to_window_point);
}

namespace {

// The swap puts the high byte first on a little-endian machine, so 1 is stored as 00 00 00 01.
// Copying bytes avoids any alignment demand on `at`.
void put32(char* at, uint32_t v) {
  v = __builtin_bswap32(v);
  std::memcpy(at, &v, 4);
}
void put16(char* at, uint16_t v) {
  v = __builtin_bswap16(v);
  std::memcpy(at, &v, 2);
}
uint32_t get32(const char* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return __builtin_bswap32(v);
}
uint16_t get16(const char* at) {
  uint16_t v;
  std::memcpy(&v, at, 2);
  return __builtin_bswap16(v);
}

}  // namespace

char** pack_metaballs() {
  Settings const& s = settings();
  Balls const& b = balls();
  long const n = lcountqueue(b.head);
  // The host keeps layers' data in the program's own handles, which carry their size.
  char** h = FullNewHandle(long(kHeaderSize + kPackedBall * size_t(n) + kTrailerSize));
  if (!h) return nullptr;
  char* r = *h;
  // Bytes that no field fills, such as 3, 10 and 11 of the header and the last two of each ball,
  // are thus written as zero.
  std::memset(r, 0, kHeaderSize + kPackedBall * size_t(n) + kTrailerSize);
  r[0] = char(s.show_handles);
  // One byte holds the tool and is read back as signed, so values from -128 to 127 survive the
  // round trip.
  r[1] = char(s.tool & 0xFF);
  r[2] = char(s.surface_tension);
  put32(r + 4, uint32_t(n));
  put16(r + 8, uint16_t(s.metal_type));
  put32(r + 12, uint32_t(s.global_scale));
  put32(r + 16, uint32_t(s.global_smoothness));
  put32(r + 20, uint32_t(s.global_size));
  put32(r + 24, uint32_t(s.global_amount));
  put32(r + 28, uint32_t(s.global_spacing));
  put32(r + 32, uint32_t(s.global_refraction));
  char* at = r + kHeaderSize;
  if (n > 0) {
    for (Metaball const* m = b.head.next; m != &b.head; m = m->next, at += kPackedBall) {
      put32(at, std::bit_cast<uint32_t>(m->x));
      put32(at + 4, std::bit_cast<uint32_t>(m->y));
      put32(at + 8, std::bit_cast<uint32_t>(m->reserved));
      put32(at + 12, std::bit_cast<uint32_t>(m->radius));
      put32(at + 16, std::bit_cast<uint32_t>(m->smoothness));
      put32(at + 20, std::bit_cast<uint32_t>(m->amount));
      at[24] = char(m->negative);
      at[25] = char(m->selected);
    }
  }
  // After the loop `at` stands just past the last ball; with none it is still at the end of the
  // header.
  put16(at, uint16_t(s.dialog_x));
  put16(at + 2, uint16_t(s.dialog_y));
  return h;
}

int32_t unpack_metaballs(char** h) {
  if (!h || !*h) return kPluginBadParameter;
  auto const size = size_t(GetHandleSize(h));
  if (size < kHeaderSize) return kPluginBadParameter;
  const char* r = *h;
  uint32_t const n = get32(r + 4);
  // A damaged document's data is not read past its end.
  if (size_t(n) > (size - kHeaderSize) / kPackedBall) return kPluginBadParameter;
  Settings& s = settings();
  if (r[0]) s.show_handles = 1;
  if (r[2]) s.surface_tension = 1;
  s.tool = int16_t(int8_t(r[1]));
  s.metal_type = int16_t(get16(r + 8));
  s.global_scale = int32_t(get32(r + 12));
  s.global_smoothness = int32_t(get32(r + 16));
  s.global_size = int32_t(get32(r + 20));
  s.global_amount = int32_t(get32(r + 24));
  s.global_spacing = int32_t(get32(r + 28));
  s.global_refraction = int32_t(get32(r + 32));
  const char* at = r + kHeaderSize;
  for (uint32_t i = 0; i < n; ++i, at += kPackedBall) {
    // Balls are added behind those already listed, so a caller wanting just the stored ones starts
    // with an empty list. A failure here leaves the settings already replaced.
    Metaball* m = append_ball();
    if (!m) return kPluginNoMemory;
    m->x = std::bit_cast<float>(get32(at));
    m->y = std::bit_cast<float>(get32(at + 4));
    m->reserved = std::bit_cast<float>(get32(at + 8));
    m->radius = std::bit_cast<float>(get32(at + 12));
    m->smoothness = std::bit_cast<float>(get32(at + 16));
    m->amount = std::bit_cast<float>(get32(at + 20));
    m->negative = uint8_t(at[24]);
    m->selected = uint8_t(at[25]);
    calc_dependents(*m);
  }
  // The dialog position is read only when the size matches exactly, 96 bytes for 2 balls; any
  // other accepted length falls back to 100, 100.
  if (size == kHeaderSize + kPackedBall * n + kTrailerSize) {
    s.dialog_x = int16_t(get16(at));
    s.dialog_y = int16_t(get16(at + 2));
  } else {
    s.dialog_x = s.dialog_y = 100;
  }
  return 0;
}

}  // namespace LiquidMetal
