// Printable Colors: every colour of the target goes through the printer's separation and back, so
// that a colour the printer cannot lay down becomes the nearest one it can while a printable one
// stays (up to the model's rounding). The separation is set up for the run unless it is already
// running, which it then leaves running. A dialog with a pane, token 10 without payload.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenEnforcePrintables = 10;
constexpr short kEnforcePrintablesDialog = 104;

// What the dialog answers over `rect` of `target`: true on OK.
using EnforcePrintablesDialog = bool (*)(picture* target, const Rect& rect, bool obey_selection);

// The command: `playback` 0 asks `dialog` first (none: nothing happens).
void do_enforce_printables(short playback, EnforcePrintablesDialog dialog = nullptr);
// The worker over `rect` of `target`, with the separation set up: true when every row was done
// (false after a stop, the frame taken back, or when its rows cannot be had: alert 11).
bool enforce_printables(picture* target, Rect* rect, bool obey_selection, bool preview);

void rec_enforce_printables();
bool proc_enforce_printables(short op, session_channel* channel, token_header* header, char** text,
                             bool alternate);
