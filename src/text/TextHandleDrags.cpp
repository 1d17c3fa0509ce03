/*
 * Turns pointer positions into new size, ratio, slant, angle and centre values for a text.
 * text_drag_start must run first: it stores the values at the press and picks the fixed point, and
 * the step functions then take that record with the current pointer. Scaling and skewing recompute
 * from the press on each pass, so rounding does not build up, while rotation moves the centre by
 * the difference from the previous pass and needs the caller to keep that angle. A step that
 * returns false has changed nothing.
 */
#include "text/TextObject.h"
#include "text/TextHandleDrags.h"

#include <cmath>

#include "picture/model/TextCruiser.h"
#include "shapes/float/CurveTransformation.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

float length(Vector2D v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool same(Vector2D a, Vector2D b) { return a.x == b.x && a.y == b.y; }
bool finite(float v) { return std::isfinite(v); }

// Brings an angle into 0 to one full turn, both ends allowed: -0.5 becomes about 5.78. The
// argument has to be finite, as the loops work by repeated subtraction or addition.
float into_turn(float a) {
  while (a < 0) a += kTwoPi;
  while (a > kTwoPi) a -= kTwoPi;
  return a;
}

// Sets size and ratio; a size of zero or one that is not a number is refused (the ratio divides
// by it).
bool set_size(CTextObject& text, float width_share, float size) {
  // A width share of 12 in a size of 24 gives ratio 0.5. A negative size passes. Both setters come
  // after the tests, so a refusal leaves the text as it was.
  if (!(size != 0) || !finite(size) || !finite(width_share)) return false;
  text.SetPointSize(size);
  text.SetRatio(width_share / size);
  return true;
}

}  // namespace

short text_drag_start(CTextObject const& text, TextDrag drag, short handle, Rect const& r, Vector2D press,
                      bool shift, TextDragStart* s) {
  float const l = r.left, t = r.top, right = r.right, b = r.bottom;
  float const mx = (l + right) / 2, my = (t + b) / 2;
  s->handle = short(handle & 7);
  s->shift = shift;
  s->press = press;
  text.GetCenter(s->center);
  s->point_size = text.point_size;
  s->ratio = text.ratio;
  s->slant = text.slant;
  s->angle = text.angle;
  s->width = right - l;
  s->height = b - t;
  if (drag == TextDrag::kRotate) {
    s->anchor = Vector2D(mx, my);
    return 217;
  }
  // By handle: the anchor (the opposite corner, or the middle of the opposite side) and the
  // cursor of the scaling drag.
  struct Row {
    float x, y;
    short cursor;
  };
  // Even handles are corners, 1 and 5 the left and right sides, 3 and 7 the top and bottom. Handle
  // 0, bottom left, is anchored at the top right.
  Row const rows[8] = {{right, t, 120}, {right, my, 118}, {right, b, 117}, {mx, b, 119},
                       {l, b, 116},     {l, my, 118},     {l, t, 121},     {mx, t, 119}};
  Row const& row = rows[s->handle];
  s->anchor = Vector2D(row.x, row.y);
  if (drag == TextDrag::kSkew) return (s->handle == 1 || s->handle == 5) ? 123 : 122;
  return row.cursor;
}

bool text_adjust_step(CTextObject& text, TextDragStart const& s, Vector2D m) {
  Vector2D const a = s.anchor;
  if (same(m, a) || same(s.press, a)) return false;
  bool const corner = (s.handle & 1) == 0;
  bool const scale_x = corner || s.handle == 1 || s.handle == 5;
  bool const scale_y = corner || s.handle == 3 || s.handle == 7;
  // A press level with the anchor on one axis would divide by zero; that axis keeps factor 1. With
  // anchor 100, press 0 and pointer -100 the factor is 2, and a centre at 50 moves to 0.
  float sx = s.press.x != a.x ? (m.x - a.x) / (s.press.x - a.x) : 1;
  float sy = s.press.y != a.y ? (m.y - a.y) / (s.press.y - a.y) : 1;
  if (corner && s.shift) {
    // The shorter side sets the common factor. Only its magnitude is taken over, so the other axis
    // keeps its own direction and can still be mirrored.
    if (s.width <= s.height) sx = std::copysign(std::fabs(sy), sx);
    else sy = std::copysign(std::fabs(sx), sy);
  }
  if (sx == 0 || sy == 0) return false;
  Vector2D center = s.center;
  if (scale_x) center.x = a.x + (s.center.x - a.x) * sx;
  if (scale_y) center.y = a.y + (s.center.y - a.y) * sy;
  float const w = scale_x ? s.width_share() * sx : s.width_share();
  float const h = scale_y ? s.height_share() * sy : s.height_share();
  if (!finite(center.x) || !finite(center.y) || !set_size(text, w, w + h)) return false;
  text.SetCenter(center);
  return true;
}

bool text_skew_step(CTextObject& text, TextDragStart const& s, Vector2D m) {
  Vector2D const a = s.anchor;
  if (same(m, a) || same(s.press, a) || (s.handle & 1) == 0) return false;
  bool const sides = s.handle == 1 || s.handle == 5;
  // The centre's share of the way from anchor to press, 0.5 when it lies midway, so it then
  // follows the pointer at half speed. A zero divisor gives a centre that is not finite, refused
  // below.
  float const t = sides ? (s.center.x - a.x) / (s.press.x - a.x) : (s.center.y - a.y) / (s.press.y - a.y);
  Vector2D const center(s.center.x + (m.x - s.press.x) * t, s.center.y + (m.y - s.press.y) * t);
  float slant, size, share, angle;
  if (!sides) {
    slant = s.slant + (m.x - s.press.x) / (s.press.y - a.y);
    float const sy = (m.y - a.y) / (s.press.y - a.y);
    size = s.width_share() + s.height_share() * sy;
    share = s.width_share();
    angle = s.angle;
  } else {
    Vector2D const mv(m.x - a.x, m.y - a.y), sv(s.press.x - a.x, s.press.y - a.y);
    float const ml = length(mv), sl = length(sv);
    Vector2D const u(mv.x / ml, mv.y / ml), w(sv.x / sl, sv.y / sl);
    // For unit vectors these are the sine and cosine of the turn. At 30 degrees the height share
    // shrinks by 0.866 and the slant shifts by 0.577, the tangent.
    float const cross = u.x * w.y - u.y * w.x, dot = u.x * w.x + u.y * w.y;
    angle = into_turn(s.angle + std::asin(std::fmax(-1.0f, std::fmin(1.0f, cross))));
    slant = s.slant - cross / dot;
    share = ml / sl * s.width_share();
    size = s.height_share() * dot + share;
  }
  // A pointer square to the anchor's line gives no slant (dot 0): that pass is left out.
  if (!finite(slant) || !finite(angle) || !finite(center.x) || !finite(center.y)) return false;
  if (!set_size(text, share, size)) return false;
  text.SetSlant(slant);
  text.SetAngle(angle);
  text.SetCenter(center);
  return true;
}

bool text_rotate_step(CTextObject& text, TextDragStart const& s, Vector2D m, float* previous,
                      bool turn_curve) {
  Vector2D const p = s.anchor;
  if (same(m, p)) return false;
  // y is negated because it grows downwards in the picture, which makes counterclockwise angles
  // positive.
  float const b0 = std::atan2(-(s.press.y - p.y), s.press.x - p.x);
  float angle = s.angle + std::atan2(-(m.y - p.y), m.x - p.x) - b0;
  if (s.shift) angle = std::round(angle / (kTwoPi / 8)) * (kTwoPi / 8);
  angle = into_turn(angle);
  float const d = angle - *previous;
  Vector2D c;
  text.GetCenter(c);
  float const dx = c.x - p.x, dy = c.y - p.y;
  float const co = std::cos(d), si = std::sin(d);
  // Turns the current centre about the pivot by d. A quarter turn takes a centre 10 to the right
  // of the pivot to 10 above it. When the angle wraps, d is off by a full turn, which sine and
  // cosine ignore.
  text.SetCenter(Vector2D(p.x + co * dx + si * dy, p.y - si * dx + co * dy));
  text.SetAngle(angle);
  if (turn_curve && text.curve_mode != 0 && text.curve) {
    text.curve->SetCurveAngle(text.curve->GetCurveAngle() + d);
    text.curve->RotateCurve();
  }
  *previous = angle;
  return true;
}
