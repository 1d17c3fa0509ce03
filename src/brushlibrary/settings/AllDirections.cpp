/*
 * Keeps one control value and spreads it over parameters 152 to 164, looking up each slider member
 * by its number.
 */
#include "brushlibrary/settings/AllDirections.h"

#include "brushlibrary/settings/BrushSettings.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/Recorders.h"

long global_direction_all = 0;

namespace {

constexpr short kParameterAllDirections = 110;
// The direction sliders' parameters, in the order "direction_slider" sets them.
constexpr short kFirstDirection = 152, kLastDirection = 164;

template <class F>
void each_direction(F&& f) {
  // A number without a slider member is skipped.
  for (short p = kFirstDirection; p <= kLastDirection; ++p)
    if (const BrushSliderMember* m = brush_slider_member(p)) f(*m);
}

}  // namespace

void set_all_directions(long value) {
  global_direction_all = value;
  each_direction([value](const BrushSliderMember& m) { brush_slider_set(m, value); });
}

void all_directions_changeproc() {
  // Each member's own global takes the value before its change call is made; recording waits for
  // the release.
  each_direction([](const BrushSliderMember& m) {
    *m.global = global_direction_all;
    brush_slider_change(m);
  });
}

void all_directions_stuffer(slider* s) {
  // The slider works on the global itself, so the drag and release procedures read the value from
  // there.
  if (s) s->value = &global_direction_all;
}

void all_directions_respond_proc() {
  rec_long_parameter_change(kParameterAllDirections, global_direction_all);
}

void update_all_directions_global() { global_direction_all = global_direction_size; }
