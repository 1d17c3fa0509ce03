// The gradient card's square: held down, a spiral gradient turns, and lets go where it was.
#pragma once

#include <cstdint>

namespace palettes {
class palette_obj;
}
namespace platform {
struct Event;
}

// One step of the turning: the angle moves by the spirality's share of a step.
void grad_rotates();
// Turns the square while the button is held, then puts the angle back and draws it again.
void grad_square_hit(palettes::palette_obj* object, const platform::Event* event);
// The procedures under their names.
void install_gradient_palette_procedures();
