// Presses in the document window while the mosaic dialog runs: the space bar moves or zooms the
// view, otherwise the chosen tool takes the press and follows the pointer until the button comes
// up (through the tablet spooler for the lay and erase strokes).
#pragma once

#include <cstdint>
#include <functional>

#include "mosaic/tools/TileEditing.h"

struct DocEvent;
struct stroke_sample;
namespace platform {
class Backend;
}

// What the dialog keeps for the rest of the run: the tool, the page of sliders, where the dialog
// stood, and what the lay tool's modifiers last chose.
struct MosaicDialogState {
  short tool = 1;  // 1 lay, 2 erase, 3 colour, 4 select
  short slider_page = 1;
  bool first_use = true;
  int left = 0, top = 0;
  // The lay tool's last modifier action: 0 none, 1 erase (Shift), 2 colour pick (Option),
  // 3 parameter pick (Command).
  short lay_modifiers = 0;
  TileColourMode colour_mode = TileColourMode::kColour;
};
MosaicDialogState& mosaic_dialog_state();

// Why the dialog must look again after a press: the tile count or the sliders changed.
struct MosaicPressResult {
  bool tiles_changed = false;
  bool parameters_changed = false;
};
MosaicPressResult mosaic_document_press(platform::Backend& backend, DocEvent const& event);

// A press followed to its release: the tablet's samples while it delivers them, else the
// pointer's, and those still queued when the button came up (up to the pen's lift).
using SampleTaker = std::function<void(stroke_sample const&)>;
void follow_stroke(platform::Backend& backend, DocEvent const& event, SampleTaker const& take);
