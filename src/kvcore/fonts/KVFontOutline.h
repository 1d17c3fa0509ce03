#pragma once
// Hands a FreeType outline to the five outline call-backs: one begin path per contour (with
// the cubic flag of the face), its segments, one end path. Coordinates are multiplied by scale;
// FreeType's y already grows upwards. A line of zero length (FreeType closes every contour with
// a line back to its start, even when it is already there) is dropped.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "kvcore/fonts/KVFont.h"

// 0, the first non-zero status a call-back returned, or 0x80010042 for a damaged outline.
long KVDecomposeOutline(FT_Outline const& outline, bool cubic, float scale,
                        KVOutlineCallbacks const& callbacks, void* context);
