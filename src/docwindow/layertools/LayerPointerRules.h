// The small decisions of the layer pointer's press, apart from the window so that they can be
// checked one by one: what makes a double click, when the pointer has left the press's dead zone,
// what an Alt press does to the layer it lands on, and which layers a rubber band picks.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// The press before this one: its time in ticks and its window point.
struct PointerPress {
  bool known = false;
  std::uint64_t ticks = 0;
  Point at{0, 0};
};

// Two presses within this many pixels of each other on both axes may make a double click.
constexpr int kDoubleClickReach = 4;
// The pointer moves nothing until it is more than this many pixels from the press on an axis.
constexpr int kDragDeadZone = 5;
// A rubber band narrower and lower than this many screen pixels selects nothing.
constexpr int kRubberBandMinimum = 3;

// The press at `at` at `ticks` completes a double click with `previous`: it came within
// `double_ticks` of it and within kDoubleClickReach pixels in both directions.
bool is_double_click(PointerPress const& previous, std::uint64_t ticks, Point at, std::uint64_t double_ticks);
// The pointer at `at` has left the dead zone about `press`.
bool left_dead_zone(Point press, Point at);

// What an Alt press does to the layer it acts on before the drag.
enum class AltPress : std::uint8_t {
  kNothing,    // no Alt, or the press already floated a copy of the selection
  kImprint,    // a floating selection held by an image layer: a copy is imprinted into that layer
  kDuplicate,  // the selected layers are duplicated and the copies are dragged
};
// `copy` is the Alt key; `floated_copy` that this press floated a copy of the selection;
// `floating_on_layer` that the target is an image layer floating over another image layer (not
// the document).
AltPress alt_press(bool copy, bool floated_copy, bool floating_on_layer);

// The rubber band spanned by two window points selects: it is at least kRubberBandMinimum pixels
// wide or high.
bool band_selects(Point a, Point b);
// Two rectangles overlap or touch (right and bottom edges count as inside).
bool rects_touch(Rect const& a, Rect const& b);
