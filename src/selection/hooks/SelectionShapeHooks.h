// What the selection engine needs of the shape engine above it: the bezier form of a path
// (flattening it into the outline, the point-inside test and the bounds that read it) and a shape
// made into the selection. The shape engine installs them at start-up; until then a path's bezier
// form is neither flattened nor read (its outline points stand as they are).
#pragma once

#include <cstdint>

#include "base/Bounds.h"
#include "raster/RasterTypes.h"

class canvas;
class shape;
struct frisket;

struct SelectionShapeHooks {
  // Rebuilds the outline of the path and of its children from their bezier forms; false when
  // memory for the points runs out (that outline is left as it was).
  bool (*bezier_to_frisket)(frisket* f) = nullptr;
  // Fits a bezier form to the outline of the path and of its children, for `doc`'s view.
  void (*frisket_to_bezier)(frisket* f, canvas* doc) = nullptr;
  bool (*point_inside_bezier)(frisket* f, int32_t const* point) = nullptr;
  void (*bezier_frisket_bounds)(frisket* f, Bounds* bounds) = nullptr;
  // Calls `each` for every pair of consecutive points of the flattened bezier form, with the
  // pair's number within its segment.
  void (*bezier_segments)(frisket* f,
                          void (*each)(int32_t const* p0, int32_t const* p1, int index, void* context),
                          void* context) = nullptr;
  // The shape's fill outline becomes the document's selection (mode 0 replace, 1 add, 2 subtract)
  // and the shape goes (kept for undo with `keep_undo`); `record` writes the selection step.
  bool (*shape_to_selection)(canvas* doc, shape* s, short mode, bool keep_undo, bool record) = nullptr;
  // A new rectangle (type 101) or oval (102) shape over `r`, not yet in any list; none when
  // memory runs out.
  shape* (*make_shape)(canvas* doc, Rect const* r, short type, short points, int32_t flags) = nullptr;
  // Convert Selection to Shape on the current document.
  void (*convert_friskets_to_shapes)() = nullptr;
};

// The one record of the process.
SelectionShapeHooks& selection_shape_hooks();

// Senders: while its hook is not installed each does nothing: the outline is kept (true), no
// point is inside, the bounds are empty.
bool selection_bezier_to_frisket(frisket* f);
// The old bezier form goes first (the path and its children); without the hook the outline
// stands alone.
void selection_frisket_to_bezier(frisket* f, canvas* doc);
bool selection_point_inside_bezier(frisket* f, int32_t const* point);
void selection_bezier_frisket_bounds(frisket* f, Bounds* bounds);
// Nothing is fed without the hook.
void selection_bezier_segments(frisket* f, void (*each)(int32_t const*, int32_t const*, int, void*),
                               void* context);
