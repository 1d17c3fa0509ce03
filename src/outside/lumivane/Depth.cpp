/*
 * Blends runs of stored relief into depth rows, pixel by pixel, weighted by how opaque the paint
 * is. One entry point adds regardless of the chosen method; the other follows the method last
 * given to depth_combine_setup, which stays in force for later calls. Both do nothing when the row
 * or the relief is null.
 */
#include "outside/lumivane/Depth.h"

#include <algorithm>

namespace Lumivane {
namespace {

// The one combine state of the framework; everything runs on the main thread.
short g_combine_method = kDepthNone;

inline int32_t relief_of(uint32_t stored) { return int32_t(stored & kPlaneHeightField) - kPlaneNeutral; }

inline int32_t paint_cover(const uint32_t* colour_run, int i) {
  return colour_run ? 255 - int32_t(colour_run[i] >> 24) : 255;
}

// v * cover / 255, rounded to nearest, halves away from zero.
inline int32_t scale_by_cover(int32_t v, int32_t cover) {
  if (cover == 255) return v;
  // The product needs 64 bits: the cover method passes differences of up to 24 bits, which
  // overflow 32 when multiplied by 254.
  int64_t p = int64_t(v) * cover;
  return int32_t(p >= 0 ? (p + 127) / 255 : -((-p + 127) / 255));
}

// The mask must be a block of low bits, since it also serves as the largest value. A sum of -5 is
// stored as 0 and borrows nothing from the bits above.
inline uint32_t with_field(uint32_t word, uint32_t field_mask, int64_t value) {
  int64_t v = std::clamp<int64_t>(value, 0, field_mask);
  return (word & ~field_mask) | uint32_t(v);
}

}  // namespace

void depth_composite_add(uint32_t* depth_row, const uint32_t* depth_run, const uint32_t* colour_run,
                         int32_t scale, int n) {
  if (!depth_row || !depth_run) return;
  const uint32_t field = scale == 0 ? kDepthField : kPlaneHeightField;
  for (int i = 0; i < n; ++i) {
    int32_t cover = paint_cover(colour_run, i);
    if (cover == 0) continue;
    int32_t r = scale_by_cover(relief_of(depth_run[i]), cover);
    depth_row[i] = with_field(depth_row[i], field, int64_t(depth_row[i] & field) + r);
  }
}

void depth_combine_setup(short method) { g_combine_method = method; }

short current_depth_combine_method() { return g_combine_method; }

void call_depth_combine_proc(uint32_t* depth_row, const uint32_t* depth_run, const uint32_t* colour_run,
                             int32_t scale, int n) {
  if (!depth_row || !depth_run) return;
  const short method = g_combine_method;
  if (method != kDepthAdd && method != kDepthCarve && method != kDepthCover) return;
  for (int i = 0; i < n; ++i) {
    int32_t cover = paint_cover(colour_run, i);
    if (cover == 0) continue;
    int64_t here = depth_row[i] & kDepthField;
    int64_t next;
    if (method == kDepthCover) {
      // A stored 32868 with a lift of 491520 aims at 524388. Over a row at 524288 with cover 128,
      // the step is 100 * 128 / 255, rounded to 50, so the row becomes 524338.
      int64_t target = int64_t(depth_run[i] & kPlaneHeightField) + scale;
      next = here + scale_by_cover(int32_t(target - here), cover);
    } else {
      int32_t r = scale_by_cover(relief_of(depth_run[i]), cover);
      next = method == kDepthAdd ? here + r : here - r;
    }
    depth_row[i] = with_field(depth_row[i], kDepthField, next);
  }
}

}  // namespace Lumivane
