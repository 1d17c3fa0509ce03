// A shape's stroke as geometry: each path of the shape, flattened, is offset by half the stroke
// width to its left and to its right, with the shape's joins at corners and its caps at the ends
// of open paths. One walk builds both offset paths and sends them, by its mode, to the scan
// converter (rendering), to a crossing count (the stroke hit test) or into a selection path.
// The point-in-fill tests live here too. One walk at a time, on the main thread.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class COffsetAffine2D;
class CScanConverterBase;
class shape;
struct control_point;
struct frisket;

// Render mode: the stroke outline of the shape, each point through `transform` moved by minus
// the rectangle's top-left (whole pixels), goes to `converter` as edges. The walk's result.
short OutlineSegments(shape* s, COffsetAffine2D const& transform, Rect const& rect,
                      CScanConverterBase* converter);
// A selection path of the stroke outline; none when none could be made. Of a shape with
// sub-shapes, the path of the last one outlined (the others are disposed of).
frisket* outline_frisket(shape* s);

// The hit tests the picture model's senders of the same names reach through its hooks.
namespace stroke_outline {

// `point` (16.16 document pixels, x first) lies on the stroke band of some path of the shape.
bool pt_in_outline(int32_t const* point, shape* s);
// `point` lies inside the shape's filled area: inside its outline by its fill rule (an open path
// closed by a straight line), its sub-shapes combined by the shape's fill rule.
bool pt_in_shape(int32_t const* point, shape* s);
// The same through process_shape_select.
bool pt_in_shape_select(int32_t const* point, shape* s);

// Angular steps of round joins and caps: a fine one (rendering, selection paths), a coarse one
// (hit tests).
constexpr double kFineStep = 0.25;
constexpr double kCoarseStep = 1.0;
// How many pieces a full turn of a round join is cut into for a half width in pixels: 8 to 100.
int arc_steps(double halfwidth, double k);

// The crossing of the edge from b to a with the ray from p towards +x: s (1 when the edge runs
// towards smaller y, else -1) when p lies strictly left of it and p.y is within (smaller y,
// larger y]; 0 otherwise. All 16.16.
int findcrossing(int32_t const* p, int32_t const* a, int32_t const* b);

// The walk's procedures, for the walker's tables.
short pe_fp(int32_t* point, control_point* record);
short pe_np(int32_t* point, control_point* record);
short pe_last(shape* s);
short pi_fp(int32_t* point, control_point* record);
short pi_np(int32_t* point, control_point* record);
short pi_last(shape* s);

}  // namespace stroke_outline
