// A selection path: its flag word, its outline points and bezier control records, its children
// (holes of an outline, or the members of a path group), the records hanging off it, and its
// bounds. The selection engine makes, copies and queries them; the layer tree keeps them in queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/Bounds.h"
#include "raster/Queue.h"

#define FRISKET_FLAG(name, bit, packed) constexpr uint16_t name = bit;
#include "picture/records/FrisketFlags.def"
#undef FRISKET_FLAG

// A flag bit and the bit the packed form stores it as.
struct FrisketFlagRow {
  uint16_t bit;
  uint32_t packed;
};
inline constexpr FrisketFlagRow kFrisketFlagRows[] = {
#define FRISKET_FLAG(name, bit, packed) {bit, packed},
#include "picture/records/FrisketFlags.def"
#undef FRISKET_FLAG
};

// The longest name a path holds; its field keeps a length byte before the characters.
constexpr int kFrisketNameMax = 63;

// A bezier control record: a flag word, then the anchor, the first and the second control point,
// each two 16.16 values (x, then y).
constexpr std::size_t kBezierRecordBytes = 28;
constexpr std::size_t kBezierAnchorAt = 4;
constexpr std::size_t kBezierFirstControlAt = 12;
constexpr std::size_t kBezierSecondControlAt = 20;

struct frisket : queue {
  frisket() {
    next = prev = nullptr;
    initqueue(&holes);
    initqueue(&attachments);
  }
  frisket(frisket const&) = delete;
  frisket& operator=(frisket const&) = delete;
  // The stores and the attached records go with the record; children are freed by their owner
  // (freefrisket), since a queue cannot tell whether its elements are still linked elsewhere.
  ~frisket() {
    std::free(points);
    std::free(bez);
    while (!emptyqueue(&attachments)) {
      queue* e = attachments.next;
      remqueue(e);
      std::free(e);
    }
  }
  uint16_t flags = 0;
  int16_t npoints = 0;        // n: the store holds n + 1 points, the last repeating the first
  int32_t* points = nullptr;  // x, y pairs in 16.16; malloc'd, none when absent
  queue holes;                // holes of an outline, or a group's members
  queue attachments;          // records attached to the path, each a malloc'd block led by its links
  Bounds bounds;              // left, top, right, bottom (16.16) of the path and its children
  int16_t grouplevel = 0;     // depth as the last list walk found it; 1 at the top level
  int16_t nbez = 0;
  uint8_t* bez = nullptr;                        // nbez control records of kBezierRecordBytes; malloc'd
  int32_t feather_radius = 0;                    // 16.16 pixels; 0 a hard edge
  uint16_t opacity = 0xFFFF;                     // carried by the stored forms; 0xFFFF when not set
  uint8_t group = 0;                             // owns no points, control points or attachments
  uint8_t open = 0;                              // a group whose members the path list shows
  unsigned char name[kFrisketNameMax + 1] = {};  // length byte, then the characters
};
