/*
 * Sets the same cursor, -1, whatever the event holds.
 */
#include "shapes/ShapeCursor.h"

#include "picture/hooks/PictureHooks.h"

short direct_selection_subtool_index = 0;

void set_shapes_cursor(DocEvent const&) { host_set_cursor(-1); }
