#include "text_outline/ScanConverter.h"

#include <algorithm>
#include <bit>
#include <new>

#include "raster/combine/CombineTargets.h"
#include "raster/math/FixedConversions.h"
#include "raster/math/Geometry.h"

namespace {

constexpr int32_t kOne = 32768;  // one pixel in 17.15

template <typename T>
void UseLargeSteps(TKVArray<T>& table) {
  table.SetGrowSize(131072 / sizeof(T));
}

// Runs of one coverage value are as wide as the outline: eight columns at a time where the
// processor can.
JOT_FC_CLONES void FillLongRun(int32_t* from, int32_t* to, int32_t value) { std::fill(from, to, value); }

void FillRun(int32_t* from, int32_t* to, int32_t value) {
  if (to - from >= 32) FillLongRun(from, to, value);
  else
    for (; from < to; ++from) *from = value;
}

[[gnu::always_inline]] inline void Touch(uint64_t* touched, uint64_t* words, uint32_t at) {
  touched[at >> 6] |= uint64_t(1) << (at & 63);
  words[at >> 12] |= uint64_t(1) << ((at >> 6) & 63);
}

// Touch for every column from first to last, inclusive.
void TouchRange(uint64_t* touched, uint64_t* words, uint32_t first, uint32_t last) {
  for (uint32_t word = first >> 6; word <= last >> 6; ++word) {
    const uint32_t from = word == first >> 6 ? first & 63 : 0, to = word == last >> 6 ? last & 63 : 63;
    touched[word] |= (~uint64_t(0) >> (63 - to)) & (~uint64_t(0) << from);
    words[word >> 6] |= uint64_t(1) << (word & 63);
  }
}

// Calls visit(column) for every touched column from word first to word last of touched, in
// increasing order, and clears the bits it visits.
template <typename Visit>
[[gnu::always_inline]] inline void WalkTouched(uint64_t* touched, uint64_t* words, int32_t first,
                                               int32_t last, Visit visit) {
  for (int32_t group = first >> 6; group <= last >> 6; ++group) {
    uint64_t present = words[group];
    words[group] = 0;
    while (present) {
      const int32_t word = group * 64 + std::countr_zero(present);
      present &= present - 1;
      uint64_t bits = touched[word];
      touched[word] = 0;
      while (bits) {
        visit(word * 64 + std::countr_zero(bits));
        bits &= bits - 1;
      }
    }
  }
}

// Grows a table to at least count entries, the new ones zero.
template <typename T>
bool GrowCleared(TKVArray<T>& table, uint32_t count) {
  const uint32_t had = table.GetElemCount();
  if (count <= had) return true;
  if (!table.SetElemCount(count)) return false;
  std::fill(table.Pointer(had), table.Pointer(had) + (count - had), T(0));
  return true;
}

// The piece from (xa, ya) to (xb, yb), cut to the columns x0 .. x1 (17.15): where it crosses x.
int64_t YAt(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int64_t x) {
  return ya + (yb - ya) * (x - xa) / (xb - xa);
}

}  // namespace

CScanConverter::CScanConverter() {
  UseLargeSteps(edges_);
  UseLargeSteps(crossings_);
  UseLargeSteps(buckets_);
  UseLargeSteps(coverage_);
  UseLargeSteps(differences_);
  UseLargeSteps(touched_);
  UseLargeSteps(touchedWords_);
}

CScanConverter* CScanConverter::Create() { return new (std::nothrow) CScanConverter(); }

bool CScanConverter::AllocBuckets(long height, long width) {
  const uint32_t had = buckets_.GetElemCount();
  if (uint32_t(height) > had) {
    if (!buckets_.SetElemCount(uint32_t(height))) return false;
    for (uint32_t i = had; i < uint32_t(height); ++i) *buckets_.Pointer(i) = TBucket{kNoEdge, 0};
  }
  firstRow_ = 0x7FFFFFFF;
  endRow_ = INT32_MIN;
  // One difference more than columns: the last column's contributions end after it.
  if (!GrowCleared(coverage_, uint32_t(width)) || !GrowCleared(differences_, uint32_t(width) + 1) ||
      !GrowCleared(touched_, (uint32_t(width) + 64) / 64) ||
      !GrowCleared(touchedWords_, (uint32_t(width) + 64) / 64 / 64 + 1))
    return false;
  extentStart_ = int16_t(width);
  extentEnd_ = 0;
  return true;
}

bool CScanConverter::StartRender(bool nonZeroWinding, long width, long height) {
  nonZero_ = nonZeroWinding;
  if (width < 0 || height < 0 || width > 32767 || height > 32767) return false;
  if (!AllocBuckets(height, width)) return false;
  height_ = int16_t(height);
  width_ = int16_t(width);
  edges_.SetElemCount(0);
  started_ = false;
  twiceArea_ = 0;
  return true;
}

bool CScanConverter::AddEdge(float x0, float y0, float x1, float y1) {
  return AddEdge(DoubleToFixed(x0), DoubleToFixed(y0), DoubleToFixed(x1), DoubleToFixed(y1));
}

bool CScanConverter::AddEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  x0 >>= 1;
  y0 >>= 1;
  x1 >>= 1;
  y1 >>= 1;
  // Rejected edges count too: the orientation is the whole outline's, on the raster or not.
  twiceArea_ += __int128(int64_t(x0) * y1) - __int128(int64_t(x1) * y0);
  const bool down = y0 <= y1;
  const int32_t tx = down ? x0 : x1, ty = down ? y0 : y1;
  const int32_t bx = down ? x1 : x0, by = down ? y1 : y0;
  const int32_t lastRow = by >> 15;
  if (lastRow < 0) return false;
  const int32_t firstRow = ty >> 15;
  if (firstRow >= height_) return false;
  if (edges_.GetElemCount() >= kMaxEdges) return false;
  const int32_t clampedFirst = std::max(firstRow, 0);

  // Filled in place: a record built aside and copied in stalls on reading back its narrow fields.
  const uint32_t index = edges_.GetElemCount();
  if (!edges_.AddElemCount(1)) return false;
  _ssegment& e = *edges_.Pointer(index);
  e.firstRow = int16_t(std::max<int32_t>(firstRow, -32768));
  e.lastRow = int16_t(std::min<int32_t>(lastRow, 32767));
  e.direction = down ? 1 : 0;
  e.topX = tx;
  e.topY = ty;
  e.bottomX = bx;
  e.bottomY = by;
  const int64_t rowTop = int64_t(clampedFirst) << 15;
  if (ty != by) {
    e.slope = ZFixDiv(2L * (int64_t(bx) - tx), 2L * (int64_t(by) - ty)) >> 1;
    const int64_t dx = int64_t(bx) - tx, dy = int64_t(by) - ty, above = rowTop - ty;
    // Coordinates are halved 32-bit values, so |dx| < 2^31 and the slope's product fits 64 bits;
    // the start's does too unless the edge begins far above the raster.
    e.preciseSlope = dx * (int64_t(kOne) << 16) / dy;
    const int64_t offset = above >= -kOne && above <= kOne
                               ? dx * (above << 16) / dy
                               : int64_t(__int128(dx) * (__int128(above) << 16) / dy);
    e.preciseX = (int64_t(tx) << 16) + offset;
  } else {
    e.slope = 0;
    e.preciseSlope = 0;
    e.preciseX = int64_t(tx) << 16;
  }
  e.currentX = int32_t(e.preciseX >> 16);
  e.inverseSlope = tx != bx ? ZFixDiv(2L * (int64_t(by) - ty), 2L * (int64_t(bx) - tx)) >> 1 : 0;

  TBucket& bucket = *buckets_.Pointer(uint32_t(clampedFirst));
  e.next.index = bucket.firstEdge;
  bucket.firstEdge = index;
  bucket.event = 1;
  if (lastRow < height_) buckets_.Pointer(uint32_t(lastRow))->event = 1;
  firstRow_ = std::min(firstRow_, clampedFirst);
  endRow_ = std::max(endRow_, std::min<int32_t>(height_, lastRow + 1));
  return true;
}

void CScanConverter::ClearBuckets() {
  for (int32_t row = std::max(firstRow_, 0); row < endRow_; ++row)
    *buckets_.Pointer(uint32_t(row)) = {kNoEdge, 0};
}

bool CScanConverter::Render(void* context, ScanSpanProc proc) {
  if (edges_.GetElemCount() < 2) {
    ClearBuckets();
    edges_.SetElemCount(0);
    twiceArea_ = 0;
    return false;
  }
  while (GetScan())
    if (extentStart_ < extentEnd_) {
      SumRow();
      proc(context, currentRow_ - 1, extentStart_, extentEnd_ - extentStart_,
           coverage_.Pointer(uint32_t(extentStart_)));
    }
  FinishRender();
  return true;
}

bool CScanConverter::RenderRuns(void* context, ScanRunProcs const& procs) {
  if (edges_.GetElemCount() < 2) return Render(context, procs.varying);
  while (GetScan())
    if (extentStart_ < extentEnd_) SumRowRuns(context, procs);
  FinishRender();
  return true;
}

void CScanConverter::FinishRender() {
  edges_.SetElemCount(0);
  twiceArea_ = 0;
}

[[gnu::always_inline]] inline void CScanConverter::AddDifference(int32_t column, int32_t amount) {
  if (column > width_) return;
  // Whatever lies left of the raster reaches column 0 through the running sum.
  const uint32_t at = uint32_t(std::max(column, 0));
  *differences_.Pointer(at) += amount;
  Touch(touched_.Pointer(0), touchedWords_.Pointer(0), at);
}

[[gnu::always_inline]] inline void CScanConverter::AddToColumn(long column, int32_t amount) {
  if (column < 0 || column >= width_) return;
  int32_t* differences = differences_.Pointer(uint32_t(column));
  differences[0] += amount;
  differences[1] -= amount;
  Touch(touched_.Pointer(0), touchedWords_.Pointer(0), uint32_t(column));
  Touch(touched_.Pointer(0), touchedWords_.Pointer(0), uint32_t(column) + 1);
  if (column < extentStart_) extentStart_ = int16_t(column);
  if (column >= extentEnd_) extentEnd_ = int16_t(column + 1);
}

[[gnu::always_inline]] inline void CScanConverter::AccountPiece(int64_t xa, int64_t ya, int64_t xb,
                                                                int64_t yb, int sign) {
  if (xa == xb) return;  // a vertical piece covers no area of its own
  if (xa > xb) {
    std::swap(xa, xb);
    std::swap(ya, yb);
    sign = -sign;
  }
  const int64_t right = int64_t(width_) << 15;
  if (xb <= 0 || xa >= right) return;  // wholly outside the raster: every contribution would drop
  if (xa >= 0 && (xa >> 15) == ((xb - 1) >> 15)) {
    // Inside one column, as most pieces are: the loop below without its boundaries.
    AddToColumn(long(xa >> 15), int32_t(sign * (((2 * int64_t(kOne) - ya - yb) * (xb - xa) + 32768) >> 16)));
    return;
  }
  // Heights at column boundaries always come from the piece's own ends, so that a piece cut by the
  // raster's sides gives the columns inside exactly what it gives them uncut.
  int64_t x = xa, y = ya;
  if (x < 0) {
    x = 0;
    y = YAt(xa, ya, xb, yb, 0);
  }
  const int64_t end = std::min(xb, right);
  // The heights at successive column boundaries, YAt's quotient carried from one to the next with
  // its remainder instead of divided anew: (yb - ya) x (boundary - xa) / (xb - xa), truncated.
  const int64_t run = xb - xa, rise = yb > ya ? yb - ya : ya - yb;
  int64_t quotient = 0, remainder = -1;          // -1: the first boundary is still to come
  int64_t stepQuotient = 0, stepRemainder = -1;  // -1: not needed yet
  // Every column the loop visits lies on the raster. Each one's amount goes in as the change from
  // the column before, the last one's ending after it: what AddToColumn would leave, one entry a
  // column.
  int32_t* differences = differences_.Pointer(0);
  const long firstColumn = long(x >> 15);
  long column = firstColumn;
  int32_t previous = 0;
  for (; x < end; ++column) {
    const int64_t boundary = std::min(xb, (int64_t(column) + 1) << 15);
    int64_t yEnd = yb;
    if (boundary != xb) {
      if (remainder < 0) {
        quotient = rise * (boundary - xa) / run;
        remainder = rise * (boundary - xa) % run;
      } else {
        if (stepRemainder < 0) {
          stepQuotient = rise * kOne / run;
          stepRemainder = rise * kOne % run;
        }
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= run) {
          remainder -= run;
          ++quotient;
        }
      }
      yEnd = yb > ya ? ya + quotient : ya - quotient;
    }
    // (1 - mean y) x width, in 1/32768 of a pixel's area, rounded.
    const int64_t area = ((2 * int64_t(kOne) - y - yEnd) * (boundary - x) + 32768) >> 16;
    const auto amount = int32_t(sign * area);
    differences[column] += amount - previous;
    previous = amount;
    x = boundary;
    y = yEnd;
  }
  differences[column] -= previous;
  TouchRange(touched_.Pointer(0), touchedWords_.Pointer(0), uint32_t(firstColumn), uint32_t(column));
  if (firstColumn < extentStart_) extentStart_ = int16_t(firstColumn);
  if (column > extentEnd_) extentEnd_ = int16_t(column);
}

void CScanConverter::AccountSlice(_ssegment const& e) {
  AccountPiece(e.preciseX >> 16, 0, (e.preciseX + e.preciseSlope) >> 16, kOne, EdgeSign(e));
}

void CScanConverter::AccountEdgeIntercept(_ssegment const& e) {
  const int sign = EdgeSign(e);
  const int64_t rowTop = int64_t(currentRow_) << 15;
  if (e.rowState == 1) AccountPiece(e.topX, e.topY - rowTop, (e.preciseX + e.preciseSlope) >> 16, kOne, sign);
  else AccountPiece(e.preciseX >> 16, 0, e.bottomX, e.bottomY - rowTop, sign);
}

void CScanConverter::AccountMiddleEdge(_ssegment const& e) {
  const int64_t rowTop = int64_t(currentRow_) << 15;
  AccountPiece(e.topX, e.topY - rowTop, e.bottomX, e.bottomY - rowTop, EdgeSign(e));
}

void CScanConverter::RenderInside(int32_t left, int32_t right, int32_t winding) {
  const int32_t cl = left >> 15, cr = right >> 15;
  const int32_t from = std::max(cl, 0), to = std::min<int32_t>(cr, width_ - 1);
  if (from > to || winding == 0) return;  // every contribution would drop
  // Column c receives the length of [left, right) inside [c, c + 1): as differences that is two
  // entries at each end of the span, however wide it is.
  const int32_t fl = left & 0x7FFF, fr = right & 0x7FFF;
  AddDifference(cl, winding * (kOne - fl));
  AddDifference(cl + 1, winding * fl);
  AddDifference(cr, winding * (fr - kOne));
  AddDifference(cr + 1, winding * -fr);
  if (from < extentStart_) extentStart_ = int16_t(from);
  if (to >= extentEnd_) extentEnd_ = int16_t(to + 1);
}

int32_t CScanConverter::UnderRule(int32_t summed) const {
  const int32_t v = summed < 0 ? -summed : summed;
  if (nonZero_) return v < kOne ? v : kOne;
  const int32_t folded = v % (2 * kOne);
  return folded > kOne ? 2 * kOne - folded : folded;
}

void CScanConverter::SumRow() {
  // Every difference lies between the extent's start and its end (inclusive), and only the
  // touched ones can be non-zero: between two of them the coverage is one value.
  const int32_t start = extentStart_, end = extentEnd_;
  int32_t* row = coverage_.Pointer(0);
  int32_t* differences = differences_.Pointer(0);
  uint64_t* touched = touched_.Pointer(0);
  int32_t running = 0, from = start;
  WalkTouched(touched, touchedWords_.Pointer(0), start >> 6, end >> 6, [&](int32_t at) {
    // Doubled: from 1/32768 to 1/65536 of a pixel.
    FillRun(row + from, row + at, UnderRule(running) * 2);
    running += differences[at];
    differences[at] = 0;
    from = at;
  });
  FillRun(row + from, row + end, UnderRule(running) * 2);
}

void CScanConverter::SumRowRuns(void* context, ScanRunProcs const& procs) {
  // A run this long goes over as its value; shorter ones join the varying piece around them.
  constexpr int32_t kLongRun = 32;
  const long rowNumber = currentRow_ - 1;
  const int32_t start = extentStart_, end = extentEnd_;
  int32_t* row = coverage_.Pointer(0);
  int32_t* differences = differences_.Pointer(0);
  uint64_t* touched = touched_.Pointer(0);
  int32_t piece = -1;  // first column of the varying piece being gathered, -1 for none
  const auto flush = [&](int32_t to) {
    if (piece >= 0 && to > piece) procs.varying(context, rowNumber, piece, to - piece, row + piece);
    piece = -1;
  };
  // Every touched column lies between the extent's start and its end (inclusive): no run needs
  // cutting to the extent.
  const auto run = [&](int32_t from, int32_t to, int32_t value) {
    if (from >= to) return;
    if (to - from >= kLongRun) {
      flush(from);
      if (value != 0) procs.constant(context, rowNumber, from, to - from, value);
      return;
    }
    if (piece < 0) piece = from;
    for (int32_t x = from; x < to; ++x) row[x] = value;
  };
  int32_t running = 0, from = start;
  WalkTouched(touched, touchedWords_.Pointer(0), start >> 6, end >> 6, [&](int32_t at) {
    run(from, at, UnderRule(running) * 2);
    running += differences[at];
    differences[at] = 0;
    from = at;
  });
  run(from, end, UnderRule(running) * 2);
  flush(end);
}

void CScanConverter::SortCrossings() {
  _ssegment** c = crossings_.Pointer(0);
  const uint32_t n = crossings_.GetElemCount();
  const auto byX = [](_ssegment const* a, _ssegment const* b) { return a->currentX < b->currentX; };
  if (n == 2) {
    if (byX(c[1], c[0])) std::swap(c[0], c[1]);
    return;
  }
  // Row to row the order barely changes: insertion sort is near linear then.
  if (n <= 32) {
    for (uint32_t i = 1; i < n; ++i)
      for (uint32_t j = i; j > 0 && byX(c[j], c[j - 1]); --j) std::swap(c[j], c[j - 1]);
    return;
  }
  std::sort(c, c + n, byX);
}

void CScanConverter::FindSpans() {
  // The spans carry the winding between crossings, turned like the area pieces so that an
  // outline's inside counts positive either way round; the fill rule is applied to the row's
  // sums, spans and pieces together, so a loop inside another running the same way (winding 2)
  // is covered under non-zero and left out under even-odd, in the rows its own top and bottom
  // cross too.
  _ssegment** c = crossings_.Pointer(0);
  const uint32_t n = crossings_.GetElemCount();
  SortCrossings();
  int32_t winding = 0;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    winding += c[i]->direction ? -1 : 1;
    // An outline that is not closed leaves the winding open: nothing lies past the last crossing.
    RenderInside(c[i]->currentX, c[i + 1]->currentX, winding * orientation_);
  }
}

bool CScanConverter::GetScan() {
  if (!started_) {
    _ssegment* base = edges_.Pointer(0);
    const uint32_t count = edges_.GetElemCount();
    const auto toPointer = [base](uint32_t link) { return link == kNoEdge ? nullptr : base + link; };
    for (uint32_t i = 0; i < count; ++i) base[i].next.ptr = toPointer(base[i].next.index);
    // A bucket keeps the index of its first edge (a pointer does not fit its 32-bit link); it is
    // turned into a pointer when the walk reaches the bucket's row.
    started_ = true;
    // The area pieces measure the area to the right of travel; a counter-clockwise outline keeps
    // its inside to the left, and its spans (which do not depend on orientation) need the pieces
    // turned over, or its top row loses coverage and the row below its bottom gains it.
    orientation_ = twiceArea_ < 0 ? -1 : 1;
    currentRow_ = firstRow_;
    active_ = nullptr;
  }
  if (currentRow_ >= endRow_) return false;

  extentStart_ = width_;
  extentEnd_ = 0;
  crossings_.SetElemCount(0);

  TBucket& bucket = *buckets_.Pointer(uint32_t(currentRow_));
  currentBucket_ = &bucket;
  const bool event = bucket.event != 0;
  if (event) {
    if (bucket.firstEdge != kNoEdge) {
      _ssegment* first = edges_.Pointer(bucket.firstEdge);
      _ssegment* last = first;
      while (last->next.ptr) last = last->next.ptr;
      last->next.ptr = active_;
      active_ = first;
    }
    bucket = {kNoEdge, 0};
  }
  const bool anyActive = active_ != nullptr;
  // One walk accounts each edge, moves it down to the next row and drops it after its last row;
  // the crossings keep what the spans need of a dropped edge.
  for (_ssegment** link = &active_; *link;) {
    _ssegment* e = *link;
    e->currentX = int32_t(e->preciseX >> 16);
    if (!event) {
      e->rowState = 0;
      AccountSlice(*e);
      crossings_.AddElem(e);
    } else {
      e->rowState = uint16_t((e->firstRow == currentRow_ ? 1 : 0) + (e->lastRow == currentRow_ ? 2 : 0));
      switch (e->rowState) {
        case 0:
          AccountSlice(*e);
          crossings_.AddElem(e);
          break;
        case 2:
          AccountEdgeIntercept(*e);
          crossings_.AddElem(e);
          break;
        case 1:
          AccountEdgeIntercept(*e);
          break;
        default:
          AccountMiddleEdge(*e);
          break;
      }
    }
    e->preciseX += e->preciseSlope;
    if (event && e->lastRow <= currentRow_) *link = e->next.ptr;
    else link = &e->next.ptr;
  }
  if (crossings_.GetElemCount() & 1) crossings_.SetElemCount(crossings_.GetElemCount() - 1);
  if (crossings_.GetElemCount() != 0 && anyActive) FindSpans();
  ++currentRow_;
  return true;
}
