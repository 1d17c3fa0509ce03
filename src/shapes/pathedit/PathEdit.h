// The commands that change the make-up of paths rather than move their points: deleting the
// selected points (healing the path over the gaps or cutting it there), adding and removing one
// point, joining two end points, averaging the selected points, and making and releasing
// compound shapes. Each opens one undo frame labelled with its script token and records it.
#pragma once

#include <cstdint>

#include "shapes/ShapesState.h"

class canvas;
class cruiser;
class shape;

constexpr short kTokenMakeCompound = 173, kTokenReleaseCompound = 174, kTokenDeletePoints = 197,
                kTokenAddPoint = 198, kTokenRemovePoint = 199, kTokenJoin = 201, kTokenAverage = 206;

// Deletes the selected anchors of every shape of the document. Healing joins the anchors on
// either side of each gap; severing cuts the path there, each piece but the last a new shape
// above it. A shape left without anchors, and a group left without members, is deleted. When a
// piece cannot be made the shape stays whole (stop alert 11). Records the step.
void kill_control_points(canvas* doc, bool sever);
// After layers were deleted: the first selected layer becomes current (none without one); the
// lists and menus are brought up to date.
void redo_floating_picture_after_delete(canvas* doc);

// The add-point and remove-point tools and their playback, `point` in 16.16 picture units,
// `one_pixel` a screen pixel in them. False (a beep) when no segment, or no anchor, lies there.
bool control_point_add(canvas* doc, int32_t const* point, int32_t one_pixel);
bool control_point_sub(canvas* doc, int32_t const* point, int32_t one_pixel);

// Turns a path round: the same curve, walked the other way. For paths of two or more anchors.
void reverse_edges(shape* s);
// Exactly two anchors selected, each an end of an open path.
bool join_legal(canvas* doc);
// Joins the two: two paths become one (the second deleted), or one path is closed.
bool join_cpts(canvas* doc);

// Average Points sets the coordinates average_state (ShapesState.h) names.
// More than one anchor selected.
bool average_legal(canvas* doc);
// Moves the chosen coordinates of every selected anchor to their mean; the wings stay. No token.
bool do_average(canvas* doc);
// The command after its dialog: do_average, the current layer reselected, the step recorded.
void average_cpts(canvas* doc);

// Exactly two layers selected and both closed shapes.
bool make_compound_legal(canvas* doc);
// The smaller shape becomes a member (a hole) of the one that is wider and taller.
bool make_compound(canvas* doc);
// Exactly one layer selected, a shape with members.
bool release_compound_legal(canvas* doc);
// Every member becomes a layer of its own again, just above the shape.
bool release_compound(canvas* doc);
// The layer tree's question (installed into its hooks): a shape with members.
bool shape_is_compound(cruiser* item);

constexpr short kTokenScissors = 200;
// The scissors at `point`: a closed path is opened at the anchor or segment there (a compound
// shape's holes released first; a hole cut is taken out of its compound), an open path is cut in
// two. Nothing happens at an end of an open path or away from any path. True when it cut.
bool scissors_click(canvas* doc, int32_t const* point, int32_t one_pixel);

constexpr short kTokenDuplicate = 202;
// Duplicate: each selected layer (plug-in layers aside) copied just above itself, a shape's copy
// moved through the duplicate transform about the centre of its source. The copy becomes the
// current layer. False without a current layer.
bool duplicate(canvas* doc);
