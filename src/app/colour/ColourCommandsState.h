// What the colour commands and their dialogs keep between calls: the open dialogs the
// argument-less procedures reach, and the context the hooks were installed with. One record,
// reached through colour_commands_state(); a test that must start afresh assigns it a default
// record.
#pragma once

struct SwatchSizes;
namespace platform {
class Dialog;
}
namespace app {
struct AppContext;
}

struct ColourCommandsState {
  // The Swatch Size dialog's sizes while it is open, for its sliders' change procedure.
  SwatchSizes* swatch_sizes = nullptr;
  // The open gradient editor.
  platform::Dialog* gradient_editor = nullptr;
  // What the colour mixer's hooks and the colour controls' hooks were installed with.
  app::AppContext* mixer_context = nullptr;
  app::AppContext* controls_context = nullptr;
};

ColourCommandsState& colour_commands_state();
