// A host of the brush engine's own for tests: every variable of the context record lives here,
// the procedures are the test's, and the engine's records (and pBSR) come back on scope exit.
#pragma once

#include <cstdint>

#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenSet.h"
#include "brushlibrary/BrushDefinition.h"

// Lends the brush engine a set of host variables for as long as the object lives. The constructor
// keeps the engine's current records, points the context at this object's own fields and hands it
// over through BEInit; the destructor hands the kept records back. Because the context holds
// addresses, a test can change a field such as vscale directly. Hosts that overlap must end in
// reverse order, or the engine is left with pointers into one that is gone.
class TestHost {
 public:
  TestHost() : saved_context(glbTessary), saved_functions(glbFunc), saved_bsr(pBSR) {
    bdef.min_grain = 0;
    bdef.max_grain = 1;
    bdef.resat = 1;
    // Clearing first leaves a member that is not wired below at its default; a test that needs
    // one, such as main_drawing_undo, sets it and calls Install again.
    context = TessaryGlobalContext{};
    context.clone_src = clone_points;
    // The one array serves both ends: entries 0 to 3 are the sources, 4 to 7 the destinations.
    context.clone_dest = clone_points + 4;
    context.clone_awaiting = &clone_awaiting;
    context.clone_delta_h = &clone_delta_h;
    context.clone_delta_v = &clone_delta_v;
    context.master_clone_delta_h = &master_clone_delta_h;
    context.master_clone_delta_v = &master_clone_delta_v;
    context.clone_cnt = &clone_cnt;
    context.clone_max = &clone_max;
    context.clone_following = &clone_following;
    context.grain_x_offset = &grain_x_offset;
    context.grain_y_offset = &grain_y_offset;
    context.grain_ncols = &grain_ncols;
    context.grain_nrows = &grain_nrows;
    context.grain_x_ncols = &grain_x_ncols;
    context.grain_row_org = &grain_row_org;
    context.grain_col_org = &grain_col_org;
    context.n_rad_steps = &n_rad_steps;
    context.n_ang_steps = &n_ang_steps;
    context.n_squeeze_steps = &n_squeeze_steps;
    context.clone_buf_height = &clone_buf_height;
    context.clone_buf_width = &clone_buf_width;
    context.wellbuf_rect = &wellbuf_rect;
    context.fore_rgb_color = &fore_rgb_color;
    context.nvector = &nvector;
    context.cur_radius = &cur_radius;
    context.last_dab_color = &last_dab_color;
    context.stroke_direc = &stroke_direc;
    context.storeproc = &storeproc;
    context.pen_vector = &pen_vector;
    context.grain_body = &grain_body;
    context.clone_source = &clone_source;
    context.main_drawing_picture = &main_drawing_picture;
    context.main_drawing_buffer = &main_drawing_buffer;
    context.main_buffer = &main_buffer;
    context.main_drawing_mask = &main_drawing_mask;
    context.BSR = &bsr;
    context.bdef = &bdef;
    context.built_bdef = &built_bdef;
    context.vpower = &vpower;
    context.vscale = &vscale;
    Install();
  }
  ~TestHost() {
    BEInit(saved_context, saved_functions);
    // Comes after BEInit so that the kept pointer stands whatever that call does to pBSR; bsr dies
    // with this object, and a pointer to it would dangle.
    pBSR = saved_bsr;
  }
  // A copy's context would still point into the first object's fields, and its destructor would
  // restore the engine's records a second time.
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  // After a change to `functions` or `context`.
  void Install() { BEInit(context, functions); }

  TessaryGlobalContext context;
  TessaryGlobalFunctions functions{};

  BrushStateRec bsr;
  BrushDefinition bdef;
  BrushDefinition built_bdef;
  ClonePoint clone_points[8];
  short clone_awaiting = 0, clone_delta_h = 0, clone_delta_v = 0, master_clone_delta_h = 0,
        master_clone_delta_v = 0, clone_cnt = 0, clone_max = 0;
  uint8_t clone_following = 0;
  short grain_x_offset = 0, grain_y_offset = 0, grain_ncols = 1, grain_nrows = 1, grain_x_ncols = 1,
        grain_row_org = 0, grain_col_org = 0;
  short n_rad_steps = 1, n_ang_steps = 1, n_squeeze_steps = 1, nvector = 0;
  short clone_buf_height = 0, clone_buf_width = 0;
  Rect wellbuf_rect{0, 0, 0, 0};
  uint32_t fore_rgb_color = 0, last_dab_color = 0;
  int32_t cur_radius = 0, stroke_direc = 0;
  BrushProc storeproc = nullptr;
  aa_pen** pen_vector = nullptr;
  uint8_t* grain_body = nullptr;
  picture* clone_source = nullptr;
  picture* main_drawing_picture = nullptr;
  canvas* main_drawing_buffer = nullptr;
  canvas* main_buffer = nullptr;
  mask_entry* main_drawing_mask = nullptr;
  int32_t vpower = 0x10000, vscale = 0x40000;

 private:
  // Filled in the initialiser list, before the constructor body installs this host's records over
  // them.
  TessaryGlobalContext saved_context;
  TessaryGlobalFunctions saved_functions;
  BrushStateRec* saved_bsr;
};
