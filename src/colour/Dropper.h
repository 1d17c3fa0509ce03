// The dropper: the colour under the pointer in a document becomes the edited colour while the
// button is held; one colour-change token is recorded at the release.
#pragma once

#include <cstdint>

#include "colour/ColourPicker.h"
#include "raster/RasterTypes.h"

class canvas;

struct DropperState {
  bool droppering = false;       // between the press and the release
  bool droppering_mask = false;  // samples the selected mask instead of the image
  Point last_dropper_loc{};      // the last window point sampled
};
DropperState& dropper_state();

// Modifier bits the dropper reads.
enum DropperModifier : uint32_t {
  kDropperCommand = 0x100,
  kDropperShift = 0x200,
  kDropperOption = 0x800,
  kDropperControl = 0x1000,
};

// The composited colour at a document point, or the selected mask's value there as grey.
uint32_t get_dropper_color(canvas* doc, Point doc_point);
// Option alone: the edited colour; Option with one of the two function keys: foreground or background.
e_color_selector get_dropper_color_selector();

// A press: with `multi` the point only starts multi-colour loading (`multi_loading`, may be null).
void dropper_down(canvas* doc, Point window_point, Point doc_point, uint32_t modifiers, bool multi,
                  void (*multi_loading)(Point) = nullptr);
// A move: nothing at the last sampled window point; `doc_point` is the window point in the picture.
void dropper_move(canvas* doc, Point window_point, Point doc_point, bool multi);
void dropper_up(bool multi);
