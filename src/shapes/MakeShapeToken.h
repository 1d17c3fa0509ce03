// The script step of a new rectangle or oval: "make_shape type <101|102> top <v> left <h> bottom
// <v> right <h> flags <f>", token 176 (the header and six 16-bit values).
#pragma once

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

// The token's length: the header and six 16-bit values.
constexpr unsigned kMakeShapeTokenLength = 20;

// Records the step in the current recording.
void rec_make_shape(short type, Rect const& rect, short flags);
// Its handler: registers the keyword and token, parses and prints the text form, and plays the
// step back as the tools' release does (refusing types other than 101 and 102 with a message).
bool proc_make_shape(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
