// The grid and the rulers reached from below: the grid snapping of documents, the rulers drawn with
// the view and a press in them, the perspective grid tool's bar.
#pragma once

void install_grid_snapping();     // with the picture model
void install_ruler_view_hooks();  // with the document windows
