// Which pixels the last quadrilaterals of a digital-oil stroke painted, so that overlapping
// quadrilaterals do not paint a pixel twice: each CRenderedQuad keeps one row record per row of
// its rectangle and the front edge it ended on; CQuadArray keeps the sixteen newest.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "brushengine/core/ColorMixPoints.h"

struct Scanline {
  int32_t y = 0, first = 0, last = 0;
};

class CRenderedQuad {
 public:
  CRenderedQuad() = default;
  CRenderedQuad(const CRenderedQuad&) = default;
  CRenderedQuad& operator=(const CRenderedQuad&) = default;

  // Extents and count 0, start and end zero, rows emptied; the direction is kept.
  void Reset();
  void SetExtents(long left, long right, long bottom, long top);
  // Row i (0 < i < row count); row 0 is never recorded.
  void SetLineInfo(unsigned long i, long y, long first, long last);
  bool IsRendered(long x, long y) const;
  void SetPoints(const CColorMixTabletPoint& s, const CColorMixTabletPoint& e,
                 const CColorMixTabletPoint& d) {
    start = s, end = e, direction = d;
  }
  const CColorMixTabletPoint& Direction() const { return direction; }
  long Left() const { return left; }
  long Right() const { return right; }
  long Bottom() const { return bottom; }
  long Top() const { return top; }
  // Where the segment s-e crosses this quadrilateral's front edge: true with the crossing.
  bool SelfIntersect(const CColorMixTabletPoint& s, const CColorMixTabletPoint& e,
                     CColorMixTabletPoint& crossing) const;
  // The crossing as (x, y, 0, 0, 0), or (-1e7, -1e7, 0, 0, 0) when none (parallel included).
  CColorMixTabletPoint DabSelfIntersect(const CColorMixTabletPoint& s, const CColorMixTabletPoint& e) const;

 private:
  std::vector<Scanline> rows;
  int32_t left = 0, right = 0, bottom = 0, top = 0, row_count = 0;
  CColorMixTabletPoint start, end, direction;
};

class CQuadArray {
 public:
  static constexpr int kSlots = 16;
  // A copy of q goes first; the oldest leaves when all slots are full.
  void Push(const CRenderedQuad& q);
  void Reset();
  // Keeps the four newest; from the fifth on, the first that runs against the newest one's
  // direction (|d + d0| < 1.42) goes with all older ones.
  void FilterQuads();
  const CRenderedQuad* At(int i) const { return slots[size_t(i)].get(); }
  int Count() const;

 private:
  std::array<std::unique_ptr<CRenderedQuad>, kSlots> slots;
};
