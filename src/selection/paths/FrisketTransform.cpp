#include "selection/paths/FrisketTransform.h"

#include <cmath>

#include "picture/records/Frisket.h"

FrisketTransform frisket_transform;

namespace {

int32_t product(int32_t a, int32_t b) { return int32_t(std::trunc(double(a) * double(b) / 65536.0)); }

template <typename Map>
void walk(queue* q, Map const& map) {
  for (queue* e = q->next; e && e != q; e = e->next) {
    auto* f = static_cast<frisket*>(e);
    if (f->points)
      for (int i = 0; i <= f->npoints; ++i) map(f->points + 2 * i);
    walk(&f->holes, map);
  }
}

}  // namespace

void rotate_frisket_queue(queue* q) {
  FrisketTransform const t = frisket_transform;
  walk(q, [&t](int32_t* p) {
    int32_t const dx = p[0] - t.oldcenter_x, dy = p[1] - t.oldcenter_y;
    p[0] = product(t.xx, dx) + product(t.yx, dy) + t.center_x;
    p[1] = product(t.yy, dy) + product(t.xy, dx) + t.center_y;
  });
}

void scale_frisket_queue(queue* q, int32_t const* old_center, int32_t sx, int32_t sy,
                         int32_t const* new_center) {
  walk(q, [&](int32_t* p) {
    p[0] = new_center[0] + product(p[0] - old_center[0], sx);
    p[1] = new_center[1] + product(p[1] - old_center[1], sy);
  });
}
