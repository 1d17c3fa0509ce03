// How a shape comes into being: a record with every field cleared, its points, the template's
// attributes and a name; the rectangle and oval outlines; and the end of the rectangle and oval
// tools, which inserts the new shape into the document with undo and a script step.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

class canvas;
class shape;

// The stop alert of a shape that cannot be made (not enough memory).
constexpr short kAlertShapeNotMade = 249;
// The undo step and script token of a new shape.
constexpr short kTokenMakeShape = 176;
// The localized names of new shapes, by type: a format with one integer (the document's shape
// counter), entry 2 for rectangles, 3 for ovals, 4 for lines, 1 otherwise.
constexpr short kShapeNamesList = 26;

// Builds the template of new shapes: filled, round caps and joins, stroke width 3, miter limit
// 7, flatness 1, opaque, black. False when it cannot be made.
bool init_shape_defaults();
// Gives the template back (at quit).
void term_shape_defaults();

// A new record with every field cleared and no sub-shapes; none when memory runs out.
shape* allocate_shape();
// Gives the shape new storage for n + 1 records and sets point_count to n: 0, or -1 when memory
// runs out (point_count is then 0).
short allocate_shape_points(shape* s, short n);
// Raises the document's shape counter and names the shape from its type's format.
void make_shape_name(canvas* doc, shape* s, short type);
// Fixed bounds from the integer rectangle (all 0 without one), n + 1 records, and the rectangle
// outline for type 101 or the oval's for 102 (both with n = 4); other types leave the records to
// the caller. 0, or -1 when memory runs out.
short initialize_shape_data(shape* s, Rect const* rect, short n, short type);
// Four anchors and the closing copy of the rectangle, or of the oval, inscribed in the 16.16 bounds
// (left, top, right, bottom). Nothing for a shape without records.
void bounds_to_rect_shape(int32_t const* bounds, shape* s);
void bounds_to_oval_shape(int32_t const* bounds, shape* s);
// A new shape from the template, named, of the type, its flag word replaced by `flags` unless
// flags is -1 (the template's fill, stroke and even-odd bits are kept either way), with its
// points made; not inserted anywhere. None when memory runs out (nothing is left behind).
shape* make_shape(canvas* doc, Rect const* rect, short type, short n, int32_t flags);
// The end of the rectangle and oval tools (and the make_shape step played back): the shape made
// with the default colours, bounded and oriented, recorded, inserted at the top of the layer list
// with undo, selected and shown. Stop alert 249 when it cannot be made; none is answered then.
shape* create_shape(canvas* doc, Rect const& rect, short type);
