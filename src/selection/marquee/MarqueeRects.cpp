/*
 * Clamps a point to a picture and builds a rectangle of a given ratio from two points, working
 * only on its arguments and keeping no state between calls.
 */
#include "selection/marquee/MarqueeRects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "picture/model/Picture.h"

void scissor(picture const* pict, Point* point, short size) {
  if (!pict || !point) return;
  point->h = std::max<short>(point->h, 0);
  if (point->h > pict->width - size) point->h = short(pict->width - size);
  point->v = std::max<short>(point->v, 0);
  if (point->v > pict->height - size) point->v = short(pict->height - size);
}

void constrain_rect(Point const* anchor, Point const* current, Rect* out, Rect const* limits, short margin,
                    double ratio) {
  // Written as a negated test so that a NaN ratio is refused along with zero and negative ones;
  // out is then left untouched.
  if (!anchor || !current || !out || !limits || !(ratio > 0)) return;
  Point const a = *anchor;
  int const dh = short(current->h - a.h), dv = short(current->v - a.v);
  int w = std::abs(dh);
  if (dh < 0 && a.h - w + margin < limits->left) w = a.h - margin - limits->left;
  else if (dh >= 0 && a.h + w + margin > limits->right) w = limits->right + margin - a.h;
  int h = std::abs(dv);
  if (dv < 0) {
    if (a.v - h < limits->top) h = a.v - limits->top;
  } else if (dh < 0) {
    if (a.v + h + margin > limits->bottom) h = limits->bottom - margin - a.v;
  } else if (a.v + h + margin > limits->bottom) {
    h = limits->bottom + margin - a.v;
  }
  // Both sides are floored before the division below uses them. With ratio 2, 100 by 30 becomes 60
  // by 30, while 40 by 30 becomes 40 by 20.
  w = std::max(w, 0);
  h = std::max(h, 0);
  // The side too long for the ratio shrinks to the other; a zero height leaves no width.
  if (h == 0 || double(w) / double(h) > ratio) w = int(std::trunc(ratio * h));
  else h = int(std::trunc(double(w) / ratio));
  // The anchor's edges stay put and the size extends to the pointer's side.
  out->left = short(dh < 0 ? a.h - w : a.h);
  out->right = short(dh < 0 ? a.h : a.h + w);
  out->top = short(dv < 0 ? a.v - h : a.v);
  out->bottom = short(dv < 0 ? a.v : a.v + h);
}
