#include "strokes/CloneType.h"

#include "brushengine/clone/CloneCorners.h"
#include "brushengine/clone/CloneMapping.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"
#include "strokes/CloneFlags.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"

uint8_t clone_type = 0;
bool reset_clone_points_on_brush_build = true;

namespace {

constexpr short kClonePointsCategory = 281;  // the clone point display
constexpr short kCloneTypeCategory = 102;
constexpr std::uint16_t kCloneTypeParameter = 78;

short PairsOf(uint8_t type) {
  const CloneTypeRow* row = clone_type_row(type);
  return row ? row->pairs : 0;  // an unknown type is taken as type 0
}

}  // namespace

void set_clone_type(uint8_t type, bool quiet_if_unchanged, bool force) {
  const bool changed = bdef.clone_type != type;
  if (force || changed) {
    const short pairs = PairsOf(type);
    if (pairs != clone_max) {
      clone_max = pairs;
      // A type of another number of pairs starts from the source's corners on both sides.
      set_clone_src_cp_to_corners();
      for (int i = 0; i < 4; ++i) {
        clone_dest[i] = clone_src[i];
        clone_dest_h[i] = clone_org_h[i];
        clone_dest_v[i] = clone_org_v[i];
      }
    }
  }
  bdef.clone_type = type;
  clone_type = type;
  if (force || changed) {
    clone_delta_h = clone_delta_v = 0;
    master_clone_delta_h = master_clone_delta_v = 0;
    refigure_clone_mapping();
  }
  palette_update_void(kClonePointsCategory, false);
  if (changed || !quiet_if_unchanged) rec_short_parameter_change(kCloneTypeParameter, type);
  palette_update_short(kCloneTypeCategory, type, false);
  show_clone_flags();
  // Tracing paper shows a source that lies under the document as it is: a mapping that turns or
  // bends it has no such place.
  if (type > 1)
    if (auto off = stroke_hooks().clear_tracing_paper) off();
}
