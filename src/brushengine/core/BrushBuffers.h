// The scratch buffers that the clone, grain and well procedures fill per dab, sized from the
// built dab set (clone_buf_height, clone_buf_width and wellbuf_rect of the host).
#pragma once

#include <cstdint>

#include "brushengine/core/HostRecords.h"

extern uint32_t* clone_buf;            // source pixels of a clone or dirgrain dab
extern uint32_t* clone_buf2;           // the second source (dirgrain with a separate source)
extern uint32_t* clone_composite_buf;  // a composited row for clone reads
extern uint8_t* grain_buf;             // one row of grain
extern uint32_t* wellbuf;              // colour paint wells
extern uint32_t* wellbuf2;
extern uint32_t* wellbuf_depth;  // depth paint wells
extern uint32_t* wellbuf2_depth;
extern uint8_t* grain_buf_1;  // grain with a one-texel border
extern uint8_t* grain_buf_2;  // grain of the dab area

// Frees and reallocates every buffer (each through FullNewPtr); true when the last one was had.
// A buffer that cannot be had stays empty.
bool allocate_brush_buffers();

// The store procedures that read the clone buffers. Each is recorded here by the file that
// defines it, so that the buffer tests know them.
struct CloneBufferStores {
  BrushProc dirgrain = nullptr;
  BrushProc clone = nullptr;
  BrushProc clone_depth = nullptr;
};
CloneBufferStores& clone_buffer_stores();

bool clone_buf_needed();
bool clone_buf2_needed();
// False when a clone buffer that the active store needs is missing: the stroke must not paint.
bool test_brush_buffers_allocated();
