/*
 * Defines the values shared by the stroke code and the brush engine, starting with no undo, no
 * replay, and empty procedure slots.
 */
#include "strokes/StrokeState.h"

uint8_t main_drawing_undo = 0;
short replaying_stroke = 0;
uint32_t draw_extents_timestamp = 0;

int32_t cur_radius = 0;
uint32_t last_dab_color = 0;
int32_t stroke_direc = 0;

int32_t vpower = 91012;    // about 1.389
int32_t vscale = 0x40000;  // 4.0

BrushProc storeproc = nullptr;
BrushProc colormodifyproc = nullptr;
BrushProc standard_colormodifyproc = nullptr;

CBrushGlobals* fBrushGlobals = nullptr;
CBrushTable* fBrushes = nullptr;
