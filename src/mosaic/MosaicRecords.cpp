/*
 * Allocates, finds and frees the mosaic's tiles, outlines and parameter sets. The records come
 * from one shared table, made by the first allocation, and must go back to it through the free
 * functions here. Tiles and sets hang on two queues inside the document, whose heads are set up by
 * tile_list and attributes_list on first access.
 */
#include "mosaic/MosaicRecords.h"

#include <cstring>

#include "picture/model/Picture.h"

namespace {
// The one table of the mosaic, made on first use.
vlr_tab*& mostab() {
  static vlr_tab* table = nullptr;
  return table;
}

constexpr std::size_t kMosaicChunkBytes = 60000;
constexpr int kMosaicHoleSlots = 300;

template <typename T>
T* table_record(std::size_t bytes) {
  // The table is made on demand, and a failed attempt is repeated at the next allocation. Null
  // means either no table or no room in it.
  if (!mostab() && !init_mosaic_allocation()) return nullptr;
  return static_cast<T*>(vlralloc(mostab(), long(bytes)));
}
}  // namespace

tile_parameters default_tile_parameters() {
  // 10.0, 8.0, 0.5, 2.0, 0.25, 0.0625, 0.0625, 0.3125
  return {10 << 16, 8 << 16, 0x8000, 2 << 16, 0x4000, 0x1000, 0x1000, 0x5000};
}

tile_parameters& mosaic_parameters() {
  static tile_parameters p = default_tile_parameters();
  return p;
}

bool init_mosaic_allocation() {
  if (!mostab()) mostab() = init_vlrtab(kMosaicChunkBytes, kMosaicHoleSlots);
  return mostab() != nullptr;
}

vlr_tab* mosaic_table() {
  init_mosaic_allocation();
  // Null when the table could not be made.
  return mostab();
}

tile_boundary* alloc_tile_boundary(int n) {
  if (n < 0 || n > kMaxOutlinePoints) return nullptr;
  // Room for n + 1 points, the last for the copy of the first that closes the outline; `n` itself
  // does not count it. Points and bounds are left for the caller to fill.
  auto* b = table_record<tile_boundary>(sizeof(tile_boundary) + std::size_t(n + 1) * sizeof(tile_point));
  if (b) b->n = int16_t(n);
  return b;
}

tile_boundary* copy_tile_boundary(tile_boundary const* b) {
  if (!b) return nullptr;
  tile_boundary* c = alloc_tile_boundary(b->n);
  if (!c) return nullptr;
  c->bounds = b->bounds;
  std::memcpy(c->pts(), b->pts(), std::size_t(b->n + 1) * sizeof(tile_point));
  return c;
}

void free_tile_boundary(tile_boundary* b) {
  if (b) vlrfree(mostab(), b);
}

mosaic_tile* alloc_mosaic_tile() { return table_record<mosaic_tile>(sizeof(mosaic_tile)); }

// Frees both outlines with the tile but does not unlink it: a tile in a document's list must be
// taken out with remqueue first.
void free_mosaic_tile(mosaic_tile* t) {
  if (!t) return;
  free_tile_boundary(t->outline);
  free_tile_boundary(t->outset);
  vlrfree(mostab(), t);
}

mosaic_attributes* alloc_mosaic_attributes() {
  return table_record<mosaic_attributes>(sizeof(mosaic_attributes));
}

void free_mosaic_attributes(mosaic_attributes* a) {
  if (a) vlrfree(mostab(), a);
}

queue* tile_list(canvas* doc) {
  // A null `next` means the head was never set up, as an initialised empty queue points to itself.
  // Code that walks the list should get its head here rather than from the document's field.
  if (!doc->mosaic_tiles.next) initqueue(&doc->mosaic_tiles);
  return &doc->mosaic_tiles;
}

queue* attributes_list(canvas* doc) {
  if (!doc->mosaic_attributes.next) initqueue(&doc->mosaic_attributes);
  return &doc->mosaic_attributes;
}

mosaic_attributes* find_mosaic_attributes(canvas* doc, int index) {
  if (!doc) return nullptr;
  queue* head = attributes_list(doc);
  for (queue* q = head->next; q != head; q = q->next)
    if (static_cast<mosaic_attributes*>(q)->index == index) return static_cast<mosaic_attributes*>(q);
  return nullptr;
}

mosaic_attributes* get_mosaic_attributes(int index) {
  return find_mosaic_attributes(canvas::main_buffer, index);
}

// Returns the index of a set with equal values, or adds one numbered after the largest in use:
// indexes 1, 2 and 5 lead to 6, an empty list to 1. The result is -1 when no record can be made.
int assign_mosaic_attributes_index(canvas* doc, tile_parameters const& values) {
  queue* head = attributes_list(doc);
  int largest = 0;
  for (queue* q = head->next; q != head; q = q->next) {
    auto* a = static_cast<mosaic_attributes*>(q);
    if (a->values == values) return a->index;
    if (a->index > largest) largest = a->index;
  }
  mosaic_attributes* a = alloc_mosaic_attributes();
  if (!a) return -1;
  a->index = int16_t(largest + 1);
  a->values = values;
  insqueue(head->prev, a);
  return a->index;
}

int get_tile_count(canvas* doc) {
  int n = 0;
  queue* head = tile_list(doc);
  for (queue* q = head->next; q != head; q = q->next) ++n;
  return n;
}

void dispose_mosaic(canvas* doc) {
  queue* tiles = tile_list(doc);
  while (!emptyqueue(tiles)) {
    // The first tile is taken anew each time, because the links of a freed one can no longer be
    // followed. The emptied head stays ready for new tiles.
    auto* t = static_cast<mosaic_tile*>(tiles->next);
    remqueue(t);
    free_mosaic_tile(t);
  }
  queue* sets = attributes_list(doc);
  while (!emptyqueue(sets)) {
    auto* a = static_cast<mosaic_attributes*>(sets->next);
    remqueue(a);
    free_mosaic_attributes(a);
  }
}
