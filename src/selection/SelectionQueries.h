// What the rest of the program asks about a document's selection: whether there is one, whether
// a point lies in it, whether its paths are selected or rendered. The selection mask is the top
// byte of the document's colour pixels: 127 or less counts as inside.
#pragma once

#include "raster/RasterTypes.h"

class canvas;
class picture;

// A document of kind image whose selection is active: a rectangle (`rectangular` set), a pixel
// selection in the mask, or rendered paths. `rectangular` is cleared first.
bool is_selection(canvas* doc, bool* rectangular);
// Whether the document point (v, h) is selected: in the working rectangle of a rectangular
// selection that painting obeys (right and bottom edges outside), else by the mask byte.
bool in_a_selection(canvas* doc, Point const& point, bool* rectangular);
// Any selection path of the picture, looking through path groups at any depth, is selected
// (outlined) or rendered into the mask.
bool are_selected_friskets(picture const* p);
bool are_rendered_friskets(picture const* p);
