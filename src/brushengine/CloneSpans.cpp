#include "brushengine/CloneSpans.h"

#include "brushengine/CloneCoordinates.h"
#include "brushengine/CloneMapping.h"
#include "brushengine/HostRecords.h"

namespace {

constexpr uint32_t kOutsideSelection = 0xFF000000u;

picture* CloneSource() { return glbTessary.clone_source ? *glbTessary.clone_source : nullptr; }

// One source pixel at a 16.16 position (held in 64 bits, so that stepping along a long span cannot
// overflow).
void Sample(picture* source, int64_t sx, int64_t sy, uint32_t* out) {
  if (!source->wrap_enabled) {
    const int64_t column = sx >> 16, row = sy >> 16;
    if (column < 0 || row < 0 || column >= source->width || row >= source->height) {
      *out |= kOutsideSelection;
      return;
    }
  }
  if (!glbFunc.pb_get_tmap_neighborhood || !glbFunc.interpolate_neighborhood) return;
  uint32_t top[2], bottom[2];
  unsigned short fx = 0, fy = 0;
  glbFunc.pb_get_tmap_neighborhood(source, kColourPlane, long(sx), long(sy), top, bottom, &fx, &fy, nullptr,
                                   0);
  *out = glbFunc.interpolate_neighborhood(top, bottom, fx, fy);
}

// Each destination pixel centre mapped on its own through the four-point map.
void QuadSpan(short h, short v, short count, uint32_t* out) {
  picture* source = CloneSource();
  if (!source) return;
  for (int i = 0; i < count; ++i) {
    const double centre[2] = {h + 0.5 + i, v + 0.5};
    double mapped[2];
    map_clone_quad(centre, mapped);
    Sample(source, pixel_to_fixed(mapped[0]), pixel_to_fixed(mapped[1]), out + i);
  }
}

}  // namespace

void get_affine_clone_span(short h, short v, short count, uint32_t* out) {
  picture* source = CloneSource();
  if (!source) return;
  const double* m = clone_lxf;
  const double x = h + 0.5, y = v + 0.5;
  int64_t sx = pixel_to_fixed(x * m[0] + y * m[2] + m[4]);
  int64_t sy = pixel_to_fixed(x * m[1] + y * m[3] + m[5]);
  // One destination pixel to the right moves the source position by (a, b), added rather than
  // recomputed.
  const int64_t step_x = pixel_to_fixed(m[0]), step_y = pixel_to_fixed(m[1]);
  for (int i = 0; i < count; ++i, sx += step_x, sy += step_y) Sample(source, sx, sy, out + i);
}

void get_perspective_clone_span(short h, short v, short count, uint32_t* out) { QuadSpan(h, v, count, out); }
void get_bilinear_clone_span(short h, short v, short count, uint32_t* out) { QuadSpan(h, v, count, out); }
