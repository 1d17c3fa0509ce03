/*
 * Keeps the outlines shown while a layer is rotated or scaled: four corners for rotation, and four
 * corners plus four edge midpoints for scaling. A ScaleDrag is built when a handle is grabbed,
 * Step is fed each pointer position and moves the outline by the change since the last one, and
 * Finish turns the final size into scale factors. Corners run top left, top right, bottom right,
 * bottom left, and the index arithmetic relies on that order.
 */
#include "effects/orientation/LayerOutlines.h"

#include <cmath>
#include <initializer_list>

#include "raster/math/FixedMath.h"

namespace {

int32_t ToFixed(double v) { return int32_t(std::trunc(v * 65536.0 + 0.5)); }

void Move(outline_point& p, double dx, double dy) {
  p.x += dx;
  p.y += dy;
}

}  // namespace

// FracSin yields a number with 30 fraction bits; the shift by 14 leaves 16, so results come in
// steps of 1/65536.
double dummy_sin(double radians) { return double(FracSin(ToFixed(radians)) >> 14) / 65536.0; }
double dummy_cos(double radians) { return double(FracCos(ToFixed(radians)) >> 14) / 65536.0; }
// FixATan2 takes x before y, the reverse of this function's own parameter order.
double dummy_atan2(double dy, double dx) { return double(FixATan2(ToFixed(dx), ToFixed(dy))) / 65536.0; }

double fold_rotate_angle(double degrees) {
  // An infinite angle would never leave the loops below. Finite ones fold into -180 to 180 with
  // both ends kept: 540 gives 180 and -190 gives 170.
  if (!std::isfinite(degrees)) return 0;
  while (degrees > 180.0) degrees -= 360.0;
  while (degrees < -180.0) degrees += 360.0;
  return degrees;
}

// Right and bottom are one pixel in, so the corners sit on the last pixels inside: edges 0 and 10
// give 0 and 9.
void make_rot(Rect const* r, rot* q) {
  q->p[0] = {double(r->left), double(r->top)};
  q->p[1] = {double(r->right - 1), double(r->top)};
  q->p[2] = {double(r->right - 1), double(r->bottom - 1)};
  q->p[3] = {double(r->left), double(r->bottom - 1)};
}

void rotate_rot(rot* q, double phi, outline_point c) {
  double const s = dummy_sin(phi), k = dummy_cos(phi);
  for (outline_point& p : q->p) {
    // Both offsets are taken before p is overwritten, as each new coordinate needs both old ones.
    // With y pointing down, a positive angle turns clockwise.
    double const dx = p.x - c.x, dy = p.y - c.y;
    p = {c.x + k * dx - s * dy, c.y + s * dx + k * dy};
  }
}

outline_point rot_centre(rot const& q) {
  outline_point c;
  for (outline_point const& p : q.p) Move(c, p.x / 4, p.y / 4);
  return c;
}

void make_scl(Rect const* r, scl* q) {
  rot corners;
  make_rot(r, &corners);
  for (int i = 0; i < 4; ++i) q->p[i] = corners.p[i];
  update_scale_mid(q);
}

void update_scale_mid(scl* q) {
  for (int i = 0; i < 4; ++i) {
    outline_point const& a = q->p[i];
    // Midpoint 4 + i lies between corner i and the next, wrapping from 3 to 0, which gives top,
    // right, bottom, left. Call this whenever corners have moved.
    outline_point const& b = q->p[(i + 1) % 4];
    q->p[4 + i] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  }
}

void scale_scl(scl* q, double kx, double ky) {
  outline_point c;
  for (int i = 0; i < 4; ++i) Move(c, q->p[i].x / 4, q->p[i].y / 4);
  for (int i = 0; i < 4; ++i) q->p[i] = {c.x + (q->p[i].x - c.x) * kx, c.y + (q->p[i].y - c.y) * ky};
  update_scale_mid(q);
}

double scl_ratio(scl const& q) {
  double const w = q.p[1].x - q.p[0].x, h = q.p[3].y - q.p[0].y;
  // A selection one pixel wide or high has no ratio: it follows the drag one to one.
  return (w == 0 || h == 0) ? 1.0 : w / h;
}

ScaleDrag::ScaleDrag(scl const& q, short h, outline_point pointer, bool keep, bool centre, double ratio)
    : handle(h),
      keep_proportions(keep),
      about_centre(centre),
      r(ratio),
      start(pointer),
      last(pointer),
      w0(q.p[1].x - q.p[0].x),
      h0(q.p[3].y - q.p[0].y) {}

void ScaleDrag::Step(scl* q, outline_point pointer) {
  outline_point* p = q->p;
  if (handle < 4) {
    // k ^ 1 is the corner on the same row and 3 - k the one in the same column. For k = 1 that
    // gives 0 and 2, with 3 opposite.
    short const k = handle, row = short(k ^ 1), column = short(3 - k), o = short((k + 2) % 4);
    outline_point to = pointer;
    if (keep_proportions) {
      bool const flip = k == 1 || k == 3;
      // The constrained position is worked out from the start of the drag, not the last step, so
      // errors do not build up. The longer side leads: at ratio 2, 10 across gives 5 down. Corners
      // 1 and 3 grow along the other diagonal, hence the sign changes.
      double tx = pointer.x - start.x, ty = pointer.y - start.y;
      if (flip) ty = -ty;
      if (r > 1) ty = tx / r;
      else tx = r * ty;
      if (flip) ty = -ty;
      to = {start.x + tx, start.y + ty};
    }
    double const mx = to.x - last.x, my = to.y - last.y;
    last = to;
    Move(p[k], mx, my);
    p[column].x += mx;
    p[row].y += my;
    if (about_centre) {
      Move(p[o], -mx, -my);
      p[3 - o].x -= mx;
      p[o ^ 1].y -= my;
    }
  } else {
    bool const vertical = handle == kTopMid || handle == kBottomMid;
    double const d = vertical ? pointer.y - last.y : pointer.x - last.x;
    last = pointer;
    // The corners of the dragged edge, then those of the opposite one.
    static constexpr short kEdges[8][2] = {{}, {}, {}, {}, {0, 1}, {1, 2}, {2, 3}, {3, 0}};
    short const a = kEdges[handle][0], b = kEdges[handle][1];
    short const oa = short((a + 2) % 4), ob = short((b + 2) % 4);
    double outline_point::*axis = vertical ? &outline_point::y : &outline_point::x;
    p[a].*axis += d;
    p[b].*axis += d;
    if (about_centre) {
      p[oa].*axis -= d;
      p[ob].*axis -= d;
    }
    if (keep_proportions) {
      // g is positive when the outline grows, whichever edge is dragged.
      double const g = (handle == kTopMid || handle == kLeftMid) ? -d : d;
      double e = vertical ? r * g : g / r;
      // With the opposite edge fixed, the growth is shared by two sides: at ratio 2, pulling the
      // bottom down 10 adds 10 left and right. About the centre the height grows by 20, so each
      // side takes the full 20.
      if (!about_centre) e /= 2;
      if (vertical) {
        p[0].x -= e;
        p[3].x -= e;
        p[1].x += e;
        p[2].x += e;
      } else {
        p[0].y -= e;
        p[1].y -= e;
        p[2].y += e;
        p[3].y += e;
      }
    }
  }
  update_scale_mid(q);
}

bool ScaleDrag::Finish(scl const& q, double* fx, double* fy, float* xfactor, float* yfactor) const {
  // A start size of 0 gives no ratio: that factor stays as it was.
  if (w0 != 0) *fx = (q.p[1].x - q.p[0].x) / w0 * *fx;
  if (h0 != 0) *fy = (q.p[3].y - q.p[0].y) / h0 * *fy;
  *xfactor = float(*fx * 100.0);
  *yfactor = float(*fy * 100.0);
  // Corner drags return before the limits below are applied.
  if (handle < 4) return false;
  bool changed = false;
  for (float* f : {xfactor, yfactor}) {
    // Anything under 0.1 percent, negative values included, becomes 5 percent and not the limit
    // itself.
    if (*f < 0.1f) *f = 5.0f, changed = true;
    else if (*f > 1000.0f) *f = 1000.0f, changed = true;
  }
  // The limited percentages are written back so that factors and percentages agree.
  if (changed) {
    *fx = double(*xfactor) / 100.0;
    *fy = double(*yfactor) / 100.0;
  }
  return changed;
}
