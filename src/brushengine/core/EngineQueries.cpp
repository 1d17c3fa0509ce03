/*
 * Answers by reading through the host's pointers in glbTessary at each call, so nothing is cached
 * and a later change by the host shows in the next answer.
 */
#include "brushengine/core/EngineQueries.h"

#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/HostRecords.h"

namespace {

// A host variable, or zero while the host has not handed it over.
template <typename T>
T HostValue(T* p) {
  return p ? *p : T{};
}

}  // namespace

// Without a clone source is_pattern is false, but the offsets are still filled in.
void get_clone_info(picture** source, short* delta_h, short* delta_v, bool* is_pattern) {
  picture* s = HostValue(glbTessary.clone_source);
  *source = s;
  *delta_h = HostValue(glbTessary.clone_delta_h);
  *delta_v = HostValue(glbTessary.clone_delta_v);
  *is_pattern = s && s->wrap_enabled;
}

void get_brush_buffers(uint32_t** clone_buffer, short* height, short* width, uint32_t** composite_buffer,
                       short* composite_width) {
  *clone_buffer = clone_buf;
  *height = HostValue(glbTessary.clone_buf_height);
  *width = HostValue(glbTessary.clone_buf_width);
  *composite_buffer = clone_composite_buf;
  *composite_width = *width;
}

float stroke_direction = kNoStrokeDirection;
int32_t stroke_pressure = 0;

int32_t get_brush_radius() { return HostValue(glbTessary.cur_radius); }

// Reads the host's integer; the float stroke_direction above is separate storage, and nothing here
// keeps the two in step.
int32_t get_stroke_direction() { return HostValue(glbTessary.stroke_direc); }
