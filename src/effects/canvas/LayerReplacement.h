// Whole-document changes that replace each image layer by a transformed copy (turning the
// canvas, resizing the image): the walk over the layers and the swap of one layer for its copy,
// both as undo steps of the open frame.
#pragma once

#include <functional>

class canvas;
class cruiser;
class cruiser_group;
class layer;
struct queue;

// Puts `made` in `old`'s place with `old`'s name, selection and compositing settings, moved by
// (dh, dv) first; the current layer stays current through the swap.
void replace_layer(canvas* doc, layer* old, layer* made, int dh, int dv);

// Turns `old` by `radians` into a copy that takes its place: its centre, seen from (fromX, fromY),
// turns by the angle whose cosine and sine are given (counter-clockwise as seen, rows running
// down) and is then seen from (toX, toY). False, `old` left as it was, when no copy can be made.
bool turn_layer(canvas* doc, layer* old, double radians, double cos, double sin, double fromX, double fromY,
                double toX, double toY);

// Calls `replace` on every image layer of `members`, nested ones included; groups then take the
// bounds of what they hold. False as soon as one call fails (earlier layers stay replaced, for
// the caller's undo frame to take back).
bool replace_image_layers(canvas* doc, queue* members, std::function<bool(layer*)> const& replace);

// Calls `each` on every member of `group` (the list is taken first: members are replaced as they
// change), then the group takes the bounds of what it holds, saved for undo first, becomes the
// current item and is redrawn.
void transform_group_members(canvas* doc, cruiser_group* group, void (*each)(cruiser* member));
