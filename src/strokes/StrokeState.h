// What the stroke machinery shares with the brush engine while strokes are drawn: the undo switch
// of the drawing target, the replay flag, the running dab values, the velocity expression's
// scale, and the procedure slots that the brush's method fills.
#pragma once

#include <cstdint>

// A procedure of the brush engine as the slots hold it; the engine stores and calls its own.
using BrushProc = void (*)();

// Undo is being saved for the current stroke (set when the stroke's undo frame opens).
extern uint8_t main_drawing_undo;
// A stored stroke is being replayed.
extern short replaying_stroke;
// Ticks of the last screen flush of a stroke.
extern uint32_t draw_extents_timestamp;

extern int32_t cur_radius;       // the current dab's radius, 16.16 pixels
extern uint32_t last_dab_color;  // the paint of the last dab laid
extern int32_t stroke_direc;     // the stroke direction, 16.16 radians

// The velocity expression: speeds are divided by vscale (16.16 pixels) and raised to vpower.
extern int32_t vpower;
extern int32_t vscale;

extern BrushProc storeproc;                 // the active store procedure
extern BrushProc colormodifyproc;           // the active colour-modify procedure
extern BrushProc standard_colormodifyproc;  // the method's own, restored after a plug-in brush

// The brush objects' shared globals and their table; none until brush objects exist.
struct CBrushGlobals;
struct CBrushTable;
extern CBrushGlobals* fBrushGlobals;
extern CBrushTable* fBrushes;
