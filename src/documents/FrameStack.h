// The frame stack of an animation: the document being edited is one frame, and the onion skin
// (tracing paper) shows it over the frames before it. A canvas that is such a frame points at its
// stack record; the record does not own the frame pictures.
#pragma once

#include "picture/hooks/BandImagingHooks.h"

class canvas;
class picture;

struct frame_stack {
  short tracing_depth = 2;                 // frames the onion skin blends, 2 to 5
  picture* frames[kMaxTracedFrames] = {};  // earlier frames, the nearest first
};

// Makes `stack` the frame stack of `doc` (none detaches it).
void set_frame_stack(canvas* doc, frame_stack* stack);
frame_stack* get_frame_stack(canvas const* doc);

// The onion skin of `doc`: its stack's tracing depth n, with the n − 1 earlier frames into
// `frames`; 0 when the document is no frame of a stack, the depth is outside 2 to 5 or a frame
// the depth asks for is missing.
short tracing_frames(canvas* doc, picture* frames[kMaxTracedFrames]);
