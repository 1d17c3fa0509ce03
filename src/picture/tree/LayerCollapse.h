// Collapsing a group into one image layer, and drawing any item into a picture with its opacity,
// composite method, masks, wet paint and relief.
#pragma once

#include <cstdint>

class canvas;
class cruiser;
class cruiser_group;
class layer;
class picture;

// The title of a collapse's progress window: entry 479 of string list 1.
constexpr short kCollapseProgressList = 1;
constexpr short kCollapseProgressEntry = 479;
// The stop alert of a collapse that cannot be made.
constexpr short kAlertCollapseFailed = 11;
// The depth scale of a layer's relief added into a stored depth plane.
constexpr int32_t kCollapseDepthScale = 0x78000;

// Objects drawn so far by the running collapse and objects expected (65535 when not counted).
extern uint16_t collapse_object;
extern int16_t collapse_n_objects;

// Draws `item` into `dst`. With `apply_masks` enabled layer masks are applied; with `progress` the
// progress window follows each object drawn. False when an object cannot be drawn (a shape or text
// that cannot be rasterised, or no memory): then `dst` holds only part of the item.
bool collapse_proc(cruiser* item, picture* dst, bool apply_masks, bool progress);
// Recomputes the group's bounds (its members' union) and answers how many objects a collapse
// of it draws.
short collapsed_group_rect(cruiser_group* group);
// Whether `group` (none: the current layer) is a group that may be collapsed: the current document
// has a current layer and no member at any depth is a watercolour layer.
bool collapsable_group(cruiser_group* group);
// Replaces a collapsable group by one image layer holding its composite, recorded in the current
// undo frame. When any object cannot be drawn, stop alert 11 is shown and the group stays as it
// was with nothing recorded; false then.
bool collapse_group(cruiser_group* group);
// The same layer without inserting it or recording anything; none when it cannot be made.
layer* collapse_group_2(cruiser_group* group);
// Whether the item (a group: any member) must be committed before it becomes pixels: every kind
// but image layers and groups, and image layers that are floating reference layers.
bool group_needs_commit(cruiser* item);
// What a layer made from an item (a collapsed group, a mask cache) takes over from it: selection,
// name, depth and open state; full opacity, no feather, its own mask in use and its bounds as its
// selection.
void take_item_attributes(layer* l, cruiser const* item);
