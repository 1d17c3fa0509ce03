// A selection path: its flag word, its outline points and bezier control records, its children
// (holes of an outline, or the members of a path group), the records hanging off it, and its
// bounds. The selection engine makes, copies and queries them; the layer tree keeps them in queues.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/Bounds.h"
#include "raster/Queue.h"

constexpr uint32_t kFrisketLocked = 0x0001;
constexpr uint32_t kFrisketOutlined = 0x0002;  // selected
constexpr uint32_t kFrisketInverted = 0x0004;
constexpr uint32_t kFrisketBezier = 0x0008;    // the points are derived from the control records
constexpr uint32_t kFrisketExcluded = 0x0400;  // never contains a point
constexpr uint32_t kFrisketRepresentative = 0x1000;
constexpr uint32_t kFrisketRendered = 0x2000;  // drawn into the selection mask

// A bezier control record: a flag word, then the anchor, the first and the second control point,
// each two 16.16 values (x, then y).
constexpr std::size_t kBezierRecordBytes = 28;
constexpr std::size_t kBezierAnchorAt = 4;
constexpr std::size_t kBezierFirstControlAt = 12;
constexpr std::size_t kBezierSecondControlAt = 20;

struct frisket : queue {
  frisket() {
    next = prev = nullptr;
    initqueue(&members);
    initqueue(&extras);
  }
  frisket(frisket const&) = delete;
  frisket& operator=(frisket const&) = delete;
  // The stores and the extra records go with the record; children are freed by their owner
  // (freefrisket), since a queue cannot tell whether its elements are still linked elsewhere.
  ~frisket() {
    std::free(points);
    std::free(beziers);
    while (!emptyqueue(&extras)) {
      queue* e = extras.next;
      remqueue(e);
      std::free(e);
    }
  }
  uint32_t flags = 0;
  int16_t point_count = 0;    // n: the store holds n + 1 points, the last repeating the first
  int32_t* points = nullptr;  // x, y pairs in 16.16; malloc'd, none when absent
  queue members;              // holes of an outline, or a group's members
  queue extras;               // records hanging off the path, each a malloc'd block led by its links
  Bounds bounds;              // left, top, right, bottom (16.16) of the path and its children
  int16_t bezier_count = 0;
  uint8_t* beziers = nullptr;  // bezier_count records of kBezierRecordBytes; malloc'd
  bool group = false;          // owns no points, beziers or extra records
  int32_t feather_radius = 0;
};
