// A dab painted across the edge of a pattern document is stored again on the opposite edges:
// once at its place and once on each of the eight neighbouring tiles of the pattern.
#pragma once

#include "picture/model/Picture.h"
#include "raster/RasterTypes.h"

using SymmetryStoreProc = void (*)(picture* p, Point pt, long* pos, void* context);
using SymmetryStoreProcFixed = void (*)(picture* p, long* pos, void* context);

// The iterator behind the enumerations.
struct WrapAroundState {
  int step = 0;
};
void traverse_wrap_around_aliases(WrapAroundState& state);
// Moves the point and the 16.16 position (x, y) to the next copy; false when there is none.
bool next_wrap_around_alias(WrapAroundState& state, Point* pt, long* pos, picture* p);
bool next_wrap_around_alias_2(WrapAroundState& state, long* pos, picture* p);

// The same walk on a real point of p itself, by p's own pattern settings, from alias state `index`
// (0 at the start): false, with the point back where it started, after the eighth copy (and at
// once on a picture without wrap-around).
bool next_wrap_around_alias_float(short& index, float& x, float& y, picture* p);

void enumerate_pattern_symmetries(picture* p, Point pt, long* pos, void* context, SymmetryStoreProc proc);
void enumerate_pattern_symmetries_fixed(picture* p, long* pos, void* context, SymmetryStoreProcFixed proc);
