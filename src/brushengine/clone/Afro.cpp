/*
 * Lays a rectangular cell of a source picture into a destination, turned and scaled about one
 * point, as rows of finished pixels. Prepare has to come first: it stores the placement in an Afro
 * and derives the matrices and the four turned corners from it. RotatePictureClip then walks the
 * rows between the topmost and lowest corners, finds where each row enters and leaves the cell,
 * and steps through the source with the destination-to-source matrix. Each row goes to
 * image_hose_span_proc, and nothing is laid while that is null.
 */
#include "brushengine/clone/Afro.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "brushengine/core/HostRecords.h"
#include "picture/pixels/Mip.h"
#include "picture/model/Picture.h"
#include "raster/math/FixedConversions.h"

Afro g_afro;
ImageHoseSpanProc image_hose_span_proc = nullptr;

namespace {

constexpr int32_t kOne = 0x10000;
constexpr int32_t kHalf = 0x8000;
constexpr int32_t kLeastScale = 256;

// Only the low 16 bits count, so 65536 equals 0 and -16384 equals 49152.
double TurnToRadians(int32_t angle) { return (angle & 0xFFFF) / 65536.0 * 2 * std::numbers::pi; }

int RoundFixed(int32_t v) { return (v + kHalf) >> 16; }

// Which of the cell's edges make each corner, by the quarter turn the angle falls in, so that
// after turning corner 1 is the topmost, 2 the rightmost, 3 the lowest and 4 the leftmost.
struct CornerEdges {
  bool right, bottom;
};
constexpr CornerEdges kCornersByQuadrant[4][4] = {
    {{false, false}, {true, false}, {true, true}, {false, true}},  // 0, or above 49152
    {{true, false}, {true, true}, {false, true}, {false, false}},  // 1 to 16384
    {{true, true}, {false, true}, {false, false}, {true, false}},  // 16385 to 32768
    {{false, true}, {false, false}, {true, false}, {true, true}},  // 32769 to 49152
};

// An exact quarter turn stays in the lower range: 16384 gives 1, 16385 gives 2. At 16384 corner 1
// then lands top left and corner 2 top right, the same layout as at angle 0. The angle is not
// wrapped here, so it has to lie within 0 to 65535.
int Quadrant(int32_t angle) {
  if (angle <= 0 || angle > 49152) return 0;
  return (angle - 1) / 16384 + 1;
}

struct FixPt {
  int32_t x, y;
};

FixPt Corner(const Afro& a, int i) { return {a.corners[2 * i], a.corners[2 * i + 1]}; }

// The x of a two-segment edge top -> mid -> bottom at height y (16.16).
int32_t EdgeX(int32_t y, FixPt top, FixPt mid, FixPt bottom) {
  FixPt p = top, q = mid;
  if (y >= mid.y) p = mid, q = bottom;
  // A level segment has no height to divide by, so its far end is the answer.
  if (q.y == p.y) return q.x;
  return int32_t(p.x + int64_t(y - p.y) * (q.x - p.x) / (q.y - p.y));
}

}  // namespace

void fix_rotate(int32_t* x, int32_t* y, int32_t angle, int32_t cx, int32_t cy) {
  const double t = TurnToRadians(angle), c = std::cos(t), s = std::sin(t);
  const double dx = double(*x) - cx, dy = double(*y) - cy;
  *x = int32_t(std::lround(cx + dx * c + dy * s));
  *y = int32_t(std::lround(cy + dy * c - dx * s));
}

namespace Affine {
void TransformPoint(const int32_t* m, int32_t* out, const int32_t* in) {
  const int32_t x = in[0], y = in[1];
  out[0] = ZFixMul(m[kAffA], x) + ZFixMul(m[kAffB], y) + m[kAffTx];
  out[1] = ZFixMul(m[kAffC], x) + ZFixMul(m[kAffD], y) + m[kAffTy];
}
}  // namespace Affine

Rect Afro::Prepare(Afro& afro, Rect* cell, int32_t dst_x, int32_t dst_y, int32_t src_x, int32_t src_y,
                   int32_t scale, int32_t angle) {
  afro.dst_x = dst_x;
  afro.dst_y = dst_y;
  afro.src_x = src_x;
  afro.src_y = src_y;
  // The floor keeps the inverse scale within 32 bits: at 256 it is 2^32 / 256 = 0x1000000, that is
  // 256.0. It also rules out dividing by zero.
  afro.scale_x = afro.scale_y = std::max(scale, kLeastScale);
  afro.angle = angle;
  afro.ComputeAffineMatrices();
  afro.SetDabcd(cell);
  return Rect{short(RoundFixed(afro.corners[1])), short(RoundFixed(afro.corners[6])),
              short(RoundFixed(afro.corners[5])), short(RoundFixed(afro.corners[2]))};
}

void Afro::ComputeAffineMatrices() {
  const double t = TurnToRadians(angle);
  const int32_t c = int32_t(std::lround(std::cos(t) * kOne));
  const int32_t s = int32_t(std::lround(std::sin(t) * kOne));
  const int32_t inv_sx = int32_t((int64_t(kOne) << 16) / scale_x);
  const int32_t inv_sy = int32_t((int64_t(kOne) << 16) / scale_y);

  int32_t* m = dst_to_src;
  m[kAffA] = ZFixMul(c, inv_sx);
  m[kAffB] = ZFixMul(-s, inv_sy);
  m[kAffC] = ZFixMul(s, inv_sx);
  m[kAffD] = ZFixMul(c, inv_sy);
  // The translation makes dst land on src. At angle 0 and scale 2.0, with dst_x 100 and src_x 10,
  // word a is 0.5 and tx is 10 - 50 = -40, so destination 102 reads source 11.
  m[kAffTx] = src_x - ZFixMul(m[kAffA], dst_x) - ZFixMul(m[kAffB], dst_y);
  m[kAffTy] = src_y - ZFixMul(m[kAffC], dst_x) - ZFixMul(m[kAffD], dst_y);
  m[6] = m[7] = 0;

  m = src_to_dst;
  m[kAffA] = ZFixMul(scale_x, c);
  m[kAffB] = ZFixMul(scale_y, s);
  m[kAffC] = ZFixMul(-scale_x, s);
  m[kAffD] = ZFixMul(scale_y, c);
  m[kAffTx] = dst_x - ZFixMul(m[kAffA], src_x) - ZFixMul(m[kAffB], src_y);
  m[kAffTy] = dst_y - ZFixMul(m[kAffC], src_x) - ZFixMul(m[kAffD], src_y);
  m[6] = m[7] = 0;
}

void Afro::SetDabcd(Rect* cell) {
  // The cell is scaled while still upright, then its corners are turned about dst. A cell from 0
  // to 20 with src_x 10, dst_x 100 and scale 2.0 gives L = 100 - 20 = 80 and R = 80 + 40 = 120.
  const int32_t L = dst_x - ZFixMul(src_x - (int32_t(cell->left) << 16), scale_x);
  const int32_t T = dst_y - ZFixMul(src_y - (int32_t(cell->top) << 16), scale_y);
  const int32_t R = int32_t(L + int64_t(cell->right - cell->left) * scale_x);
  const int32_t B = int32_t(T + int64_t(cell->bottom - cell->top) * scale_y);
  const CornerEdges* edges = kCornersByQuadrant[Quadrant(angle)];
  for (int i = 0; i < 4; ++i) {
    int32_t x = edges[i].right ? R : L, y = edges[i].bottom ? B : T;
    fix_rotate(&x, &y, angle, dst_x, dst_y);
    corners[2 * i] = x;
    corners[2 * i + 1] = y;
  }
}

void Afro::RotatePictureClip(Afro& afro, picture* destination, picture* source, Rect* cell, IMip* sampler,
                             bool grain_varies, bool by_opacity, long item, StructuredCloneParams& params) {
  (void)cell;  // the corners were made from it by Prepare
  if (!image_hose_span_proc || (!sampler && (!source || !glbFunc.pb_get_tmap_alpha))) return;
  // Without a sampler the item is read at its place in the nozzle grid.
  int32_t item_dx = 0, item_dy = 0;
  if (!sampler && params.cols > 0) {
    // With 3 columns, item 7 sits in column 1 of grid row 2, so it is read one item width across
    // and two item heights down.
    item_dx = int32_t(item % params.cols * params.item_width) << 16;
    item_dy = int32_t(item / params.cols * params.item_height) << 16;
  }
  // The level is 16.16 too: scale 0x8000 gives 0x10000 (one halving), full size gives 0.
  const long level = std::lround(std::log2(double(kOne) / afro.scale_x) * kOne);

  const FixPt top = Corner(afro, 0), right = Corner(afro, 1), bottom = Corner(afro, 2),
              left = Corner(afro, 3);
  int first_row = RoundFixed(top.y), end_row = RoundFixed(bottom.y);
  if (destination) first_row = std::max(first_row, 0), end_row = std::min(end_row, int(destination->height));
  const int32_t* m = afro.dst_to_src;
  static std::vector<uint32_t> row_pixels;
  for (int row = first_row; row < end_row; ++row) {
    const int32_t yc = (int32_t(row) << 16) + kHalf;
    int first = RoundFixed(EdgeX(yc, top, left, bottom));
    int end = RoundFixed(EdgeX(yc, top, right, bottom));
    if (destination) first = std::max(first, 0), end = std::min(end, int(destination->width));
    if (end <= first) continue;
    row_pixels.resize(size_t(end - first));
    // Sampling starts from the centre of the first column left after clipping, so cutting columns
    // off the left does not shift the item.
    const int32_t centre[2] = {(int32_t(first) << 16) + kHalf, yc};
    int32_t at[2];
    Affine::TransformPoint(m, at, centre);
    for (uint32_t& px : row_pixels) {
      px = sampler ? sampler->MipSample(at[0] - kHalf, at[1] - kHalf, level, int(item))
                   : glbFunc.pb_get_tmap_alpha(source, at[0] + item_dx, at[1] + item_dy);
      at[0] += m[kAffA];
      at[1] += m[kAffC];
    }
    // The buffer is refilled for the next row and kept between calls, so the receiver has to
    // finish with the pixels before it returns.
    image_hose_span_proc(destination, row_pixels.data(), short(first), short(row), short(end - first),
                         grain_varies, by_opacity, params);
  }
}
