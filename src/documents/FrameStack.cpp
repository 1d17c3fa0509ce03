#include "documents/FrameStack.h"

#include "picture/model/Canvas.h"

void set_frame_stack(canvas* doc, frame_stack* stack) {
  if (doc) doc->frame_stack = stack;
}

frame_stack* get_frame_stack(canvas const* doc) {
  return doc ? static_cast<frame_stack*>(doc->frame_stack) : nullptr;
}

short tracing_frames(canvas* doc, picture* frames[kMaxTracedFrames]) {
  frame_stack const* stack = get_frame_stack(doc);
  if (!stack || stack->tracing_depth < 2 || stack->tracing_depth > kMaxTracedFrames + 1) return 0;
  for (int k = 0; k < stack->tracing_depth - 1; ++k) {
    if (!stack->frames[k]) return 0;
    frames[k] = stack->frames[k];
  }
  return stack->tracing_depth;
}
