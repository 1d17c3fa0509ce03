/*
 * Packs one shape into a fixed 108-byte record and unpacks it again, both through the same table
 * of byte offsets. Writing clears the record, then stores each field at its offset, cutting the
 * name to whole characters. Reading checks the length, the kind and both counts before it touches
 * the shape, so a refused record changes nothing. Sub-shapes appear as a count alone: the reader
 * empties the shape's queue and hands the count back for the caller to act on.
 */
#include "shapes/ShapeExternal.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/BigEndian.h"
#include "picture/model/Shape.h"

namespace {

using platform::loadBE16;
using platform::loadBE32;
using platform::storeBE16;
using platform::storeBE32;

// Offsets of the header's fields.
enum : int {
  // Byte positions shared by the writer and the reader, so a change here moves a field for both.
  // Byte 12 and bytes 59 to 63 belong to no field and stay zero. The name takes one length byte at
  // 26 and up to 32 bytes after it, ending at 58.
  kLength = 0,
  kRecordKind = 2,
  kChildren = 4,
  kCruiserKind = 8,
  kLevel = 10,
  kSelected = 13,
  kBounds = 14,
  kFlags = 22,
  kName = 26,
  kShapeType = 64,
  kCapJoin = 66,
  kReservedAttr = 67,
  kFillColour = 68,
  kStrokeColour = 72,
  kStrokeWidth = 76,
  kMiterLimit = 80,
  kFlatness = 84,
  kPointCount = kShapePointCountOffset,
  kFixedBounds = 88,
  kFillOpacity = 104,
  kStrokeOpacity = 106,
};

// At most `room` bytes of `text`, not cutting a character in two.
std::size_t CutAtCharacter(std::string const& text, std::size_t room) {
  if (text.size() <= room) return text.size();
  // text[n] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the cut
  // would fall inside a character, so it moves back. With 31 ASCII bytes and then a two-byte
  // character, n goes from 32 to 31 and that character is dropped whole.
  std::size_t n = room;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// Counts direct sub-shapes only; those nested deeper belong to their own parent's header. The
// queue is a ring through its head, so reaching the head again ends the walk.
long CountChildren(shape const* s) {
  long n = 0;
  for (queue const* q = s->subshapes.next; q && q != &s->subshapes; q = q->next) ++n;
  return n;
}

}  // namespace

short externalize_shape(std::uint8_t* buffer, shape const* s, short room) {
  if (!buffer || !s || room < kShapeHeaderLength) return 0;
  std::uint8_t* const b = buffer;
  // Clearing first gives the gaps between fields and the unused end of the name a fixed value
  // instead of whatever the buffer held.
  std::memset(b, 0, kShapeHeaderLength);
  storeBE16(b + kLength, std::uint16_t(kShapeHeaderLength));
  storeBE16(b + kRecordKind, kShapeRecordKind);
  storeBE32(b + kChildren, std::uint32_t(CountChildren(s)));
  storeBE16(b + kCruiserKind, s->kind);
  storeBE16(b + kLevel, std::uint16_t(s->depth));
  b[kSelected] = s->selected ? 1 : 0;
  short const bounds[4] = {s->bounds.top, s->bounds.left, s->bounds.bottom, s->bounds.right};
  for (int i = 0; i < 4; ++i) storeBE16(b + kBounds + 2 * i, std::uint16_t(bounds[i]));
  storeBE32(b + kFlags, s->flags);
  std::string const name = s->name.ToUTF8();
  std::size_t const n = CutAtCharacter(name, kShapeHeaderNameBytes);
  b[kName] = std::uint8_t(n);
  std::memcpy(b + kName + 1, name.data(), n);
  storeBE16(b + kShapeType, s->shape_type);
  b[kCapJoin] = s->cap_join;
  b[kReservedAttr] = s->reserved_attr;
  storeBE32(b + kFillColour, s->fill_color);
  storeBE32(b + kStrokeColour, s->stroke_color);
  storeBE32(b + kStrokeWidth, std::uint32_t(s->stroke_width));
  storeBE32(b + kMiterLimit, std::uint32_t(s->miter_limit));
  storeBE16(b + kFlatness, s->flatness);
  storeBE16(b + kPointCount, std::uint16_t(s->point_count));
  for (int i = 0; i < 4; ++i) storeBE32(b + kFixedBounds + 4 * i, std::uint32_t(s->fixed_bounds[i]));
  storeBE16(b + kFillOpacity, s->fill_opacity);
  storeBE16(b + kStrokeOpacity, s->stroke_opacity);
  return kShapeHeaderLength;
}

bool input_shape(shape* s, std::uint8_t const* buffer, long available, short& length, long* children) {
  if (!s || !buffer || available < kShapeHeaderLength) return false;
  std::uint8_t const* const b = buffer;
  if (loadBE16(b + kLength) != std::uint16_t(kShapeHeaderLength) ||
      loadBE16(b + kRecordKind) != kShapeRecordKind)
    return false;
  // Both counts are read as signed and tested before the first write to the shape; a stored point
  // count of 0xFFFF reads as -1 and is refused.
  auto const count = std::int32_t(loadBE32(b + kChildren));
  auto const points = std::int16_t(loadBE16(b + kPointCount));
  if (count < 0 || points < 0) return false;
  length = kShapeHeaderLength;
  if (children) *children = count;
  // Each sub-shape is unlinked before it is disposed, so the queue never leads to a disposed shape
  // and the loop ends when it is empty.
  while (!emptyqueue(&s->subshapes)) {
    auto* child = static_cast<shape*>(s->subshapes.next);
    remqueue(child);
    dispose_cruiser(child);
  }
  s->depth = std::int16_t(loadBE16(b + kLevel));
  s->selected = b[kSelected] != 0;
  s->bounds = Rect{std::int16_t(loadBE16(b + kBounds)), std::int16_t(loadBE16(b + kBounds + 2)),
                   std::int16_t(loadBE16(b + kBounds + 4)), std::int16_t(loadBE16(b + kBounds + 6))};
  s->origin_h = s->bounds.left;
  s->origin_v = s->bounds.top;
  s->flags = loadBE32(b + kFlags);
  // The length byte can say up to 255, so it is limited to the 32 bytes the field has; more would
  // run into the attributes that follow. The stored name has no terminator, which the std::string
  // supplies for FromCPtr.
  std::size_t const n = std::min<std::size_t>(b[kName], kShapeHeaderNameBytes);
  std::string const name(reinterpret_cast<char const*>(b + kName + 1), n);
  s->name.FromCPtr(name.c_str());
  s->shape_type = loadBE16(b + kShapeType);
  s->cap_join = b[kCapJoin];
  s->reserved_attr = b[kReservedAttr];
  s->fill_color = loadBE32(b + kFillColour);
  s->stroke_color = loadBE32(b + kStrokeColour);
  s->stroke_width = std::int32_t(loadBE32(b + kStrokeWidth));
  s->miter_limit = std::int32_t(loadBE32(b + kMiterLimit));
  s->flatness = loadBE16(b + kFlatness);
  // Only the count changes here, so it may disagree with s->points until the caller has loaded the
  // records.
  s->point_count = points;
  for (int i = 0; i < 4; ++i) s->fixed_bounds[i] = std::int32_t(loadBE32(b + kFixedBounds + 4 * i));
  s->fill_opacity = loadBE16(b + kFillOpacity);
  s->stroke_opacity = loadBE16(b + kStrokeOpacity);
  // Fill and stroke are switched on as on every shape made: the flag word says which are shown.
  s->fill_on = s->stroke_on = 1;
  return true;
}
