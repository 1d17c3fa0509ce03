/*
 * Turns a picture into the clone source with tiling switched on, and keeps the current library
 * pattern's type and offset in step with the controls. The offset is held twice:
 * pattern_source_state.pattern_offset is the 16.16 fraction the slider uses, and the picture's
 * wrap_shift is the same offset in pixels. pattern_offset_fraction goes from pixels to fraction
 * and apply_pattern_offset goes back. The controls' type is the picture's wrap_mode less one.
 */
#include "materials/patterns/PatternSource.h"

#include <algorithm>

#include "materials/MaterialHooks.h"
#include "materials/patterns/PatternState.h"
#include "materials/patterns/PatternTokens.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "raster/math/FixedMath.h"
#include "scripting/tokens/ChangedMask.h"

PatternSourceState pattern_source_state;

namespace {

constexpr std::uint32_t kCloneSourceChanged = 64;
// The Clone Source menu's first item is the pattern.
constexpr short kPatternMenuItem = 1;
constexpr std::int32_t kOne = 65536;

// The cloning code's side of a new source (the menu aside).
void become_clone_source(picture* p, bool keepMovie) {
  const MaterialHooks& hooks = material_hooks();
  if (hooks.clear_clone_tracing) hooks.clear_clone_tracing();
  changed_mask() |= kCloneSourceChanged;
  // Read before clone_source is overwritten on the next line; afterwards the comparison would hold
  // for every p and the movie flag would outlive a change of source.
  const bool wasSource = clone_source == p;
  clone_source = p;
  if (!(keepMovie && wasSource)) picture_state.clone_movie = false;
  if (hooks.clone_points_to_corners) hooks.clone_points_to_corners();
  if (hooks.impasto_new_clone) hooks.impasto_new_clone();
}

void define(canvas* doc, bool keepMovie) {
  become_clone_source(doc, keepMovie);
  doc->wrap_enabled = 1;
  doc->wrap_mode = 1;
}

// A pattern that is a document keeps its tiling with the document.
void mark_changed(picture* p) {
  if (p->is_document) static_cast<canvas*>(p)->changed = true;
}

}  // namespace

std::int32_t pattern_offset_fraction(const picture* p) {
  if (!p) return 0;
  // A shift of 50 pixels on a width of 200 gives 0.25, which is 16384 in 16.16. The size test
  // keeps a zero side out of the division.
  if (p->wrap_mode == 2 && p->width > 0) return FixRatio(p->wrap_shift, p->width);
  if (p->wrap_mode == 3 && p->height > 0) return FixRatio(p->wrap_shift, p->height);
  return 0;
}

void set_clone_to_pattern(picture* p) {
  const MaterialHooks& hooks = material_hooks();
  if (hooks.check_clone_source_item) hooks.check_clone_source_item(kPatternMenuItem);
  become_clone_source(p, false);
  // A null picture has cleared the source by now, while pattern_offset keeps its last value.
  if (!p) return;
  p->wrap_enabled = 1;
  pattern_source_state.pattern_offset = pattern_offset_fraction(p);
}

short get_pattern_type() {
  const picture* p = GetCurrentPatternFromLibrary();
  return p ? short(p->wrap_mode - 1) : short(1);
}

void set_pattern_type(short type) {
  picture* p = GetCurrentPatternFromLibrary();
  if (!p || type < 0 || type > 2) return;
  p->wrap_mode = short(type + 1);
  mark_changed(p);
  palette_update_void(kPatternSquareUpdate, false);
  if (type == 0) {
    p->wrap_shift = 0;
    pattern_source_state.pattern_offset = 0;
    palette_update_fixed(kPatternOffsetUpdate, 0, false);
  }
  palette_update_short(kPatternTypeUpdate, type, false);
  rec_pattern_options();
}

bool apply_pattern_offset() {
  picture* p = GetCurrentPatternFromLibrary();
  if (!p || (p->wrap_mode != 2 && p->wrap_mode != 3)) return false;
  const std::int64_t side = p->wrap_mode == 2 ? p->width : p->height;
  // Rounded to the nearest pixel: 16384 on a side of 200 gives (3276800 + 32768) / 65536 = 50. The
  // product is taken in 64 bits because a fraction of 65536 times a side of 32768 would already
  // pass 32.
  p->wrap_shift = short((std::int64_t(pattern_source_state.pattern_offset) * side + kOne / 2) / kOne);
  return true;
}

void set_pat_offset(std::int32_t fraction) {
  pattern_source_state.pattern_offset = std::clamp(fraction, 0, kOne);
  // Without a pattern of wrap_mode 2 or 3 the clamped fraction is still kept, so a later
  // apply_pattern_offset can use it.
  if (!apply_pattern_offset()) return;
  palette_update_fixed(kPatternOffsetUpdate, pattern_source_state.pattern_offset, false);
  palette_update_void(kPatternSquareUpdate, false);
}

void pat_offset_respond() {
  apply_pattern_offset();
  palette_update_void(kPatternSquareUpdate, false);
  rec_pattern_options();
}

void init_patterns() {
  palette_update_short(kPatternTypeUpdate, get_pattern_type(), false);
  palette_update_fixed(kPatternScaleUpdate, GetPatternScale(), false);
}

void do_define_pattern(bool keepMovie) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  define(doc, keepMovie);
  rec_define_pattern();
}

void toggle_pattern(bool keepMovie) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  if (doc->wrap_enabled) {
    doc->wrap_enabled = 0;
    return;
  }
  define(doc, keepMovie);
  rec_toggle_pattern();
}
