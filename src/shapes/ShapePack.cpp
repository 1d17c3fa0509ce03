/*
 * Turns a linked run of shapes into bytes and back, both ways by recursion over the sub-shape
 * lists. PackList writes the count, then for each shape its header, point records, note and child
 * list; ListReader takes the same fields in the same order through one cursor, so a change to
 * either side needs its match in the other. pack_shapes sizes the buffer first and leaves it empty
 * on failure. unpack_shapes links each shape as soon as it is complete, so a fault later in the
 * bytes keeps the earlier ones.
 */
#include "shapes/ShapePack.h"

#include <cstring>

#include "base/BigEndian.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Shape.h"
#include "raster/RIP.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeExternal.h"

namespace {

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

constexpr long kPointBytes = long(sizeof(control_point));
// Records travel as whole 32-bit words, so the size of control_point must stay a multiple of 4; a
// remainder would be neither written nor read.
constexpr int kPointWords = int(sizeof(control_point) / 4);
// The note a cruiser carries: a length byte and up to 255 characters.
constexpr long kNoteBytes = 256;
// The fewest bytes a shape of a list takes: header, one point record and the note length.
constexpr long kLeastShapeBytes = kShapeHeaderLength + kPointBytes + 2;

// The stored length includes the length byte: a 4-character note gives 5, an absent or empty one
// 0.
long NoteField(shape const* s) { return s->note && s->note[0] ? long(s->note[0]) + 1 : 0; }
long Padded(long n) { return (n + 1) & ~1L; }

// Sizes the reservation in pack_shapes and nothing else: if it falls short the vector grows. A
// shape with 3 points, no note and no children counts 2 + 150 + 3 * kPointBytes, and 2 more for
// its empty child list.
long ListEstimate(shape const* first, long count) {
  long total = 2;
  queue const* q = first;
  for (long i = 0; i < count && q; ++i, q = q->next) {
    auto const* s = static_cast<shape const*>(q);
    total += 150 + kPointBytes * s->point_count + Padded(NoteField(s));
    // The child list is a ring through its head, so in an empty one `next` is the head itself,
    // which must not be taken for a shape.
    shape const* child = s->has_subshapes() ? static_cast<shape const*>(s->subshapes.next) : nullptr;
    long children = 0;
    for (queue const* c = s->subshapes.next; c != &s->subshapes; c = c->next) ++children;
    total += ListEstimate(child, children);
  }
  return total;
}

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  std::uint8_t b[2];
  storeBE16(b, v);
  out.insert(out.end(), b, b + 2);
}

// A false return can come from any depth and leaves partial bytes in `out`; pack_shapes discards
// them.
bool PackList(shape const* first, long count, std::vector<std::uint8_t>& out) {
  Put16(out, std::uint16_t(count));
  queue const* q = first;
  for (long i = 0; i < count && q; ++i, q = q->next) {
    auto const* s = static_cast<shape const*>(q);
    std::uint8_t header[kShapeHeaderLength];
    if (externalize_shape(header, s, kShapeHeaderLength) != kShapeHeaderLength) return false;
    // Records that are not all there are stored as a shape without points.
    long records = long(s->point_count) + 1;
    if (s->point_count < 0 || long(s->points.size()) < records) {
      records = 1;
      // Patches the header copy, not the shape: the reader expects count + 1 records, so a count
      // of 0 matches the single record written below.
      storeBE16(header + kShapePointCountOffset, 0);
    }
    out.insert(out.end(), header, header + kShapeHeaderLength);
    for (long r = 0; r < records; ++r) {
      std::uint32_t words[kPointWords];
      if (r < long(s->points.size())) std::memcpy(words, &s->points[std::size_t(r)], sizeof words);
      else std::memset(words, 0, sizeof words);
      for (std::uint32_t w : words) {
        std::uint8_t b[4];
        storeBE32(b, w);
        out.insert(out.end(), b, b + 4);
      }
    }
    long const note = NoteField(s);
    Put16(out, std::uint16_t(note));
    if (note > 0) {
      out.insert(out.end(), s->note, s->note + note);
      // The pad byte is not part of the stored length: a length of 5 is followed by 6 bytes.
      if (note & 1) out.push_back(0);
    }
    long children = 0;
    for (queue const* c = s->subshapes.next; c != &s->subshapes; c = c->next) ++children;
    shape const* child = children ? static_cast<shape const*>(s->subshapes.next) : nullptr;
    if (!PackList(child, children, out)) return false;
  }
  return true;
}

// Reads lists from a byte range; the first fault stops it.
class ListReader {
 public:
  // Keeps a pointer into `bytes`, which must outlive the reader unchanged.
  explicit ListReader(std::vector<std::uint8_t> const& bytes) : b_(bytes.data()), left_(long(bytes.size())) {}

  bool read_list(queue* to, void (*each)(shape*), int nesting) {
    if (left_ < 2) return false;
    long const count = loadBE16(take(2));
    // An empty list passes at any depth, because even the deepest permitted shape is followed by
    // the count of its own empty child list.
    if (count > 0 && nesting > kMaxPackedNesting) return false;
    // A count the bytes cannot hold is refused before anything is made.
    if (count > left_ / kLeastShapeBytes) return false;
    for (long i = 0; i < count; ++i) {
      if (left_ < kShapeHeaderLength) return false;
      shape* s = allocate_shape();
      if (!s) return false;
      if (!read_shape(s, nesting)) {
        // The shape is not linked into `to` yet, so it has to be disposed of here.
        dispose_cruiser(s);
        return false;
      }
      insqueue(to->prev, s);
      if (each) each(s);
    }
    return true;
  }

 private:
  // Does no bounds check: the caller must have compared `n` with left_ first.
  std::uint8_t const* take(long n) {
    std::uint8_t const* at = b_;
    b_ += n;
    left_ -= n;
    return at;
  }

  bool read_shape(shape* s, int nesting) {
    short length = 0;
    long children = 0;
    if (!input_shape(s, b_, left_, length, &children)) return false;
    take(length);
    long const records = long(s->point_count) + 1;
    // Tested before the allocation, so a damaged count cannot ask for more records than the
    // remaining bytes could fill.
    if (records > left_ / kPointBytes) return false;
    if (allocate_shape_points(s, s->point_count) != 0) return false;
    for (control_point& p : s->points) {
      std::uint32_t words[kPointWords];
      for (std::uint32_t& w : words) w = loadBE32(take(4));
      std::memcpy(&p, words, sizeof words);
    }
    if (left_ < 2) return false;
    long const note = loadBE16(take(2));
    if (note > 0) {
      // The note is a length byte and its characters: a length that disagrees is damage.
      if (note > kNoteBytes || Padded(note) > left_ || long(b_[0]) + 1 != note) return false;
      unsigned char text[kNoteBytes] = {};
      std::memcpy(text, take(Padded(note)), std::size_t(note));
      s->AddNote(text);
      if (!s->note) return false;
    }
    queue subshapes;
    initqueue(&subshapes);
    bool const ok = read_list(&subshapes, nullptr, nesting + 1);
    // Whatever was read is the shape's, so that disposing it on failure frees it too.
    while (!emptyqueue(&subshapes)) {
      queue* q = subshapes.next;
      // Taking from the front and adding at the back keeps the children in their order.
      remqueue(q);
      insqueue(s->subshapes.prev, q);
    }
    if (!ok) return false;
    long got = 0;
    for (queue const* q = s->subshapes.next; q != &s->subshapes; q = q->next) ++got;
    // The header carries a child count as well; a disagreement with the list that was read fails
    // the shape.
    return got == children;
  }

  std::uint8_t const* b_;
  long left_;
};

}  // namespace

long s_pack_estimate(shape const* first, long count) { return ListEstimate(first, count); }

bool pack_shapes(shape const* first, long count, std::vector<std::uint8_t>& out) {
  out.clear();
  // The list count is stored in 16 bits, so 65535 shapes is the most one list can state.
  if (count < 0 || count > 65535) return false;
  long const estimate = s_pack_estimate(first, count);
  RIP_memory_prep(static_cast<unsigned long long>(estimate));
  try {
    out.reserve(std::size_t(estimate));
    if (PackList(first, count, out)) return true;
  } catch (std::bad_alloc const&) {
  }
  out.clear();
  // clear() alone would keep the reserved memory, which matters when the failure was a lack of it.
  out.shrink_to_fit();
  return false;
}

bool unpack_shapes(std::vector<std::uint8_t> const& bytes, queue* to, void (*each)(shape* s)) {
  if (!to) return false;
  if (ListReader(bytes).read_list(to, each, 0)) return true;
  host_stop_alert(kAlertShapeListDamaged);
  return false;
}
