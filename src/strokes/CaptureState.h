// The captured dab: the pen picture taken from a rectangle of the document, its script token
// (124, "capture_brush", no payload) and freeing it.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenCaptureBrush = 124;
// The dab type of a captured pen picture.
constexpr short kCapturedDabType = 3;

// Frees the current pen picture (penpic_body) and clears its size.
void zap_penpic();

// The grey byte of one document pixel (0x..RRGGBB): the inverted mean of its channels, black
// full paint (255), white none (0).
unsigned char capture_dab_value(unsigned long pixel);

// Capture Dab: the current document's rectangle selection becomes the pen picture, the brush's
// dab type Captured, the brush rebuilt and the capture recorded. Nothing happens without a
// rectangle selection or with a layer current. Out of memory leaves no pen picture (empty, both
// counts 0), shows the out-of-memory alert and records nothing.
void capture_penpic();

void rec_capture_brush();
bool proc_capture_brush(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);

// Tells the Brush Creator that the current brush changed, through the brush engine host's entry
// that the Creator's controller fills; nothing while it is unfilled.
void build_brush_notify_change();
