// The points of a text's path, dragged with the shape tools: a press picks the point under the
// pointer (or, with Command or Control inside the text, the whole text along its path), the
// moves past a small dead zone move it, and the release tells the caller to record the path. Adding a point
// drags the new one; removing one is a click. The tracking belongs to the caller, which feeds each pointer
// position in picture pixels and in window pixels.
#pragma once

#include <cstdint>

#include "picture/records/FloatGeometry.h"

class text_cruiser;

// The undo menu texts of the drags.
inline constexpr short kUndoTextCurveMove = 315;
inline constexpr short kUndoTextCurveEdit = 12;
// Moves of at most this many window pixels from the press (both ways) are ignored.
inline constexpr int kTextCurveDeadZone = 3;

// The keys held at the press, as the drags read them.
struct TextCurveKeys {
  bool shift_only = false;               // exactly Shift: a wing's partner mirrors it
  bool command_or_control_only = false;  // exactly one of them: the first move toggles corner
  bool command_or_control = false;       // either held: a press on the text carries it
};

struct TextCurveDrag {
  text_cruiser* layer = nullptr;
  int point = -1;      // the handle moved
  bool whole = false;  // the whole text along its path
  bool mirror = false;
  bool toggle = false;
  bool accepted = false;         // past the dead zone
  bool moved = false;            // some move changed the path
  bool undo_open = false;        // a frame holds the path as it was
  int press_h = 0, press_v = 0;  // window pixels
  Vector2D offset{0, 0};         // the path's start less the press, carried with the whole text
};

// A press at `p` (picture pixels; `window_h`, `window_v` in window pixels) with `scale` picture
// pixels per window pixel. False when nothing is under it: no point, and not a press with
// Command or Control strictly inside the text.
bool text_curve_point_down(text_cruiser* layer, Vector2D p, int window_h, int window_v, float scale,
                           TextCurveKeys const& keys, TextCurveDrag* drag);
// One pointer position of the drag; true when the path changed. The first accepted move opens the
// undo step.
bool text_curve_point_step(TextCurveDrag& drag, Vector2D p, int window_h, int window_v);
// The release: true when the path changed, for the caller to record it.
bool text_curve_point_up(TextCurveDrag& drag);

// Adds a point at `p` and starts dragging it (one undo step for both); false, with nothing
// changed, when a point lies under `p`.
bool text_curve_add_down(text_cruiser* layer, Vector2D p, int window_h, int window_v, float scale,
                         TextCurveKeys const& keys, TextCurveDrag* drag);
// Removes the point under `p` as one undo step: false when none is there. The caller records the
// path after a removal.
bool text_curve_remove_down(text_cruiser* layer, Vector2D p, float scale);
