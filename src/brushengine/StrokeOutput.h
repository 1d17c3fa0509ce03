// Turning the stroke driver's points into dabs: the three stroke entries space dabs along the
// path, interpolating the pen between input points, and lay each through output_point, which
// picks the dab, applies the expressions, jitter and paint well and stores it at every
// wrap-around copy.
#pragma once

#include <cstdint>

#include "brushengine/ColourJitter.h"
#include "brushengine/core/BrushTracking.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/clone/StructuredCloneParams.h"
#include "raster/RasterTypes.h"

class picture;
struct pen_header;
struct aa_pen;
struct BrushDefinition;

struct StrokeParams {
  int32_t stroke_ox = 0;  // 16.16 offset of a stroke played back with offset
  int32_t stroke_oy = 0;
  int32_t stroke_px = 0;  // 16.16 offset in radii of a replayed stroke
  int32_t stroke_py = 0;
  uint32_t stroke_color = 0;
  int32_t* stroke_direc = nullptr;  // receives the direction, 16.16 radians
  uint8_t stroke_playback = 0;
  uint8_t replaying_stroke = 0;
  uint8_t stroking_selections = 0;
};

// The running state of the stroke, carried from point to point.
extern BrushSavePnt lastpoint;
extern int32_t last_v;
extern int32_t phase;  // 16.16 distance still to walk before the next dab
extern int32_t phase_init;
extern int32_t total_dist;
extern float stroke_resat;
// How far (pixels) the clone source trails a full-pressure stroke while it follows it.
extern double master_clone_following_amount;

// The least spacing the controls offer; a zero spacing must not stall the walk.
constexpr int32_t kLeastDabStep = 6554;  // 0.1 pixel

int BrushEngine_brush_first_point(BrushSavePnt* pt, StrokeParams& params, StructuredCloneParams& clone,
                                  bool modifier);
int BrushEngine_brush_next_point(BrushSavePnt* pt, StrokeParams& params, StructuredCloneParams& clone,
                                 bool modifier);
void BrushEngine_brush_draw_end();

// Lays one dab at the tracking state's point.
void output_point(BrushTrackingState* bts, StrokeParams& params, StructuredCloneParams& clone);

// The spacing between dab centres (16.16 pixels) for the unit direction (ux, uy) at the current
// radius and dab transform.
int32_t dab_step(int32_t ux, int32_t uy);

// Stores one dab with its hot spot at `pt`; false when it lies wholly outside the picture. `out`
// receives the dab's rectangle clipped to the picture.
bool normal_store(pen_header** dab, Point pt, long* pos, picture* p, Rect* out);
// Stores the dab at the point and at every wrap-around copy of it, reporting each rectangle.
void store_with_wrap(pen_header** dab, long* pos, Point pt, short update);
// The brush state's selection mode, paper colour and method switches, as at a stroke's first point.
void refresh_brush_state(const BrushDefinition& d);
// The colour-modify procedure (message 3) on the dab's colour, in the form it works in; the
// brush state's current colour follows when it changed.
void modify_dab_colour(ColorModifyProc modify, BrushTrackingState* bts, uint32_t& fore_rgb);
// The picture the stroke paints into; none before the host names one.
picture* DrawingPicture();
// What the two symmetry procedures below are handed as their context.
struct StoreWrapContext {
  pen_header** dab = nullptr;
  short update = 1;
  Rect* accumulated = nullptr;  // sd_proc only; left == right while empty
};
// Stores the dab and reports its rectangle to the host.
void sww_proc(picture* p, Point pt, long* pos, void* context);
// Stores the dab, grows the wet rectangle and unites the dab's into `accumulated` (dab of paint).
void sd_proc(picture* p, Point pt, long* pos, void* context);

// The integer hot spot and the sub-pixel copy of the dab set for the 16.16 position pos (x, y).
void aa_brush_coerce(long* pos, aa_pen* set, Point* out, pen_header*** out_dab);
// The greatest extent of any dab of the set around its hot spot; for image-hose strokes
// (0, 0, bottom, right).
void dab_max_rect(Rect* out, short right, short bottom);
// Grows a watercolour layer's wet rectangle by a dab's (stroke_output_hooks()).
void dab_wet_paint_update(Rect* r);
// The end of a dab stroke (marker paint dries here once digital wet layers exist).
void EndStroke();
