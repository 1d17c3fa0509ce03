// The anti-aliasing scan converter: straight edges in 16.16 pixels in, the exact covered fraction
// of every pixel out, row by row, to a span procedure that decides what coverage does to pixels.
// One instance (the_scan_converter) serves the whole program, one rendering at a time:
// StartRender, AddEdge as often as needed, Render.
#pragma once

#include <cstdint>

#include "kvcore/arrays/KVArray.h"

// One row's run of coverage: columns x .. x + count - 1 of the row, each value the covered area in
// 1/65536 of the pixel (65536 full). Values may stray slightly outside 0 .. 65536.
using ScanSpanProc = void (*)(void* context, long row, long x, long count, int32_t* coverage);

// A row's coverage in pieces, left to right: a run of one value as wide as the inside of an
// outline comes as that value alone (constant), what lies between such runs as coverage values
// (varying). Runs of zero coverage may be left out. The values are those Render gives.
struct ScanRunProcs {
  ScanSpanProc varying;
  void (*constant)(void* context, long row, long x, long count, int32_t value);
};

class CScanConverterBase {
 public:
  virtual bool StartRender(bool nonZeroWinding, long width, long height) = 0;
  virtual bool AddEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
  virtual bool AddEdge(float x0, float y0, float x1, float y1) = 0;
  virtual bool Render(void* context, ScanSpanProc proc) = 0;
  virtual ~CScanConverterBase() = default;
  // Render with the rows in pieces; a converter that cannot split them hands whole rows over.
  virtual bool RenderRuns(void* context, ScanRunProcs const& procs) { return Render(context, procs.varying); }
};

// The edge record. Coordinates are 17.15 (one pixel is 32768).
struct _ssegment {
  // An index into the edge table while edges are added (the table may move), a pointer from the
  // first row of the walk on.
  union {
    uint32_t index;
    _ssegment* ptr;
  } next;
  int16_t firstRow;    // top y >> 15, not clamped to the raster
  int16_t lastRow;     // bottom y >> 15
  uint16_t direction;  // 1: given top to bottom (horizontal edges too), 0: bottom to top
  uint16_t rowState;   // 1 starts in the row, 2 ends in it, 3 both, 0 passes through
  int32_t topX, topY;
  int32_t bottomX, bottomY;
  int32_t slope;         // x change per row
  int32_t inverseSlope;  // y change per column
  int32_t currentX;      // x at the top boundary of the current row
  // x at the current row's top and its change per row with 16 more fraction bits, so that the
  // walk down a long edge does not drift from the straight line.
  int64_t preciseX;
  int64_t preciseSlope;
};

struct TBucket {
  uint32_t firstEdge;  // a link as in _ssegment::next
  uint32_t event;      // 1 when some edge starts or ends in this row
};

inline constexpr uint32_t kNoEdge = 0xFFFFFF;
// The empty link is 0xFFFFFF, so one rendering holds at most this many edges.
inline constexpr uint32_t kMaxEdges = 0xFFFFFF;

class CScanConverter : public CScanConverterBase {
 public:
  // Null when memory is short.
  static CScanConverter* Create();

  bool StartRender(bool nonZeroWinding, long width, long height) override;
  // False (the edge ignored) when it ends above row 0, begins at or below the last row, would be
  // the 16777216th edge, or the table cannot grow.
  bool AddEdge(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
  // In pixels: each coordinate rounded to the nearest 16.16 value, ties to even.
  bool AddEdge(float x0, float y0, float x1, float y1) override;
  // True when at least two edges were added; always leaves the row tables clear.
  bool Render(void* context, ScanSpanProc proc) override;
  // As Render, without writing the coverage of long runs of one value.
  bool RenderRuns(void* context, ScanRunProcs const& procs) override;

  uint32_t EdgeCount() const { return edges_.GetElemCount(); }

 private:
  CScanConverter();
  bool AllocBuckets(long height, long width);
  // Accounts one row; its coverage is then summed by SumRow or SumRowRuns.
  bool GetScan();
  void FinishRender();
  void ClearBuckets();
  void FindSpans();
  void SortCrossings();
  // Adds winding times full coverage over [left, right).
  void RenderInside(int32_t left, int32_t right, int32_t winding);
  // A row's summed coverage (1/32768 of a pixel, the winding counted) under the fill rule: the
  // windings beyond one count as one under non-zero, and alternate under even-odd.
  int32_t UnderRule(int32_t summed) const;
  // The sign of an edge's area pieces: its direction, turned over when the outlines run
  // counter-clockwise on the raster, so that either orientation covers the same area.
  int EdgeSign(_ssegment const& e) const { return (e.direction ? 1 : -1) * orientation_; }
  void AccountSlice(_ssegment const& e);
  void AccountEdgeIntercept(_ssegment const& e);
  void AccountMiddleEdge(_ssegment const& e);
  // Adds the integral of (1 - y) dx along the piece from (xa, ya) to (xb, yb), x absolute and y
  // inside the row (0 .. 32768), to the columns it crosses, times sign.
  void AccountPiece(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int sign);
  void AddToColumn(long column, int32_t amount);
  void AddDifference(int32_t column, int32_t amount);
  // Turns the row's differences into its coverage over the extent, doubled, and clears them.
  void SumRow();
  // The same sums handed to procs in pieces, the differences cleared.
  void SumRowRuns(void* context, ScanRunProcs const& procs);

  TKVArray<_ssegment> edges_;
  TKVArray<_ssegment*> crossings_;
  TKVArray<TBucket> buckets_;
  int32_t firstRow_ = 0x7FFFFFFF;
  int32_t endRow_ = INT32_MIN;
  int32_t currentRow_ = 0;
  _ssegment* active_ = nullptr;
  TBucket* currentBucket_ = nullptr;
  // The row's coverage as it goes to the span procedure. While the row is accounted, every
  // contribution goes into differences_ instead, as the change from the column before, so that a
  // span costs four entries however wide it is; touched_ marks the entries that may be non-zero.
  TKVArray<int32_t> coverage_;
  TKVArray<int32_t> differences_;
  TKVArray<uint64_t> touched_;
  // One bit per word of touched_ that may be non-zero, so that a row skips the empty words
  // between its outline's two sides.
  TKVArray<uint64_t> touchedWords_;
  int16_t height_ = 0;
  int16_t width_ = 0;
  bool nonZero_ = true;
  // Twice the signed area of every edge added (y down: positive clockwise), in 17.15 squared,
  // and the orientation it gives the walk: 1 clockwise, -1 counter-clockwise.
  __int128 twiceArea_ = 0;
  int orientation_ = 1;
  bool started_ = false;
  int16_t extentStart_ = 1;
  int16_t extentEnd_ = 0;
};
