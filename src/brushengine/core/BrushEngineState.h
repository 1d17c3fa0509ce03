// The brush engine's state that the rest of the program shares: what a stroke leaves behind for
// the stroke machinery (the undo switch, the replay flag, the running dab values, the velocity
// expression, the procedure slots the brush's method fills) and the cloners' control points and
// offsets. The engine itself reaches these only through its host context, whose pointers are
// filled from this one record; the stroke machinery and the tools use the names below. A test or
// a replay saves, resets or restores the whole record at once.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// A procedure of the brush engine as the slots hold it; the engine stores and calls its own.
using BrushProc = void (*)();

struct BrushEngineState {
  // Undo is being saved for the current stroke (set when the stroke's undo frame opens).
  uint8_t main_drawing_undo = 0;
  // A stored stroke is being replayed.
  short replaying_stroke = 0;
  // Ticks of the last screen flush of a stroke.
  uint32_t draw_extents_timestamp = 0;

  int32_t cur_radius = 0;       // the current dab's radius, 16.16 pixels
  uint32_t last_dab_color = 0;  // the paint of the last dab laid
  int32_t stroke_direc = 0;     // the stroke direction, 16.16 radians

  // The velocity expression: speeds are divided by vscale (16.16 pixels) and raised to vpower.
  int32_t vpower = 91012;    // about 1.389
  int32_t vscale = 0x40000;  // 4.0

  BrushProc storeproc = nullptr;                 // the active store procedure
  BrushProc colormodifyproc = nullptr;           // the active colour-modify procedure
  BrushProc standard_colormodifyproc = nullptr;  // the method's own, restored after a plug-in brush

  // The cloners: the control points that tie the clone source to the document, the offset between
  // them, and whether the source follows the stroke.
  ClonePoint clone_src[4]{};   // source control points
  ClonePoint clone_dest[4]{};  // destination control points
  short clone_org_h[4]{};      // the source points in whole pixels
  short clone_org_v[4]{};
  short clone_dest_h[4]{};  // the destination points in whole pixels
  short clone_dest_v[4]{};
  short clone_awaiting = 0;  // destination points still to be set
  short clone_cnt = 0;       // control-point pairs set
  short clone_max = 0;       // pairs that the clone type needs
  // The offset from destination to source; the master offset is the one fixed with the points.
  short clone_delta_h = 0;
  short clone_delta_v = 0;
  short master_clone_delta_h = 0;
  short master_clone_delta_v = 0;
  uint8_t clone_following = 0;  // the source follows the stroke

  // Where the wet media's row buffers come from (none: SMmalloc); a test makes it refuse.
  char* (*wet_buffer_alloc)(long bytes) = nullptr;
  // Where the image hose's row buffers come from (none: SMmalloc); a test makes it refuse.
  char* (*hose_buffer_alloc)(long bytes) = nullptr;
};

extern BrushEngineState brush_engine_state;

// The names the stroke machinery, the tools and the tests use.
inline uint8_t& main_drawing_undo = brush_engine_state.main_drawing_undo;
inline short& replaying_stroke = brush_engine_state.replaying_stroke;
inline uint32_t& draw_extents_timestamp = brush_engine_state.draw_extents_timestamp;
inline int32_t& cur_radius = brush_engine_state.cur_radius;
inline uint32_t& last_dab_color = brush_engine_state.last_dab_color;
inline int32_t& stroke_direc = brush_engine_state.stroke_direc;
inline int32_t& vpower = brush_engine_state.vpower;
inline int32_t& vscale = brush_engine_state.vscale;
inline BrushProc& storeproc = brush_engine_state.storeproc;
inline BrushProc& colormodifyproc = brush_engine_state.colormodifyproc;
inline BrushProc& standard_colormodifyproc = brush_engine_state.standard_colormodifyproc;
inline ClonePoint (&clone_src)[4] = brush_engine_state.clone_src;
inline ClonePoint (&clone_dest)[4] = brush_engine_state.clone_dest;
inline short (&clone_org_h)[4] = brush_engine_state.clone_org_h;
inline short (&clone_org_v)[4] = brush_engine_state.clone_org_v;
inline short (&clone_dest_h)[4] = brush_engine_state.clone_dest_h;
inline short (&clone_dest_v)[4] = brush_engine_state.clone_dest_v;
inline short& clone_awaiting = brush_engine_state.clone_awaiting;
inline short& clone_cnt = brush_engine_state.clone_cnt;
inline short& clone_max = brush_engine_state.clone_max;
inline short& clone_delta_h = brush_engine_state.clone_delta_h;
inline short& clone_delta_v = brush_engine_state.clone_delta_v;
inline short& master_clone_delta_h = brush_engine_state.master_clone_delta_h;
inline short& master_clone_delta_v = brush_engine_state.master_clone_delta_v;
inline uint8_t& clone_following = brush_engine_state.clone_following;
