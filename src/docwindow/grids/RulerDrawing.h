// The rulers along the top and left of an edit area: ticks and labels in the document's ruler
// units from its origin, the guides' markers and the corner box.
#pragma once

class TsryEditArea;

// Draws both rulers and the corner box into the area's window when its document shows rulers.
void draw_rulers(TsryEditArea& area);
