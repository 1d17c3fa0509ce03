/*
 * Carries one row per call between the caller's word buffer and a tiled plane. The row counter in
 * the shared context advances each time, so rows go strictly downwards from wherever it starts.
 */
#include "transform/ResizeScans.h"

#include <algorithm>

#include "picture/hooks/PictureHooks.h"

namespace {

void Progress(resize_vars const& v) { host_progress_report(float(v.row) * v.progressStep + v.progressBase); }

}  // namespace

short getscan(void* vars, uint32_t* row) {
  auto& v = *static_cast<resize_vars*>(vars);
  // With top 10 and height 4, row 3 reads plane row 13 and row 4 reads 13 again.
  const int planeRow = std::min(v.top + v.row, v.top + v.height - 1);
  RIP_pb_get(v, planeRow, v.left, v.width, row);
  ++v.row;
  return 0;
}

short putscan(void* vars, uint32_t* row) {
  auto& v = *static_cast<resize_vars*>(vars);
  RIP_pb_put(v, v.top + v.row, v.left, v.width, row);
  ++v.row;
  Progress(v);
  return 0;
}

short getmaskscan(void* vars, uint32_t* row) {
  auto& v = *static_cast<resize_vars*>(vars);
  RIP_pb_get_mask(v, v.top + v.row, v.left, v.width, row, 3, false);
  ++v.row;
  return 0;
}

short putmaskscan(void* vars, uint32_t* row) {
  auto& v = *static_cast<resize_vars*>(vars);
  RIP_pb_put_mask(v, v.top + v.row, v.left, v.width, row, 3, false);
  ++v.row;
  Progress(v);
  return 0;
}
