// Scaling, rotating and skewing the selected shapes by the eight handles of their box. Every step
// rewrites each shape from the copy taken when the drag began, so rounding does not build up; the
// drag is one undo step and one script token, and the token's playback makes the same points.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/RasterTypes.h"

class canvas;
class cruiser;
class cruiser_group;
class shape;

// Undo texts and token numbers of the three drags.
constexpr short kOperationScaleShapes = 203;
constexpr short kOperationRotateShapes = 204;
constexpr short kOperationSkewShapes = 205;

// Handles run clockwise from the bottom-left corner: 0 bottom-left, 1 left middle, 2 top-left,
// 3 top middle, 4 top-right, 5 right middle, 6 bottom-right, 7 bottom middle.
struct ShapeTransformState {
  int32_t float_anchor[2] = {0, 0};  // 16.16: the fixed point (scale, rotate, skew)
  bool float_x_apply = false, float_y_apply = false;
  int32_t float_x_factor = 65536, float_y_factor = 65536;  // 16.16
  // xx, xy, yx, yy: 2.30 fractions for a rotation, 16.16 for a skew.
  int32_t rot_matrix[4] = {1 << 30, 0, 0, 1 << 30};
  int32_t skew_offset[2] = {0, 0};  // 16.16, added after the skew matrix
};

// The point functions: each maps one 16.16 point (x then y) in place, every product truncated.
using shape_point_proc = void (*)(ShapeTransformState const& state, int32_t* point);
void adjust_proc(ShapeTransformState const& state, int32_t* point);
void rot_proc(ShapeTransformState const& state, int32_t* point);
void skew_proc(ShapeTransformState const& state, int32_t* point);

// The steps of the three drags. Each sets up `state` from the pointer and answers false when the
// step is to be skipped. `bounds` is the selection's 16.16 box (left, top, right, bottom).
// Scale: the fixed point and axes of a handle; then the factors for the pointer `p` after a press
// at `press` (`proportional`: Shift at the press on a corner keeps the sides' proportions).
void shape_scale_setup(short handle, int32_t const* bounds, ShapeTransformState* state);
bool shape_scale_step(ShapeTransformState* state, int32_t const* bounds, int32_t const* press,
                      int32_t const* p, bool proportional);
// Rotate about the box's centre: the angle between the press and the pointer.
void shape_rotate_setup(int32_t const* bounds, ShapeTransformState* state);
bool shape_rotate_step(ShapeTransformState* state, int32_t const* press, int32_t const* p);
// Skew by an edge handle for the pointer's 16.16 offset (dx, dy) from the press. The side opposite
// the handle stays: the fixed point is a corner on that side, and the skew adds it back after the
// matrix, so the recorded matrix and corner replay the drag exactly.
bool shape_skew_step(ShapeTransformState* state, short handle, int32_t const* bounds, int32_t dx, int32_t dy);

// The eight handle points (by number) of a 16.16 box, mapped by a point function when one is given.
void shape_box_handle_points(int32_t const* bounds, shape_point_proc proc, ShapeTransformState const* state,
                             int32_t out[8][2]);

// A selected shape with the copy taken at the press.
struct ShapeRef {
  shape* live = nullptr;
  shape* copy = nullptr;
};

// The shapes a drag works on, the groups met on the way, and the box uniting the shapes' bounds.
struct ShapeRefList {
  std::vector<ShapeRef> ref_list;
  std::vector<cruiser_group*> grp_list;
  int32_t ref_bounds[4] = {0, 0, 0, 0};
  bool has_bounds = false;
  ShapeRefList() = default;
  ShapeRefList(ShapeRefList const&) = delete;
  ShapeRefList& operator=(ShapeRefList const&) = delete;
  ~ShapeRefList();  // disposes copies still held
};

// One selected layer into the list: a shape with its copy, a group searched through with its
// rectangle kept for undo. A shape that cannot be copied is left out.
void add_ref_list(cruiser* item, ShapeRefList* list);
// One selected layer's points (and its members') kept in the open undo frame.
void shape_data_swap_proc(cruiser* item);

// Writes the copy's records into the shape with the point function applied to every anchor and
// wing, restores the closing copy and does the same for the sub-shapes, pair by pair. The bounds
// are recomputed.
void transform_shape_from_original(shape* s, shape const* copy, shape_point_proc proc,
                                   ShapeTransformState const& state);

// The start of a drag or playback on the document's selected layers: opens the undo frame of the
// operation, builds the list and keeps every selected shape's points for undo. False when no
// shape is selected (the frame stays open, as a press without motion leaves it).
bool begin_shape_handles(canvas* doc, short operation, ShapeRefList* list);
// Rewrites every listed shape from its copy; `changed` (when given) receives the union of the
// layers' rectangles before and after.
void apply_shape_handles(ShapeRefList& list, shape_point_proc proc, ShapeTransformState const& state,
                         Rect* changed);
// The end: disposes the copies, recomputes the groups' rectangles (innermost first) and
// invalidates the selected layers.
void end_shape_handles(canvas* doc, ShapeRefList& list);

// Playback of the three tokens on the current document's selected shapes; false without a document.
bool do_adjust_handles_shapes(short x_apply, short y_apply, int32_t x_factor, int32_t y_factor,
                              int32_t anchor_x, int32_t anchor_y);
bool do_shape_rots(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y);
bool do_shape_skews(int32_t xx, int32_t xy, int32_t yx, int32_t yy, int32_t anchor_x, int32_t anchor_y);
