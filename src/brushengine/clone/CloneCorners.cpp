#include "brushengine/clone/CloneCorners.h"

#include <cstdint>

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushEngineState.h"
#include "picture/hooks/DisplayHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/PictureState.h"

namespace {

// The display of the clone points (the pattern preview shows them too).
constexpr short kClonePointsCategory = 281;

// The side of a pattern instantiated at the 16.16 scale, in 16.16. (Its last pixel is one less;
// dividing side - 1 and taking one off again would lose the pattern's last row and column.)
std::int64_t ScaledSide(int side, std::int32_t scale) { return (std::int64_t(side) << 32) / scale; }

}  // namespace

void reset_clone_cp() {
  clone_cnt = 0;
  clone_awaiting = clone_max;
  clone_delta_h = clone_delta_v = 0;
  master_clone_delta_h = master_clone_delta_v = 0;
}

void set_clone_src_cp_to_corners() {
  if (picture* source = clone_source) {
    double right = source->width - 1, bottom = source->height - 1;
    short whole_right = short(right), whole_bottom = short(bottom);
    // A pattern of the library is cloned at its scale: its far corner is where the scaled
    // pattern ends.
    const DisplayHooks& host = display_hooks();
    const std::int32_t scale = host.pattern_scale ? host.pattern_scale() : 0;
    if (host.current_pattern && host.current_pattern() == source && scale > 0) {
      const std::int64_t h = ScaledSide(source->width, scale), v = ScaledSide(source->height, scale);
      right = double(h) / 65536.0 - 1.0;
      bottom = double(v) / 65536.0 - 1.0;
      whole_right = short(((h + 0x8000) >> 16) - 1);
      whole_bottom = short(((v + 0x8000) >> 16) - 1);
    }
    const double x[4] = {0, right, right, 0};
    const double y[4] = {0, 0, bottom, bottom};
    const short h[4] = {0, whole_right, whole_right, 0};
    const short v[4] = {0, 0, whole_bottom, whole_bottom};
    for (int i = 0; i < 4; ++i) {
      clone_src[i] = ClonePoint{x[i], y[i]};
      clone_org_h[i] = h[i];
      clone_org_v[i] = v[i];
    }
    clone_cnt = clone_max;
    if (clone_awaiting) {
      clone_awaiting = 0;
      for (int i = 0; i < 4; ++i) {
        clone_dest[i] = clone_src[i];
        clone_dest_h[i] = h[i];
        clone_dest_v[i] = v[i];
      }
    }
  } else {
    reset_clone_cp();
  }
  refigure_clone_mapping();
  palette_update_void(kClonePointsCategory, false);
}
