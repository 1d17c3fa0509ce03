// The path adjuster's transform box: a press on a hot spot scales the selected paths about the
// opposite handle (Shift keeps the proportions), or with Command skews them from an edge or turns
// them about their centre. Only the box follows the pointer; the paths change once, at the release,
// in one undo step.
#pragma once

#include <cstdint>

struct DocEvent;
class TsryEditArea;

// The scale drag runs across events: its press, every later pointer move, and std_terminate at the
// release. frisket_adjusting() is true in between.
void frisket_adjust_down(DocEvent const& event, short handle);
void frisket_adjust_move(DocEvent const& event);
bool frisket_adjusting();
// The skew (odd handles) and rotate drags follow the pointer themselves and end the transform.
void frisket_skew_down(DocEvent const& event, short handle);
void frisket_rot_down(DocEvent const& event);
// Applies the transform of the drag to the selected paths and ends it.
void std_terminate(TsryEditArea* area);
