/*
 * Converts selection paths and their nested children to packed blocks and back. Packing walks the
 * same tree twice: one pass adds up the bytes, the handle is allocated to that sum, then
 * pack_frisket writes exactly as much, so the two must agree on each optional part. Unpacking goes
 * through BlockReader, which recurses from a path to its children and gives either a finished path
 * or a reason for failure. Reading a whole block gathers its paths in a private queue first and
 * joins them to the caller's at the end.
 */
#include "selection/paths/PackedFriskets.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "picture/model/Picture.h"
#include "picture/records/Frisket.h"
#include "platform/dialogs/DialogHost.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/FrisketSet.h"
#include "selection/hooks/SelectionShapeHooks.h"

namespace {

constexpr long kWord = 4;
// Seven words: point count, point offset and bits before the child offsets; grouplevel, opacity,
// feather radius and control-point count after them.
constexpr long kFixedHeader = 28;  // the words of a packed path besides children, name and data
constexpr long kShortestPath = 12;
// Paths nest no deeper than this in a block read from outside.
constexpr int kDeepestNesting = 256;

frisket* as_frisket(queue* q) { return static_cast<frisket*>(q); }

bool has_points(frisket const* f) { return f->npoints > 0 && f->points; }
bool has_control_points(frisket const* f) { return f->nbez > 0 && f->bez; }
bool has_packed_form(frisket const* f) { return f->group || has_points(f) || has_control_points(f); }
// Points are left out only when control points are there to rebuild them; with control_points_only
// a path that has points alone still stores them.
bool stores_points(frisket const* f, bool control_points_only) {
  return !f->group && has_points(f) && !(control_points_only && has_control_points(f));
}
int name_length(frisket const* f) { return std::min<int>(f->name[0], kFrisketNameMax); }
// One length byte plus the characters, rounded up to whole words: length 3 gives 4 bytes, length 4
// gives 8. An empty name takes none, matching the absent kPackedNamed bit.
long name_bytes(int length) { return length > 0 ? (length + 4) & ~3L : 0; }

uint32_t packed_flags(uint16_t flags) {
  uint32_t bits = 0;
  for (FrisketFlagRow const& row : kFrisketFlagRows)
    if (flags & row.bit) bits |= row.packed;
  return bits;
}
uint16_t flags_of_packed(uint32_t bits) {
  uint16_t flags = 0;
  for (FrisketFlagRow const& row : kFrisketFlagRows)
    if (row.packed && (bits & row.packed)) flags = uint16_t(flags | row.bit);
  return flags;
}

void put(uint8_t* at, uint32_t v) { std::memcpy(at, &v, kWord); }
uint32_t get(uint8_t const* at) {
  uint32_t v;
  std::memcpy(&v, at, kWord);
  return v;
}

// The name words hold their bytes so that they read in order once made big-endian.
void reverse_words_if_little(uint8_t* bytes, long n) {
  if constexpr (std::endian::native == std::endian::little)
    for (long i = 0; i + kWord <= n; i += kWord) std::reverse(bytes + i, bytes + i + kWord);
}

}  // namespace

// Has to match pack_frisket byte for byte, since handles are allocated from it. An unnamed path
// with npoints 4 and neither control points nor children takes 28 + 8 * 5 = 68 bytes, the fifth
// point being the closing one. A child adds its own size and 4 for its offset.
long calculate_packed_frisket_size(frisket* f, bool control_points_only) {
  if (!f || !has_packed_form(f)) return 0;
  long size = kFixedHeader + name_bytes(name_length(f));
  if (has_control_points(f)) size += long(kBezierRecordBytes) * f->nbez;
  if (stores_points(f, control_points_only)) size += 8L * (f->npoints + 1);
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    if (long const child = calculate_packed_frisket_size(as_frisket(q), control_points_only))
      size += kWord + child;
  return size;
}

// `offset` must be the distance of `dest` from the block's start, because the offsets written
// inside count from there and not from the path.
long pack_frisket(frisket* f, uint8_t* dest, long offset, bool control_points_only) {
  if (!f || !dest || !has_packed_form(f)) return 0;
  // Children are picked out before anything is written: their number fixes the header's length,
  // and one without a packed form must not be counted.
  std::vector<frisket*> children;
  for (queue* q = f->holes.next; q != &f->holes; q = q->next)
    if (has_packed_form(as_frisket(q))) children.push_back(as_frisket(q));
  long const c = long(children.size());
  int const length = name_length(f);
  long const n_name = name_bytes(length);
  long const m = has_control_points(f) ? f->nbez : 0;
  bool const points = stores_points(f, control_points_only);
  long const header = kFixedHeader + kWord * c + n_name + long(kBezierRecordBytes) * m;

  uint32_t bits = uint32_t(c) | packed_flags(f->flags);
  if (length > 0) bits |= kPackedNamed;
  if (f->open) bits |= kPackedOpen;
  if (f->group) bits |= kPackedGroup;
  put(dest, points ? uint32_t(f->npoints + 1) : 0);
  // Written even when no points are stored, as it marks where the header ends and the reader tells
  // the long form by it.
  put(dest + 4, uint32_t(offset + header));
  put(dest + 8, bits);
  uint8_t* at = dest + 12 + kWord * c;
  put(at, uint32_t(int32_t(f->grouplevel)));
  put(at + 4, f->opacity);
  put(at + 8, uint32_t(f->feather_radius));
  put(at + 12, uint32_t(m));
  at += 16;
  if (n_name) {
    std::memset(at, 0, std::size_t(n_name));
    at[0] = uint8_t(length);
    std::memcpy(at + 1, f->name + 1, std::size_t(length));
    reverse_words_if_little(at, n_name);
    at += n_name;
  }
  if (m) {
    std::memcpy(at, f->bez, std::size_t(kBezierRecordBytes * m));
    at += kBezierRecordBytes * m;
  }
  if (points) {
    std::memcpy(at, f->points, std::size_t(8 * (f->npoints + 1)));
    at += 8L * (f->npoints + 1);
  }
  long written = at - dest;
  // A child's offset is known only when those before it are written, so it is filled in here. Each
  // child lies beyond its parent, which the reader insists on.
  for (long i = 0; i < c; ++i) {
    put(dest + 12 + kWord * i, uint32_t(offset + written));
    written += pack_frisket(children[std::size_t(i)], dest + written, offset + written, control_points_only);
  }
  return written;
}

char** pack_frisket_queue(queue* q, uint16_t filter, bool control_points_only) {
  if (!q) return nullptr;
  std::vector<frisket*> counted;
  std::vector<long> sizes;
  for (queue* e = q->next; e != q; e = e->next) {
    frisket* f = as_frisket(e);
    if (filter && !(f->flags & filter)) continue;
    // Flattening has to come before sizing, because it can change the point count that the size is
    // made from.
    if ((f->flags & kFrisketControlPoints) && has_control_points(f)) {
      uint16_t const kept = f->flags;
      selection_bezier_to_frisket(f);
      frisket_bounds(f);
      if (!filter) f->flags = kept;
    }
    // A path without a packed form would get an offset and no bytes.
    long const size = calculate_packed_frisket_size(f, control_points_only);
    if (!size) continue;
    counted.push_back(f);
    sizes.push_back(size);
  }
  // Tag, count and one offset per path: two paths give 16, which is then the offset of the first.
  long const table = 8 + kWord * long(counted.size());
  long total = table;
  for (long s : sizes) total += s;
  char** block = FullNewHandle(total);
  if (!block) return nullptr;
  auto* base = reinterpret_cast<uint8_t*>(*block);
  put(base, kPackedFrisketTag);
  put(base + 4, uint32_t(counted.size()));
  long at = table;
  for (std::size_t i = 0; i < counted.size(); ++i) {
    put(base + 8 + kWord * long(i), uint32_t(at));
    at += pack_frisket(counted[i], base + at, at, control_points_only);
  }
  return block;
}

char** pack_a_frisket(frisket* f, bool control_points_only) {
  long const size = calculate_packed_frisket_size(f, control_points_only);
  if (!size) return nullptr;
  char** block = FullNewHandle(12 + size);
  if (!block) return nullptr;
  auto* base = reinterpret_cast<uint8_t*>(*block);
  put(base, kPackedFrisketTag);
  put(base + 4, 1);
  put(base + 8, 12);
  pack_frisket(f, base + 12, 12, control_points_only);
  return block;
}

namespace {

enum class Unpacked { kDone, kDamaged, kNoMemory };

// Reads packed paths out of one block, checking every count and offset against its size. Children
// lie behind their parent, and no more paths are read than the block could hold, so a damaged
// block can neither loop nor multiply its work.
class BlockReader {
 public:
  // A block of 120 bytes may yield 10 paths at most. The budget is shared by successive reads
  // through one reader, so offsets that name the same path over and over use it up.
  BlockReader(uint8_t const* block, long size) : block_(block), size_(size), budget_(size / kShortestPath) {}

  Unpacked read(long r, unsigned char const* default_name, bool make_live, int depth, frisket** out) {
    *out = nullptr;
    if (depth > kDeepestNesting || --budget_ < 0) return Unpacked::kDamaged;
    if (r < 8 || r % kWord || !fits(r, kShortestPath)) return Unpacked::kDamaged;
    uint32_t const stored = word(r), point_at = word(r + 4), bits = word(r + 8);
    long const c = bits & kPackedChildCount;
    if (!fits(r + 12, kWord * c)) return Unpacked::kDamaged;

    auto* f = new (std::nothrow) frisket;
    if (!f) return Unpacked::kNoMemory;
    Unpacked const result = fill(f, r, stored, point_at, bits, c, default_name, make_live, depth);
    // The half-filled path is released here in one place, so fill can return from any step without
    // cleaning up.
    if (result != Unpacked::kDone) {
      freefrisket(f);
      return result;
    }
    *out = f;
    return Unpacked::kDone;
  }

 private:
  // Subtracts instead of adding so that a large count cannot overflow: with size 48 and `at` 40, 8
  // bytes fit and 9 do not.
  bool fits(long at, long bytes) const { return at >= 0 && bytes >= 0 && at <= size_ && bytes <= size_ - at; }
  uint32_t word(long at) const { return get(block_ + at); }

  Unpacked fill(frisket* f, long r, uint32_t stored, uint32_t point_at, uint32_t bits, long c,
                unsigned char const* default_name, bool make_live, int depth) {
    f->flags = flags_of_packed(bits);
    f->group = (bits & kPackedGroup) ? 1 : 0;
    f->open = (bits & kPackedOpen) ? 1 : 0;
    if (stored) {
      // The point count is a 16-bit field.
      if (stored > 32768 || point_at % kWord || !fits(long(point_at), 8L * stored)) return Unpacked::kDamaged;
      f->points = static_cast<int32_t*>(std::malloc(8 * std::size_t(stored)));
      if (!f->points) return Unpacked::kNoMemory;
      std::memcpy(f->points, block_ + point_at, 8 * std::size_t(stored));
      // The stored count includes the closing point, so 32768 becomes 32767, the largest the field
      // holds.
      f->npoints = int16_t(stored - 1);
    } else {
      f->points = static_cast<int32_t*>(std::calloc(1, 8));
      if (!f->points) return Unpacked::kNoMemory;
    }

    long const fields = r + 12 + kWord * c;
    // The long form has at least its 28 fixed bytes and the child offsets before the points; the
    // short form's points come sooner. For a path at 12 without children, a point offset of 40 or
    // more means the long form.
    if (long(point_at) - r >= kFixedHeader + kWord * c) {
      if (!fits(fields, 16)) return Unpacked::kDamaged;
      f->grouplevel = int16_t(word(fields));
      f->opacity = uint16_t(word(fields + 4));
      f->feather_radius = int32_t(word(fields + 8));
      uint32_t const m = word(fields + 12);
      long at = fields + 16;
      if (bits & kPackedNamed) {
        if (!fits(at, kWord)) return Unpacked::kDamaged;
        uint8_t first[kWord];
        std::memcpy(first, block_ + at, kWord);
        reverse_words_if_little(first, kWord);
        int const length = first[0];
        if (length > kFrisketNameMax) return Unpacked::kDamaged;
        long const n = name_bytes(length);
        if (!fits(at, n)) return Unpacked::kDamaged;
        uint8_t name[kFrisketNameMax + 1] = {};
        std::memcpy(name, block_ + at, std::size_t(n));
        reverse_words_if_little(name, n);
        std::memcpy(f->name, name, std::size_t(length) + 1);
        at += n;
      }
      if (m > 0) {
        if (m > 32767 || !fits(at, long(kBezierRecordBytes) * long(m))) return Unpacked::kDamaged;
        f->bez = static_cast<uint8_t*>(std::malloc(kBezierRecordBytes * m));
        if (!f->bez) return Unpacked::kNoMemory;
        std::memcpy(f->bez, block_ + at, kBezierRecordBytes * m);
        f->nbez = int16_t(m);
        if (!stored) {
          std::free(f->points);
          f->points = nullptr;
          if (!selection_bezier_to_frisket(f)) return Unpacked::kNoMemory;
        }
      }
    } else if (default_name) {
      // A short-form path carries no name of its own. Children are read with no default name, so
      // only the top-level path gets it.
      int const length = std::min<int>(default_name[0], kFrisketNameMax);
      std::memcpy(f->name + 1, default_name + 1, std::size_t(length));
      f->name[0] = uint8_t(length);
    }

    for (long i = 0; i < c; ++i) {
      long const child_at = long(word(r + 12 + kWord * i));
      // Requiring each child to lie beyond its parent means that offsets only grow on the way
      // down, so a path cannot contain itself.
      if (child_at <= r) return Unpacked::kDamaged;
      frisket* child = nullptr;
      Unpacked const result = read(child_at, nullptr, make_live, depth + 1, &child);
      if (result != Unpacked::kDone) return result;
      insqueue(f->holes.prev, child);
    }
    // Comes after flattening, which may change the flags, so that the control-points flag is off
    // in the end.
    if (make_live) {
      f->flags = uint16_t((f->flags | kFrisketSelected | kFrisketRendered) &
                          ~(kFrisketRepresentative | kFrisketControlPoints));
    }
    frisket_bounds(f);
    return Unpacked::kDone;
  }

  uint8_t const* block_;
  long size_;
  long budget_;
};

void beep() {
  if (platform::DialogHost* host = platform::DialogHost::current()) host->beep();
}

}  // namespace

// Fails without a beep, unlike the two handle readers below.
frisket* unpack_frisket(uint8_t const* block, long size, long offset, unsigned char const* default_name,
                        bool make_live) {
  if (!block || size < 8) return nullptr;
  frisket* f = nullptr;
  BlockReader(block, size).read(offset, default_name, make_live, 0, &f);
  return f;
}

int unpack_frisket_queue(queue* dest, char** block, bool make_live, unsigned char const* default_name) {
  long const size = GetHandleSize(block);
  if (!dest || !block || !*block || size < 8) {
    beep();
    return 0;
  }
  auto const* base = reinterpret_cast<uint8_t const*>(*block);
  uint32_t const count = get(base + 4);
  // The count is checked against the offsets that could follow it: 20 bytes leave room for 3. The
  // loop below may then read each offset without a further check.
  if (get(base) != kPackedFrisketTag || count > uint32_t((size - 8) / kWord)) {
    beep();
    return 0;
  }
  queue appended;
  initqueue(&appended);
  BlockReader reader(base, size);
  for (uint32_t i = 0; i < count; ++i) {
    frisket* f = nullptr;
    Unpacked const result = reader.read(long(get(base + 8 + kWord * i)), default_name, make_live, 0, &f);
    if (result != Unpacked::kDone) {
      if (result == Unpacked::kDamaged) beep();
      free_frisket_queue(&appended);
      return 0;
    }
    insqueue(appended.prev, f);
  }
  // Nothing can fail from here on, so `dest` receives the paths in block order or none of them.
  while (!emptyqueue(&appended)) {
    queue* e = appended.next;
    remqueue(e);
    insqueue(dest->prev, e);
  }
  return 1;
}

frisket* unpack_a_frisket(char** block) {
  long const size = GetHandleSize(block);
  auto const* base = block && *block ? reinterpret_cast<uint8_t const*>(*block) : nullptr;
  if (!base || size < 12 || get(base) != kPackedFrisketTag || get(base + 4) != 1) {
    beep();
    return nullptr;
  }
  frisket* f = nullptr;
  // A null result with no beep means that memory ran out.
  if (BlockReader(base, size).read(long(get(base + 8)), nullptr, false, 0, &f) == Unpacked::kDamaged) beep();
  return f;
}

void install_frisket_from_file(picture* p, char** block) {
  if (!p) return;
  // Set before the block is looked at, so the mask counts as the selection even when no paths can
  // be read from it.
  p->mask_selection = 1;
  p->selection_bounds = Rect{0, 0, p->height, p->width};
  p->selection_rendered = 0;
  if (GetHandleSize(block) < 4 || get(reinterpret_cast<uint8_t const*>(*block)) != kPackedFrisketTag) return;
  unpack_frisket_queue(&p->friskets, block, true, nullptr);
  if (p == canvas::main_buffer) inval_frisket_commands();
}
