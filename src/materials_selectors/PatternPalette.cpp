/*
 * Ties the offset slider and the pattern square to the shared pattern_source_state. The slider
 * edits offset_slider, which the stuffer loads from pattern_offset and the change procedure copies
 * back before it applies the offset and sends the updates. The square is filled row by row from
 * the clone source at pat_x_org, pat_y_org, and a drag shifts that origin and asks for a new
 * drawing after each move. The palettes reach these functions through the entries that
 * install_pattern_palette_procedures registers.
 */
#include "materials_selectors/PatternPalette.h"

#include "base/Event.h"
#include "materials/patterns/PatternSource.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "palettes/sliders/SliderProcedures.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "selection/FillSourceHooks.h"

namespace {

constexpr short kPreviewMode = 2;
constexpr short kHandCursor = 205;

}  // namespace

void pat_offset_stuffer(slider* s) {
  if (!s) return;
  // The slider keeps a pointer to this long after the call returns, so it has to live in the
  // shared state and not on the stack.
  long& value = pattern_source_state.offset_slider;
  value = pattern_source_state.pattern_offset;
  s->value = &value;
  s->min = 0;
  s->max = 65536;
}

void pat_offset_changeproc() {
  pattern_source_state.pattern_offset = std::int32_t(pattern_source_state.offset_slider);
  apply_pattern_offset();
  palette_update_void(kPatternSquareUpdate, true);
  palette_update_fixed(kPatternOffsetUpdate, pattern_source_state.pattern_offset, true);
}

void compute_pattern_square(char** picture, Rect*, short mode) {
  auto get = fill_source_hooks().clone_get;
  if (mode != kPreviewMode || !picture || !get) return;
  const short rows = pic_rows(picture), columns = pic_columns(picture);
  std::uint32_t* pixels = pic_pixels(picture);
  const PatternSourceState& s = pattern_source_state;
  // Rows are packed without padding: with 30 columns, row 2 starts at pixel 60 and comes from
  // source row pat_y_org + 2.
  for (short y = 0; y < rows; ++y)
    get(short(s.pat_y_org + y), s.pat_x_org, columns, pixels + std::size_t(y) * std::size_t(columns));
}

void pattern_square_hit(palettes::palette_obj* object, const platform::Event* event) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!event || !backend) return;
  if (auto setCursor = window_object_hooks().set_cursor) setCursor(kHandCursor);
  // The click comes in the palette's content; the drag's moves come on the screen.
  platform::Point last = event->where;
  // Adding the content's corner puts the starting point in the same coordinates as the moves;
  // without it the first move would make the origin jump by the window's position.
  if (object && object->palette && object->palette->window) {
    const platform::Rect content = platform::contentRect(*object->palette->window);
    last = platform::Point{content.x + last.x, content.y + last.y};
  }
  PatternSourceState& s = pattern_source_state;
  platform::trackMouse(*backend, event->where, [&](platform::Point at) {
    // The picture follows the pointer: its origin moves the other way.
    s.pat_x_org = short(s.pat_x_org - (at.x - last.x));
    // Each move counts from the previous point, so last must be renewed every time: a pointer
    // going from y 100 to 103 takes pat_y_org from 40 to 37.
    s.pat_y_org = short(s.pat_y_org - (at.y - last.y));
    last = at;
    palette_update_void(kPatternSquareUpdate, true);
  });
  if (auto setCursor = window_object_hooks().set_cursor) setCursor(-1);
}

void install_pattern_palette_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::compute_pattern_square>(compute_pattern_square);
  palettes::register_control_procedure<ProcSlot::pattern_square_hit>(pattern_square_hit);
  palettes::set_slider_procedures("Set Pattern Offset", pat_offset_changeproc, pat_offset_stuffer);
}
