// Widening, contracting and bordering selection paths: the offset of one outline (edges moved
// along their right-hand normal, corners mitred), the folds it leaves cut away, and the command
// that asks the amount and offsets the selected paths of the current document.
#pragma once

#include <cstdint>

#include "raster/Queue.h"

struct frisket;

enum WidenKind : short { kWiden = 0, kContract = 1, kBorder = 2 };

// The amounts of the three commands, 16.16 pixels, kept for the run of the program.
struct WidenState {
  int32_t widen_amount = 10 << 16;
  int32_t contract_amount = 10 << 16;
  int32_t border_amount = 10 << 16;
  bool memory_failed = false;
};
WidenState& widen_state_value();
inline WidenState& widen_state = widen_state_value();

// Undo menu texts of the three commands.
constexpr short kWidenUndoText = 231, kContractUndoText = 280, kBorderUndoText = 281;

// Removes the points that lie within 1/256 pixel of their successor (in both x and y).
void compress_degenerates(frisket* f);
// Cuts the loops where the outline crosses itself, keeping the longer part each time.
void trim_self_intersections(frisket* f);
// Offsets the outline and its children by `distance` (16.16; positive outward for a clockwise
// outline) in place. 0, -1 (no memory or coordinates out of range: unchanged) or -2 (the outline
// vanished).
int widen_frisket(frisket* f, int32_t distance);
// Offsets the selected paths of the queue (every path with `all`) by the kind's amount; a path
// that fails stays as it was.
void widen_queue(queue* q, bool all, short kind);
// The command on the current document: asks the amount, saves the paths for undo and offsets the
// selected ones. False when nothing was done (no selected paths, cancelled).
bool do_widen(short kind, bool report);
