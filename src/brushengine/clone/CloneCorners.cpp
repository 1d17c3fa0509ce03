#include "brushengine/clone/CloneCorners.h"

#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushEngineState.h"
#include "picture/model/PictureState.h"

void set_clone_src_cp_to_corners() {
  if (picture* source = clone_source) {
    const short right = short(source->width - 1), bottom = short(source->height - 1);
    const short h[4] = {0, right, right, 0};
    const short v[4] = {0, 0, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
      clone_src[i] = ClonePoint{double(h[i]), double(v[i])};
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
    clone_cnt = 0;
  }
  refigure_clone_mapping();
}
