/*
 * Switches the clone source to a picture and works out its pattern offset, telling the rest of the
 * program through optional hooks.
 */
#include "materials/PatternSource.h"

#include "materials/MaterialHooks.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "raster/math/FixedMath.h"
#include "scripting/tokens/ChangedMask.h"

PatternSourceState pattern_source_state;

namespace {

constexpr std::uint32_t kCloneSourceChanged = 64;
// The Clone Source menu's first item is the pattern.
constexpr short kPatternMenuItem = 1;

}  // namespace

// A wrap_shift of 50 on a tile 200 wide gives 16384, a quarter in 16.16. The size tests keep a
// zero divisor out.
std::int32_t pattern_offset_fraction(const picture* p) {
  if (!p) return 0;
  if (p->wrap_mode == 2 && p->width > 0) return FixRatio(p->wrap_shift, p->width);
  if (p->wrap_mode == 3 && p->height > 0) return FixRatio(p->wrap_shift, p->height);
  return 0;
}

void set_clone_to_pattern(picture* p) {
  const MaterialHooks& hooks = material_hooks();
  if (hooks.check_clone_source_item) hooks.check_clone_source_item(kPatternMenuItem);
  if (hooks.clear_clone_tracing) hooks.clear_clone_tracing();
  changed_mask() |= kCloneSourceChanged;
  // Set before the two later hooks, so they run with the new source in place.
  clone_source = p;
  picture_state.clone_movie = false;
  if (hooks.clone_points_to_corners) hooks.clone_points_to_corners();
  if (hooks.impasto_new_clone) hooks.impasto_new_clone();
  // A null picture has still cleared the source and run the hooks; only the pattern marking is
  // skipped.
  if (!p) return;
  p->wrap_enabled = 1;
  pattern_source_state.pattern_offset = pattern_offset_fraction(p);
}
