/*
 * Copies the wrap settings between a picture's separate fields and one picture_wrap value, in both
 * directions.
 */
#include "picture/model/PictureWrap.h"

#include "picture/model/Picture.h"

picture_wrap wrap_of(const picture* p) {
  picture_wrap w;
  // A null picture reads as the defaults, with wrap off.
  if (!p) return w;
  w.enabled = p->wrap_enabled != 0;
  w.mode = p->wrap_mode;
  w.shift = p->wrap_shift;
  w.extra[0] = p->wrap_extra[0];
  w.extra[1] = p->wrap_extra[1];
  return w;
}

void set_wrap(picture* p, const picture_wrap& wrap) {
  if (!p) return;
  p->wrap_enabled = wrap.enabled ? 1 : 0;
  p->wrap_mode = wrap.mode;
  p->wrap_shift = wrap.shift;
  p->wrap_extra[0] = wrap.extra[0];
  p->wrap_extra[1] = wrap.extra[1];
}

void forget_wrap(picture* p) { set_wrap(p, picture_wrap{}); }
