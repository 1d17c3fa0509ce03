// Bounds of containers and items.
#pragma once

#include "picture/model/Cruiser.h"

// Recomputes a container's bounds (and a group's origin) as the union of its members' bounds.
void compute_group_rect(cruiser_group* group);
// Recomputes the item's bounds as its kind does (a group's, a shape's), then copies the item's bounds into
// `out`.
void compute_item_rect(cruiser* item, Rect* out);
