#include "text_outline/BezierEvaluator.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace {

CFixedPoint2 Avg(CFixedPoint2 const& a, CFixedPoint2 const& b) {
  return CFixedPoint2((int64_t(a.x) + b.x) >> 1, (int64_t(a.y) + b.y) >> 1);
}

// How far the midpoint strays from the chord P0-P3: |unit chord x (m - P0)|; 0 for no chord.
int32_t Flatness(CFixedPoint2 const& p0, CFixedPoint2 const& p3, CFixedPoint2 const& m) {
  CFixedVector2 chord(int64_t(p3.x) - p0.x, int64_t(p3.y) - p0.y);
  if (chord.x == 0 && chord.y == 0) return 0;
  chord.Normalize();
  const int32_t cross = chord & CFixedVector2(int64_t(m.x) - p0.x, int64_t(m.y) - p0.y);
  return cross < 0 ? -cross : cross;
}

}  // namespace

CBezierEvaluator::~CBezierEvaluator() {
  std::free(points_);
  std::free(stack_);
}

bool CBezierEvaluator::Init(short depth) {
  if (points_ && depth == depth_) return true;
  std::free(points_);
  std::free(stack_);
  points_ = nullptr;
  stack_ = nullptr;
  depth_ = -1;
  if (depth < 1 || depth > 14) return false;
  points_ = static_cast<CFixedPoint2*>(std::malloc(sizeof(CFixedPoint2) * ((size_t(1) << depth) + 6)));
  stack_ = static_cast<Frame*>(std::malloc(sizeof(Frame) * size_t(depth)));
  if (!points_ || !stack_) {
    std::free(points_);
    std::free(stack_);
    points_ = nullptr;
    stack_ = nullptr;
    return false;
  }
  depth_ = depth;
  return true;
}

void CBezierEvaluator::Evaluate(CFixedPoint2 const& p0, CFixedPoint2 const& p1, CFixedPoint2 const& p2,
                                CFixedPoint2 const& p3, int32_t flatness) {
  count_ = 0;
  if (!points_) return;
  points_[count_++] = p0;
  if ((p0 == p1 && p2 == p3) || (p0 == p1 && p1 == p2) || (p1 == p2 && p2 == p3)) {
    points_[count_++] = p3;
    return;
  }
  // Depth-first halving, left half before right; a frame's state is its level (the whole curve
  // is level 1). A level-L curve leaves at most one right half waiting per level below it, so
  // depth frames suffice.
  int top = 0;
  stack_[0] = Frame{1, {p0, p1, p2, p3}, {}, {}, {}, flatness};
  while (top >= 0) {
    const Frame f = stack_[top--];
    const CFixedPoint2 a = Avg(f.p[0], f.p[1]), b = Avg(f.p[1], f.p[2]), c = Avg(f.p[2], f.p[3]);
    const CFixedPoint2 d = Avg(a, b), e = Avg(b, c), m = Avg(d, e);
    const bool split = f.state < depth_ && (f.state == 1 || Flatness(f.p[0], f.p[3], m) >= f.flatness);
    if (!split) {
      points_[count_++] = m;
      points_[count_++] = f.p[3];
      continue;
    }
    const short level = short(f.state + 1);
    stack_[++top] = Frame{level, {m, e, c, f.p[3]}, m, e, c, f.flatness};
    stack_[++top] = Frame{level, {f.p[0], a, d, m}, m, e, c, f.flatness};
  }
}

CBezierEvaluator* shared_bezier_evaluator() {
  static std::unique_ptr<CBezierEvaluator> bez;
  if (!bez) {
    bez.reset(new (std::nothrow) CBezierEvaluator());
    if (bez && !bez->Init(9)) bez.reset();
  }
  return bez.get();
}
