/*
 * Writes a document's mosaic as a big-endian chunk, reads it back and scales it to a new size. The
 * chunk holds a header, then the parameter sets, then the tiles, which name their set by index.
 * pack_mosaic_tiles measures everything before it writes, so tile_bytes and kSetBytes must agree
 * with what the put functions emit. unpack_mosaic_tiles appends to the document's lists through a
 * bounds-checked reader and does not empty them first.
 */
#include "mosaic/MosaicChunk.h"

#include <algorithm>
#include <new>

#include "mosaic/MosaicRecords.h"
#include "mosaic/TileGeometry.h"
#include "mosaic/TileRender.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Picture.h"
#include "raster/RIP.h"

namespace {

// In version 1 the tile count follows the mark directly and each tile carries its own eight
// parameters. Version 2 has a set count and the sets up front, and a tile holds only a set index.
constexpr uint16_t kVersion1 = 0xFFFF;
constexpr uint16_t kVersion2 = 0xFFFE;
// A 2-byte index and eight 4-byte parameters: 2 + 8 * 4 = 34.
constexpr std::size_t kSetBytes = 34;

void put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v >> 8));
  o.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
  put16(o, v >> 16);
  put16(o, v & 0xFFFF);
}

void put_parameters(std::vector<uint8_t>& o, tile_parameters const& p) {
  // This order is the file format; reader::parameters has to list the fields in the same one.
  for (int32_t v : {p.width, p.length, p.pressure, p.grout, p.angle_spread, p.length_tolerance,
                    p.width_tolerance, p.grout_tolerance})
    put32(o, uint32_t(v));
}

// Reads checked against the chunk's end: a read past it fails and reads nothing.
struct reader {
  uint8_t const* data;
  std::size_t size;
  std::size_t at = 0;
  bool get16(uint16_t& v) {
    // `at` never passes `size`, so the unsigned subtraction cannot wrap.
    if (size - at < 2) return false;
    v = uint16_t(data[at] << 8 | data[at + 1]);
    at += 2;
    return true;
  }
  bool get32(uint32_t& v) {
    if (size - at < 4) return false;
    v = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    at += 4;
    return true;
  }
  bool parameters(tile_parameters& p) {
    int32_t* f[] = {&p.width,        &p.length,           &p.pressure,        &p.grout,
                    &p.angle_spread, &p.length_tolerance, &p.width_tolerance, &p.grout_tolerance};
    for (int32_t* v : f) {
      uint32_t u;
      if (!get32(u)) return false;
      *v = int32_t(u);
    }
    return true;
  }
};

std::size_t tile_bytes(mosaic_tile const* t) {
  // Colour (4), set index (2) and two point counts (2 each) make 10, and each point takes 8. A
  // tile with 4 points in each outline takes 10 + 8 * 8 = 74 bytes; a missing outline counts as 0
  // points.
  return 10 + 8 * (std::size_t(t->outline ? t->outline->n : 0) + std::size_t(t->outset ? t->outset->n : 0));
}

void put_points(std::vector<uint8_t>& o, tile_boundary const* b) {
  if (!b) return;
  // The closing point at index n is not written; read_outline makes it again from the first.
  for (int i = 0; i < b->n; ++i) {
    put32(o, uint32_t(b->pts()[i].x));
    put32(o, uint32_t(b->pts()[i].y));
  }
}

// An outline of n points read from the chunk, closed and with its bounds; null on a short chunk
// (`short_chunk` set) or without memory.
tile_boundary* read_outline(reader& in, int n, bool& short_chunk) {
  // The whole outline is checked at once, so the reads in the loop below cannot fail and their
  // results need no test.
  if (in.size - in.at < std::size_t(n) * 8) {
    short_chunk = true;
    return nullptr;
  }
  tile_boundary* b = alloc_tile_boundary(n);
  if (!b) return nullptr;
  for (int i = 0; i < n; ++i) {
    uint32_t x, y;
    in.get32(x);
    in.get32(y);
    b->pts()[i] = {int32_t(x), int32_t(y)};
  }
  b->pts()[n] = b->pts()[0];
  tile_boundary_bounds(b);
  return b;
}

void drop(mosaic_tile* t) {
  // Unlinked first, since the queue's links lie in the record about to be freed.
  remqueue(t);
  free_mosaic_tile(t);
}

}  // namespace

bool pack_mosaic_tiles(canvas* doc, std::vector<uint8_t>& chunk) {
  queue* sets = attributes_list(doc);
  queue* tiles = tile_list(doc);
  // The 8 bytes are the mark (2), the set count (2) and the tile count (4). One set and one
  // 74-byte tile give 8 + 34 + 74 = 116.
  std::size_t set_count = 0, tile_count = 0, bytes = 8;
  for (queue* q = sets->next; q != sets; q = q->next) ++set_count;
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    ++tile_count;
    bytes += tile_bytes(static_cast<mosaic_tile*>(q));
  }
  bytes += kSetBytes * set_count;
  // Failing here leaves the caller's chunk as it was; a failed reserve below leaves it empty. Once
  // the space is reserved, the writes need no further allocation.
  if (!RIP_memory_prep(bytes)) return false;
  chunk.clear();
  try {
    chunk.reserve(bytes);
  } catch (std::bad_alloc const&) {
    return false;
  }
  put16(chunk, kVersion2);
  put16(chunk, uint32_t(set_count));
  put32(chunk, uint32_t(tile_count));
  for (queue* q = sets->next; q != sets; q = q->next) {
    auto* a = static_cast<mosaic_attributes*>(q);
    put16(chunk, uint16_t(a->index));
    put_parameters(chunk, a->values);
  }
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    put32(chunk, t->color);
    put16(chunk, uint16_t(t->attributes_index));
    put16(chunk, uint16_t(t->outline ? t->outline->n : 0));
    put16(chunk, uint16_t(t->outset ? t->outset->n : 0));
    put_points(chunk, t->outline);
    put_points(chunk, t->outset);
  }
  return true;
}

bool unpack_mosaic_tiles(canvas* doc, uint8_t const* data, std::size_t size, long file_offset,
                         double progress_factor) {
  reader in{data, size};
  uint16_t mark = 0;
  if (!in.get16(mark) || (mark != kVersion1 && mark != kVersion2)) {
    host_stop_alert(kAlertNotMosaicChunk);
    return false;
  }
  bool const v2 = mark == kVersion2;
  uint16_t set_count = 0;
  uint32_t tile_count = 0;
  bool ok = true, damaged = false;
  // A version 1 chunk skips this read, so set_count stays 0 and the loop over the sets does not
  // run.
  if (v2 && !in.get16(set_count)) damaged = true;
  if (!damaged && !in.get32(tile_count)) damaged = true;
  queue* sets = attributes_list(doc);
  queue* tiles = tile_list(doc);
  for (unsigned i = 0; i < set_count && !damaged; ++i) {
    if (in.size - in.at < kSetBytes) {
      damaged = true;
      break;
    }
    uint16_t index = 0;
    tile_parameters values{};
    in.get16(index);
    in.parameters(values);
    // A set that cannot be made still takes its bytes, so that the tiles behind read right.
    mosaic_attributes* a = alloc_mosaic_attributes();
    if (!a) {
      host_stop_alert(kAlertOutOfMemory);
      continue;
    }
    a->index = int16_t(index);
    a->values = values;
    insqueue(sets->prev, a);
  }
  for (uint32_t i = 0; i < tile_count && !damaged; ++i) {
    if (progress_factor > 0) {
      // The position in the file times the factor gives a value on a scale of 65535, capped there:
      // offset 1000, position 500 and factor 20 give 30000, shown as about 0.46.
      double f = std::min((double(file_offset) + double(in.at)) * progress_factor, 65535.0);
      if (host_progress_fraction(float(f / 65535.0))) {
        // A cancel makes the result false, but the tiles read so far stay in the list.
        ok = false;
        break;
      }
    }
    mosaic_tile* t = alloc_mosaic_tile();
    if (!t) break;
    // The tile is linked before it is filled, so every later way out that gives it up has to go
    // through drop.
    insqueue(tiles->prev, t);
    uint32_t colour = 0;
    uint16_t index = 0, n = 0, m = 0;
    bool read = in.get32(colour);
    if (read && v2) {
      read = in.get16(index);
    } else if (read) {
      tile_parameters values{};
      read = in.parameters(values);
      if (read) {
        // Tiles with equal parameters come to share one set, so version 1 tiles end up in the same
        // form as version 2 ones.
        int got = assign_mosaic_attributes_index(doc, values);
        if (got < 0) {
          host_stop_alert(kAlertOutOfMemory);
          drop(t);
          break;
        }
        index = uint16_t(got);
      }
    }
    read = read && in.get16(n) && in.get16(m);
    // An outline needs 2 to 1000 points and an outset 1 to 1000; a count outside that marks the
    // chunk as damaged before anything is allocated for it.
    if (!read || n < 2 || n > 1000 || m < 1 || m > 1000) {
      damaged = true;
      drop(t);
      break;
    }
    t->color = colour;
    t->attributes_index = int16_t(index);
    bool short_chunk = false;
    t->outline = read_outline(in, n, short_chunk);
    if (t->outline) t->outset = read_outline(in, m, short_chunk);
    if (!t->outline || !t->outset) {
      drop(t);
      // Both failures return null; short_chunk tells a truncated chunk, reported once after the
      // loop, from a lack of memory, reported here.
      if (short_chunk) damaged = true;
      else host_stop_alert(kAlertOutOfMemory);
      break;
    }
  }
  // Damage raises the alert but leaves `ok` true, so the tiles before it are kept as a successful
  // read.
  if (damaged) host_stop_alert(kAlertNotMosaicChunk);
  if (!emptyqueue(tiles)) alloc_td(doc);
  return ok;
}

void resize_mosaic_tiles(canvas* doc, int old_height, int old_width, int new_height, int new_width) {
  if (old_width <= 0 || old_height <= 0) return;
  // 16.16 ratios: a width going from 200 to 300 gives 1.5, or 0x18000.
  int32_t sx = fixed_div(int32_t(new_width), int32_t(old_width));
  int32_t sy = fixed_div(int32_t(new_height), int32_t(old_height));
  queue* sets = attributes_list(doc);
  for (queue* q = sets->next; q != sets; q = q->next) {
    // Set sizes have a single factor, the horizontal one, while the outlines below are scaled on
    // both axes. Pressure, angle spread and the tolerances stay as they are.
    tile_parameters& v = static_cast<mosaic_attributes*>(q)->values;
    v.width = fixed_mul(v.width, sx);
    v.length = fixed_mul(v.length, sx);
    v.grout = fixed_mul(v.grout, sx);
  }
  queue* tiles = tile_list(doc);
  for (queue* q = tiles->next; q != tiles; q = q->next) {
    auto* t = static_cast<mosaic_tile*>(q);
    for (tile_boundary* b : {t->outline, t->outset}) {
      if (!b) continue;
      scale_tile_boundary(b, sx, sy);
      tile_boundary_bounds(b);
    }
  }
}
