/*
 * Works out drag geometry in 16.16 fixed point, widening to 64 bits or double for the intermediate
 * steps and narrowing again at the end.
 */
#include "selection/marquee/DragGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "picture/display/DisplayArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"

void scissor(picture const* pict, int32_t* point, int32_t pixel_width) {
  if (!pict || !point) return;
  // A picture narrower than one screen pixel would give a negative limit; zero keeps the clamp
  // range valid.
  int64_t const right = std::max<int64_t>(0, (int64_t(pict->width) << 16) - pixel_width);
  int64_t const bottom = std::max<int64_t>(0, (int64_t(pict->height) << 16) - pixel_width);
  point[0] = int32_t(std::clamp<int64_t>(point[0], 0, right));
  point[1] = int32_t(std::clamp<int64_t>(point[1], 0, bottom));
}

void constrain_rect(int32_t const* first, int32_t* current, int32_t ratio) {
  if (!first || !current || ratio <= 0) return;
  int64_t const dx = int64_t(current[0]) - first[0], dy = int64_t(current[1]) - first[1];
  double const w = double(std::llabs(dx)), h = double(std::llabs(dy));
  double const r = ratio / 65536.0;
  // The side that falls short of the ratio grows to it.
  double width = w, height = h;
  // With ratio 2.0, a drag of 100 by 80 becomes 160 by 80, and one of 300 by 80 becomes 300 by
  // 150.
  if (w < h * r) width = h * r;
  else height = w / r;
  // A zero offset counts as positive, so a purely vertical drag widens to the right.
  current[0] = int32_t(first[0] + (dx < 0 ? -1 : 1) * int64_t(std::llround(width)));
  current[1] = int32_t(first[1] + (dy < 0 ? -1 : 1) * int64_t(std::llround(height)));
}

int32_t screen_pixel_picture_width(DisplayArea const* area) {
  canvas const* doc = area ? area->GetCanvas() : nullptr;
  if (!doc || doc->zoom <= 0) return 0x10000;
  return int32_t(std::llround(65536.0 * 65536.0 / doc->zoom));
}
