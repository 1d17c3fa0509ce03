// The hand tool's Shift-drag on a pattern document: the image scrolls within itself while the
// pointer moves, and the whole drag is one undo step and one script step.
#pragma once

struct DocEvent;

// True when the event's document tiles seamlessly, so that a Shift-drag of the hand shifts it.
bool pattern_shift_applies(DocEvent const& event);
void pattern_shift_down(DocEvent const& event);
