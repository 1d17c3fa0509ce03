// The least of the selection engine's layer selection: whether a document has a current layer or a
// selection, and making a layer current or none. Installed into the picture model's layer
// selection hooks at start-up.
#pragma once

#include "selection/SelectionQueries.h"

class canvas;
class cruiser;

// A document (an image picture that is a document) with a current layer.
bool is_floating(canvas* doc);
// Deselects the current layer and every selected item; no layer is current afterwards.
void deselect_floater(canvas* doc, bool record);
// Makes `item` the selected current layer; without `add` the other items are deselected first.
void select_floater(canvas* doc, cruiser* item, bool add, bool record, bool refresh);
