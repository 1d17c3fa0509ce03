/*
 * Stores a shape as a depth-first run of bytes and rebuilds it: each shape's description, points
 * and name come before its sub-shapes, which repeat the same form. The description carries the
 * point and sub-shape counts, so the reader must take it in before it can size anything else.
 * Writing swaps a copy of the points, while reading swaps them in place.
 */
#include "documents/riff/RiffShapes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "documents/byteorder/ByteSwap.h"
#include "documents/riff/RiffOpen.h"
#include "kvcore/files/KVStream.h"
#include "picture/model/Shape.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapeExternal.h"

namespace {

constexpr short kDescriptionRoom = 512;
constexpr long kPointBytes = long(sizeof(control_point));
// The fewest bytes a sub-shape takes: its description, one point record and the name length.
constexpr long kLeastShapeBytes = kShapeHeaderLength + kPointBytes + 2;

// The UTF-8 name as a length-prefixed string of at most 255 bytes, not cutting a character.
std::vector<char> NameField(shape const* s) {
  std::string const name = s->name.ToUTF8();
  // If the byte at the cut is a continuation byte, the loop backs up to the character's first
  // byte. A 256-byte name ending in a two-byte character keeps 254 bytes.
  std::size_t n = std::min<std::size_t>(name.size(), 255);
  while (n < name.size() && n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  if (n == 0) return {};
  // Length byte plus text, rounded up to even: 3 bytes of text take 4, and 4 take 6.
  std::vector<char> field((n + 2) & ~std::size_t(1), 0);
  field[0] = char(n);
  std::memcpy(field.data() + 1, name.data(), n);
  return field;
}

// `count` bytes into `to`, when they lie before byte `end` and can be read.
bool ReadBefore(TKViostream* in, void* to, long count, long end) {
  long const here = in->tell();
  // Subtracting instead of adding count to the position avoids overflow, and also refuses a
  // position already past end.
  if (here < 0 || count < 0 || count > end - here) return false;
  in->read(static_cast<char*>(to), count);
  return !in->fail() && in->gcount() == count;
}

short ReadShape(TKViostream* in, shape* s, long end, int nesting) {
  std::uint8_t description[kDescriptionRoom];
  if (!ReadBefore(in, description, 2, end)) return kAlertShapeInvalid;
  // The length includes its own two bytes, so less than 2 is impossible.
  long const length = long(description[0]) << 8 | description[1];
  if (length < 2 || length > kDescriptionRoom) return kAlertShapeInvalid;
  if (!ReadBefore(in, description + 2, length - 2, end)) return kAlertShapeInvalid;
  short used = 0;
  long children = 0;
  if (!input_shape(s, description, length, used, &children)) return kAlertShapeInvalid;
  long const records = long(s->point_count) + 1;
  // Dividing the bytes left keeps a large count from being multiplied before it is checked.
  if (records > (end - in->tell()) / kPointBytes) return kAlertShapeInvalid;
  if (allocate_shape_points(s, s->point_count) != 0) return kAlertItemNotMade;
  if (!ReadBefore(in, s->points.data(), records * kPointBytes, end)) return kAlertShapeInvalid;
  ASI_ByteSwapLONGS(s->points.data(), records * kPointBytes);
  std::uint8_t be[2];
  if (!ReadBefore(in, be, 2, end)) return kAlertShapeInvalid;
  // Counts the length byte and text but not the padding: a 4-byte name stores 5 here and occupies
  // 6 bytes, hence the rounding in the read below.
  long const field = long(be[0]) << 8 | be[1];
  if (field > 256) return kAlertShapeInvalid;
  if (field > 0) {
    unsigned char name[256] = {};
    if (!ReadBefore(in, name, (field + 1) & ~1L, end)) return kAlertShapeInvalid;
    // The shorter of the two lengths wins, so a prefix larger than its field cannot pull in bytes
    // beyond it.
    std::size_t const n = std::min<std::size_t>(name[0], std::size_t(field - 1));
    std::string const text(reinterpret_cast<char const*>(name + 1), n);
    s->name.FromCPtr(text.c_str());
  }
  if (children == 0) return 0;
  // Nesting starts at 0 for the outermost shape, so one at level 16 may exist but have no
  // sub-shapes.
  if (nesting >= kMaxShapeNesting || children > (end - in->tell()) / kLeastShapeBytes)
    return kAlertShapeInvalid;
  for (long i = 0; i < children; ++i) {
    shape* child = allocate_shape();
    if (!child) return kAlertItemNotMade;
    // The child is linked only after it has been read whole, so a failure disposes of it alone;
    // siblings already linked stay with s.
    if (short const failed = ReadShape(in, child, end, nesting + 1)) {
      dispose_cruiser(child);
      return failed;
    }
    insqueue(s->subshapes.prev, child);
  }
  return 0;
}

}  // namespace

bool filepack_shape(shape* s, TKViostream* out) {
  if (!s || !out) return false;
  std::uint8_t description[kDescriptionRoom];
  short const length = externalize_shape(description, s, kDescriptionRoom);
  if (length < kShapeHeaderLength) return false;
  // A shape whose point records are not all there has no outline to keep: it is stored as a
  // shape without points rather than failing the whole save.
  std::size_t records = std::size_t(std::max<short>(s->point_count, 0)) + 1;
  if (s->points.size() < records) {
    records = 1;
    description[kShapePointCountOffset] = description[kShapePointCountOffset + 1] = 0;
  }
  out->write(reinterpret_cast<char const*>(description), length);
  // Zero-filled, so a shape holding no points still writes the one record the reader expects.
  std::vector<std::uint8_t> points(records * sizeof(control_point), 0);
  if (!s->points.empty())
    std::memcpy(points.data(), s->points.data(),
                std::min(points.size(), s->points.size() * sizeof(control_point)));
  ASI_ByteSwapLONGS(points.data(), long(points.size()));
  out->write(reinterpret_cast<char const*>(points.data()), long(points.size()));
  std::vector<char> const name = NameField(s);
  // The cast to unsigned keeps lengths above 127 from turning negative where char is signed.
  std::uint16_t const field = name.empty() ? 0 : std::uint16_t(std::uint8_t(name[0]) + 1);
  char const be[2] = {char(field >> 8), char(field)};
  out->write(be, 2);
  if (!name.empty()) out->write(name.data(), long(name.size()));
  // The list is circular, so the walk ends on returning to its head. When a sub-shape fails, the
  // bytes before it have already been written.
  for (queue* q = s->subshapes.next; q && q != &s->subshapes; q = q->next)
    if (!filepack_shape(static_cast<shape*>(q), out)) return false;
  return true;
}

short fileunpack_shape(TKViostream* in, shape* s, long end) {
  if (!in || !s) return kAlertShapeInvalid;
  // Clears an end-of-file or failure state left by earlier reads, which would otherwise make the
  // first read fail.
  in->clear();
  return ReadShape(in, s, end, 0);
}
