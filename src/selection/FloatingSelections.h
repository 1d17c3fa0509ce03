// Selection state of a document's layer tree.
#pragma once

class cruiser_group;

// Whether any item of the tree is selected.
bool are_floating_selections(cruiser_group* root);
