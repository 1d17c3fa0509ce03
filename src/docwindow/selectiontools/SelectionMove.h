// Dragging a selection kept as mask pixels: its bounds follow the pointer as a dotted rectangle and
// the release moves the mask by the whole pixels between press and release.
#pragma once

struct DocEvent;

// Always 0: the drag is over when it returns.
short sel_trans_down(DocEvent const& event);
