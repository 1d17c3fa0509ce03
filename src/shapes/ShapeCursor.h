// The shape tools' cursor tracking.
#pragma once

struct DocEvent;

// The direct-selection tool's current sub-tool.
extern short direct_selection_subtool_index;

// Shows the shape tools' cursor for the event: the arrow until the shape tools
// choose by what lies under the pointer.
void set_shapes_cursor(DocEvent const& event);
