// Rotate: the selected layers turn by an angle the user types or drags. Image layers turn their
// pixels, each about its own centre, and are then placed so that their centres turn about the
// centre of the current layer; shapes turn their points about the mean of their centres. One undo
// step, recorded as "rotate" with the angle.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class cruiser;

constexpr std::uint16_t kTokenRotate = 44;
constexpr short kMenuTextRotate = 44;
constexpr short kRotateDialog = 42;

// What lasts between runs: the angle (degrees, counter-clockwise as seen), the point layers turn
// about and the shapes' matrix (16.16 and 2.30: cos, -sin, sin, cos).
struct RotateState {
  float rotate_angle = 0;
  int32_t rot_center[2] = {0, 0};
  int32_t rot_matrix[4] = {0x40000000, 0, 0, 0x40000000};
  double centerx = 0, centery = 0;
  int ncenters = 0;
};
RotateState& rotate_state();

// The dialog: true on OK with the angle in rotate_state().rotate_angle.
using RotateDialog = bool (*)();
// The command: a selection with no current layer is first lifted into one, a layer that cannot
// turn as pixels is offered to be made one, then `dialog` asks (none: nothing turns).
void do_rotate(RotateDialog dialog);
// Turns the selected layers by rotate_state().rotate_angle in one undo step. Without a current
// image or shape layer (or a group of only one of them) nothing turns, but the document is
// marked changed.
void perform_rotate();
// One layer or group turned about rot_center; other kinds are left alone.
void rotate_cruiser(cruiser* item);

// Token 44, or with `canvas` the canvas rotation's 339, with the angle.
void rec_rotate(bool canvas);
bool proc_rotate(short op, session_channel* channel, token_header* header, char** text, bool alternate);
