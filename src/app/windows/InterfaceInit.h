// The interface's first state, set once the palettes exist: the colour picker, the paper, the
// gradient and the layers list show what is current, the fill settings, the selection and layer
// readouts and the mask list start over, and the paper and image lists are drawn.
#pragma once

#include <span>

namespace app {

struct InterfaceStep {
  const char* name;
  void (*run)();
};

// What init_interface runs, in order.
std::span<const InterfaceStep> interface_steps();

// Runs the steps when there are palettes to show them; otherwise nothing. The workspace calls it
// when it builds the interface (at start-up and after a switch of workspace).
void init_interface();

// Told the name of each step as it runs (tests); null for none.
void set_interface_step_observer(void (*observer)(const char* step));

}  // namespace app
