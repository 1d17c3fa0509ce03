/*
 * Converts a document's two guide lists to and from packed 12-byte records. Packing walks the
 * vertical list, then the horizontal one, while unpacking empties both and inserts a new guide for
 * each record by position. Both directions share the same field offsets, and each list is a ring
 * whose head is not itself a guide.
 */
#include "documents/riff/RiffGuides.h"

#include <cstring>
#include <new>

#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"

namespace {

// Bytes 1 and 11 belong to no field and are packed as zero.
constexpr std::size_t kDirection = 0, kPosition = 2, kColour = 6, kLocked = 10;

void PackList(queue const& list, bool vertical, std::vector<std::uint8_t>& out) {
  for (queue const* q = list.next; q && q != &list; q = q->next) {
    auto const* g = static_cast<one_guide_rec const*>(q);
    std::uint8_t record[kGuideRecordBytes] = {};
    record[kDirection] = vertical ? 1 : 0;
    // Host order: the resource table turns the two words into file order.
    std::memcpy(record + kPosition, &g->position, 4);
    std::memcpy(record + kColour, &g->color, 4);
    record[kLocked] = g->locked;
    out.insert(out.end(), record, record + kGuideRecordBytes);
  }
}

void FreeList(queue& list) {
  while (list.next != &list) {
    queue* q = list.next;
    // Unlinked before the delete, because unlinking needs the node's own links.
    remqueue(q);
    delete static_cast<one_guide_rec*>(q);
  }
}

}  // namespace

std::vector<std::uint8_t> pack_guides(canvas const* doc) {
  std::vector<std::uint8_t> out;
  if (!doc || !doc->guides) return out;
  PackList(doc->guides->vertical, true, out);
  PackList(doc->guides->horizontal, false, out);
  return out;
}

void unpack_guides(canvas* doc, std::uint8_t const* data, std::size_t size) {
  if (!doc) return;
  if (doc->guides) {
    FreeList(doc->guides->vertical);
    FreeList(doc->guides->horizontal);
  }
  // A 30-byte payload gives 2 records and its last 6 bytes are ignored; null data or under 12
  // bytes leaves the lists just emptied.
  std::size_t const count = data ? size / kGuideRecordBytes : 0;
  if (count == 0) return;
  if (!doc->guides) doc->guides = new (std::nothrow) guide_record;
  if (!doc->guides) return;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t const* record = data + i * kGuideRecordBytes;
    auto* g = new (std::nothrow) one_guide_rec;
    if (!g) break;
    std::memcpy(&g->position, record + kPosition, 4);
    std::memcpy(&g->color, record + kColour, 4);
    g->color &= 0x00FFFFFFu;
    g->locked = record[kLocked] ? 1 : 0;
    queue& list = record[kDirection] ? doc->guides->vertical : doc->guides->horizontal;
    // After the last guide not beyond this one: ascending, equal positions in file order.
    queue* after = list.prev;
    while (after != &list && static_cast<one_guide_rec*>(after)->position > g->position) after = after->prev;
    // With 10, 20, 20 listed, a new 15 goes after the 10 and a new 20 goes last.
    insqueue(after, g);
  }
  doc->guides->shown = 1;
}
