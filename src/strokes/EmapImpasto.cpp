#include "strokes/EmapImpasto.h"

#include "picture/model/Picture.h"

namespace {
// The depth of untouched canvas.
constexpr uint32_t kFlatDepth = 32768;
}  // namespace

bool create_impasto_db(picture* p) {
  if (!p) return false;
  if (p->depth_db.valid()) return true;
  return make_picture_plane(p, kDepthPlane, kFlatDepth, kTileDataInt);
}
