// Apply Marbling: the marbling dialog, then the current recipe pulled through the target as one
// undo step, and the apply_marbling script step.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;
struct queue;
struct marble_settings;

constexpr short kAlertMarblingNoUndoFrame = 249;

// The dialog that edits the current recipe over `area` of `source`: true on OK with `steps` and
// `quality` replaced.
using MarblingDialog = bool (*)(picture* source, picture* document, Rect* area, queue* steps, short* quality);

// The one step the script step carries, in 16.16 (pull signed), and its direction. Recording
// writes the first step of the recipe applied; playing back overwrites them.
struct MarblingTokenStep {
  std::int32_t spacing = 0x2aab;
  std::int32_t offset = 0;
  short horizontal = 1;
  std::int32_t pull = 0x8000;
  std::int32_t waviness = 0x8000;
  std::int32_t wavelength = 0x4000;
  std::int32_t phase = 0;
};
MarblingTokenStep& marbling_token_step();
// A step from the token's fields, and the token's fields from a step.
marble_settings marble_step_from_token(const MarblingTokenStep& t);
MarblingTokenStep token_step_from_marble(const marble_settings& s);

// The command: `dialog` null during playback (no dialog; layers are committed without asking).
// Playback with an empty current recipe applies the token's step as a recipe of one step.
void do_marbleize(MarblingDialog dialog);
void rec_marbleize();
bool proc_marbleize(short op, session_channel* channel, token_header* header, char** text, bool alternate);
