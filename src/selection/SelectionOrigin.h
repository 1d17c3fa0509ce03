// Where a layer lies in its document, as the brushes and masks need it to turn layer coordinates
// into document coordinates.
#pragma once

class layer;

// The layer's horizontal and vertical origin; with no layer, those of the picture that strokes
// paint into, or of the layer whose mask they paint (none: 0).
short GetOrgX(layer* l);
short GetOrgY(layer* l);
