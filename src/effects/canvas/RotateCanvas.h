// Rotate Canvas: the whole document turns by an angle. The base picture grows to the turned extent
// (the uncovered corners take the background colour with a clear mask byte), every image layer
// turns about the document's centre and keeps its place relative to it, the mask channels turn
// with the picture and the selection paths move so that they stay centred. One undo step, recorded
// as "canvas_rotate" with the angle.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenCanvasRotate = 339;
constexpr short kMenuTextCanvasRotate = 339;
constexpr short kRotateCanvasDialog = 42;

// Turns the current document by `degrees`, counter-clockwise as seen. With `ask` a layer that must
// become an image layer first is asked about; false when the user declines (nothing changed) or
// when there is no document or no undo step could be opened (alert 249).
bool do_rotate_document(double degrees, bool ask);
// The half turn: both canvas flips as one undo step, recorded as a turn by 180 degrees.
void rotate_document_half_turn();
// What the dialog answers: true on OK with the angle in degrees (-360 .. 360).
using RotateCanvasDialog = bool (*)(double* degrees);
// The command: `dialog` asks for the angle (none: nothing happens); OK turns the document.
void rotate_document(RotateCanvasDialog dialog);
// Folds an angle in -360 .. 360 into -180 .. 180.
double fold_canvas_angle(double degrees);

void rec_rotate_canvas(float degrees);
bool proc_canvas_rotate(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);
