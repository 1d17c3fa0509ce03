// Adaptive flattening of 16.16 cubic Bézier segments by halving, on a preallocated stack.
#pragma once

#include <cstdint>

#include "raster/math/Geometry.h"

class CBezierEvaluator {
 public:
  CBezierEvaluator() = default;
  ~CBezierEvaluator();
  CBezierEvaluator(CBezierEvaluator const&) = delete;
  CBezierEvaluator& operator=(CBezierEvaluator const&) = delete;

  // Room for 2^depth + 6 points and depth frames; nothing when made already at this depth. False
  // (buffers freed) when memory is short.
  bool Init(short depth);
  // P0, then per final piece its midpoint and end: 1 + 2 x pieces points, at most 2^(depth - 1)
  // pieces. A piece is split again while its midpoint strays at least `flatness` from its chord.
  void Evaluate(CFixedPoint2 const& p0, CFixedPoint2 const& p1, CFixedPoint2 const& p2,
                CFixedPoint2 const& p3, int32_t flatness);
  void GetBezier(short& count, CFixedPoint2*& points) const {
    count = count_;
    points = points_;
  }
  short Depth() const { return depth_; }

 private:
  struct Frame {
    short state;
    CFixedPoint2 p[4];
    CFixedPoint2 mid;
    CFixedPoint2 right1, right2;
    int32_t flatness;
  };

  CFixedPoint2* points_ = nullptr;
  Frame* stack_ = nullptr;
  short count_ = 0;
  short depth_ = -1;
};

// The evaluator of the contour walks and the outline rendering, made with depth 9 on first use;
// null when memory is short.
CBezierEvaluator* shared_bezier_evaluator();
