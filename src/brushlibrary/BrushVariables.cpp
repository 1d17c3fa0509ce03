#include "brushlibrary/BrushVariables.h"

BrushDefinition bdef;
BrushDefinition built_bdef;

aa_pen** pen_vector = nullptr;
short nvector = 0;
short n_rad_steps = 0;
short n_ang_steps = 0;
short n_squeeze_steps = 0;

short clone_buf_height = 0;
short clone_buf_width = 0;
Rect wellbuf_rect{0, 0, 0, 0};

char** penpic_body = nullptr;
short penpic_nrows = 0;
short penpic_ncols = 0;

bool pdef_modified() { return bdef != built_bdef; }
