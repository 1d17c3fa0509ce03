// The brush library's shared state, which the brush engine reads and writes through its host
// context: the current variant, the variant its dab set was built from, that dab set and the
// captured dab picture. One record, so that a test or a replay saves and restores it at once; the
// names the code uses are bound to its members.
#pragma once

#include <cstdint>

#include "brushlibrary/BrushDefinition.h"
#include "raster/RasterTypes.h"

struct aa_pen;  // one built dab at its sub-pixel offsets (the brush engine's)

struct BrushLibraryState {
  BrushDefinition bdef;        // the current variant
  BrushDefinition built_bdef;  // the variant the dab set was built from

  // The dab set: nvector = n_rad_steps x n_ang_steps x n_squeeze_steps sets, none when no set is
  // built (a build that failed or was cancelled leaves none).
  aa_pen** pen_vector = nullptr;
  short nvector = 0;
  short n_rad_steps = 0;
  short n_ang_steps = 0;
  short n_squeeze_steps = 0;

  // Sizes that follow from the built set: the clone buffers and the paint-well rectangle.
  short clone_buf_height = 0;
  short clone_buf_width = 0;
  Rect wellbuf_rect{0, 0, 0, 0};

  // The captured dab picture: a handle of penpic_nrows rows of penpic_ncols grey bytes, or none.
  char** penpic_body = nullptr;
  short penpic_nrows = 0;
  short penpic_ncols = 0;

  // The brush preview shows the schematic dab instead of the built footprint.
  bool show_brush = false;

  // A dab set whose build waits for its first use (start-up installs its brush without one):
  // the definition it is built from, as if built when it was installed.
  bool build_waiting = false;
  BrushDefinition waiting_bdef;
};

extern BrushLibraryState brush_library_state;

inline BrushDefinition& bdef = brush_library_state.bdef;
inline BrushDefinition& built_bdef = brush_library_state.built_bdef;
inline aa_pen**& pen_vector = brush_library_state.pen_vector;
inline short& nvector = brush_library_state.nvector;
inline short& n_rad_steps = brush_library_state.n_rad_steps;
inline short& n_ang_steps = brush_library_state.n_ang_steps;
inline short& n_squeeze_steps = brush_library_state.n_squeeze_steps;
inline short& clone_buf_height = brush_library_state.clone_buf_height;
inline short& clone_buf_width = brush_library_state.clone_buf_width;
inline Rect& wellbuf_rect = brush_library_state.wellbuf_rect;
inline char**& penpic_body = brush_library_state.penpic_body;
inline short& penpic_nrows = brush_library_state.penpic_nrows;
inline bool& show_brush = brush_library_state.show_brush;
inline short& penpic_ncols = brush_library_state.penpic_ncols;

// The current variant differs from the one its dab set was built from: it needs a build. A build
// that waits is done first, so that the dab set is there for whoever asks before painting.
bool pdef_modified();
// The same answer without building: a waiting build counts as done.
bool pdef_differs();
// Builds the dab set that waits for its first use; nothing when none waits.
void finish_waiting_build();
