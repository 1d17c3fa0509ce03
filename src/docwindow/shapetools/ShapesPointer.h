// The press of the point-editing tools: direct selection, and the path tools with Command (the
// text tool hands its Command presses here). On a text layer that follows a path the press drags
// the path's points, or with Command or Control inside the text the whole text along its path.
// Shape layers' points wait for the direct selection tool itself.
#pragma once

struct DocEvent;

// The drag's cursor.
inline constexpr int kPointDragCursor = 143;

// Follows the pointer from the press to the release; true when the press was taken.
bool shapes_pointer_down(DocEvent const& event);
