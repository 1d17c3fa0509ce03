/*
 * Stores a painted quadrilateral as scanline spans, and tells whether a pixel lies in them or a
 * segment crosses the front edge. SetExtents sizes the rows and zeroes the edge points, so
 * SetLineInfo and SetPoints must come after it. Quadrilaterals are copied into a newest-first
 * queue, whose tail FilterQuads cuts off.
 */
#include "brushengine/core/RenderedQuads.h"

#include <algorithm>

void CRenderedQuad::Reset() {
  left = right = bottom = top = row_count = 0;
  start = end = CColorMixTabletPoint{};
  rows.clear();
}

void CRenderedQuad::SetExtents(long l, long r, long b, long t) {
  Reset();
  row_count = int32_t(std::max(0L, t - b));
  rows.assign(size_t(row_count), Scanline{});
  left = int32_t(l), right = int32_t(r), bottom = int32_t(b), top = int32_t(t);
}

void CRenderedQuad::SetLineInfo(unsigned long i, long y, long first, long last) {
  // An index out of range is dropped silently.
  if (i == 0 || i >= static_cast<unsigned long>(row_count)) return;
  rows[i] = Scanline{int32_t(y), int32_t(first), int32_t(last)};
}

bool CRenderedQuad::IsRendered(long x, long y) const {
  const long i = y - bottom;
  if (i < 1 || row_count == 0 || i >= row_count) return false;
  const Scanline& s = rows[size_t(i)];
  if (s.y != y) return false;
  return s.first <= x && x <= s.last;
}

CColorMixTabletPoint CRenderedQuad::DabSelfIntersect(const CColorMixTabletPoint& s,
                                                     const CColorMixTabletPoint& e) const {
  const CColorMixTabletPoint none(-1e7f, -1e7f, 0, 0, 0);
  const gCRPoint A(start.x, start.y), B(end.x, end.y), P(s.x, s.y), Q(e.x, e.y);
  if (std::max(A.x, B.x) < std::min(P.x, Q.x) || std::max(P.x, Q.x) < std::min(A.x, B.x)) return none;
  if (std::max(A.y, B.y) < std::min(P.y, Q.y) || std::max(P.y, Q.y) < std::min(A.y, B.y)) return none;
  const gCRPoint a = B - A, b = P - Q, c = A - P;
  // Solves A + a x alpha/den = P - b x beta/den. With A (0,0), B (4,0), P (1,-1), Q (1,1): den 8,
  // alpha 2, beta 4, so the crossing is (1,0).
  const float den = a.y * b.x - b.y * a.x;
  const float alpha = b.y * c.x - b.x * c.y;
  const float beta = c.y * a.x - c.x * a.y;
  if (den > 0) {
    // Comparing with den avoids dividing before the hit is certain; touching an end point counts
    // as a crossing.
    if (alpha < 0 || alpha > den || beta < 0 || beta > den) return none;
  } else if (den < 0) {
    if (alpha > 0 || alpha < den || beta > 0 || beta < den) return none;
  } else {
    return none;  // parallel, collinear ones too
  }
  const gCRPoint at = A + a * (alpha / den);
  return CColorMixTabletPoint(at.x, at.y, 0, 0, 0);
}

bool CRenderedQuad::SelfIntersect(const CColorMixTabletPoint& s, const CColorMixTabletPoint& e,
                                  CColorMixTabletPoint& crossing) const {
  crossing = DabSelfIntersect(s, e);
  return crossing.x != -1e7f;
}

void CQuadArray::Push(const CRenderedQuad& q) {
  // Runs from the back so that each pointer moves on before its slot is overwritten; the last
  // assignment frees the oldest.
  for (int i = kSlots - 1; i > 0; --i) slots[size_t(i)] = std::move(slots[size_t(i - 1)]);
  slots[0] = std::make_unique<CRenderedQuad>(q);
}

void CQuadArray::Reset() {
  for (auto& s : slots) s.reset();
}

int CQuadArray::Count() const {
  int n = 0;
  while (n < kSlots && slots[size_t(n)]) ++n;
  return n;
}

void CQuadArray::FilterQuads() {
  if (!slots[0]) return;
  const CColorMixTabletPoint d0 = slots[0]->Direction();
  for (int i = 4; i < kSlots && slots[size_t(i)]; ++i) {
    const CColorMixTabletPoint d = slots[size_t(i)]->Direction();
    // For unit directions the sum is 1.414 long at a right angle, so turns from about 90 degrees
    // up are cut.
    if ((gCRPoint(d.x, d.y) + gCRPoint(d0.x, d0.y)).Length() < 1.42f) {
      for (int k = i; k < kSlots; ++k) slots[size_t(k)].reset();
      return;
    }
  }
}
