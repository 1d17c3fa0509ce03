/*
 * Spins the gradient square while the mouse is held on it: the tracking callback advances the
 * shared ramp angle and asks for a redraw, and release restores the angle saved at the start.
 */
#include "materials/selectors/GradientPalette.h"

#include "base/Event.h"
#include "materials/Gradient.h"
#include "palettes/ControlProcedures.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/Frame.h"

namespace {

constexpr short kUpdateGradSquare = 207;
constexpr std::uint64_t kTurnTicks = 1;
constexpr std::int64_t kTurnStep = 3072;

}  // namespace

void grad_rotates() {
  // The product is taken in 64 bits so that it cannot overflow before the division. A spirality of
  // 65536 adds 3072 a step, 32768 adds 1536, and a negative one turns the other way.
  gradient_state.ramp_angle += std::int32_t(std::int64_t(gradient_state.ramp_spirality) * kTurnStep / 65536);
  palette_update_void(kUpdateGradSquare, true);
}

void grad_square_hit(palettes::palette_obj*, const platform::Event* event) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!event || !backend) return;
  const std::int32_t kept = gradient_state.ramp_angle;
  platform::trackMouseWhileHeld(*backend, event->where, kTurnTicks, [](platform::Point) { grad_rotates(); });
  gradient_state.ramp_angle = kept;
  palette_update_void(kUpdateGradSquare, false);
}

void install_gradient_palette_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::grad_square_hit>(grad_square_hit);
}
