// Reading the pixels a document's top undo frame saved before the change it records.

#include <algorithm>

#include "picture/model/Sampling.h"
#include "picture/model/UndoFrame.h"

namespace {

// The saved colour plane of the top frame, or none.
IPictureDatabase* saved_colour(canvas* doc) {
  undo_stack_entry* frame = doc ? top_undo_frame(doc) : nullptr;
  if (!frame || !undo_frame_has_ud(frame) || !frame->ud.valid()) return nullptr;
  return frame->ud;
}

// Keeps the left (or upper) pixel of a pair inside [0, size): the pair's second pixel repeats the
// first in a picture one pixel wide.
int64_t clamp_pair(int64_t v, int size) {
  const int64_t hi = (int64_t(size) << 16) - 0x10001;
  return std::max<int64_t>(0, std::min(v, hi));
}

}  // namespace

uint32_t load_pixel_undo(canvas* doc, short x, short y) {
  IPictureDatabase* saved = saved_colour(doc);
  if (!saved || doc->width < 1 || doc->height < 1) return 0;
  x = std::clamp<short>(x, 0, short(doc->width - 1));
  y = std::clamp<short>(y, 0, short(doc->height - 1));
  uint32_t value = 0;
  RIP_pb_get(saved, y, x, 1, &value);
  return value;
}

uint32_t pb_get_tmap_undo(canvas* doc, long x, long y) {
  IPictureDatabase* saved = saved_colour(doc);
  if (!saved) return 0;
  const picture* target = top_undo_frame(doc)->target ? top_undo_frame(doc)->target : doc;
  const int width = target->width, height = target->height;
  if (width < 1 || height < 1) return 0;
  const int64_t px = clamp_pair(int64_t(x) - 0x8000, width), py = clamp_pair(int64_t(y) - 0x8000, height);
  const int ix = int(px >> 16), iy = int(py >> 16);
  const int32_t fx = int32_t((px & 0xFFFF) >> 1), fy = int32_t((py & 0xFFFF) >> 1);
  uint32_t upper[2] = {0, 0}, lower[2] = {0, 0};
  if (width == 1 || height == 1) {
    // Too small for a pair: every neighbour past the edge is the edge pixel.
    const int ix1 = std::min(ix + 1, width - 1), iy1 = std::min(iy + 1, height - 1);
    RIP_pb_get(saved, iy, ix, 1, &upper[0]);
    RIP_pb_get(saved, iy, ix1, 1, &upper[1]);
    RIP_pb_get(saved, iy1, ix, 1, &lower[0]);
    RIP_pb_get(saved, iy1, ix1, 1, &lower[1]);
  } else {
    RIP_pb_get(saved, iy, ix, 2, upper);
    RIP_pb_get(saved, iy + 1, ix, 2, lower);
  }
  return interpolate_neighborhood(upper, lower, static_cast<unsigned short>(fx),
                                  static_cast<unsigned short>(fy));
}
