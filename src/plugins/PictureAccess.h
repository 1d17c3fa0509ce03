// The plug-in host's picture access, as plug-in brushes and the brush engine's stores use it:
// the document's changed flag, a picture's size, and its pixels and rows by plane kind. Plane kind
// 5 (kCanvasUnderPicture) reads the document's colour under the picture at the picture's
// position, 0xFF000000 beyond the document. Each answers kPluginOK or a result code of
// PluginResults.h.
#pragma once

#include <cstdint>

#include "picture/model/Picture.h"

// Marks the current document changed; kPluginNoDocument without one.
int32_t kdwTouchCanvas();
// Saves for undo the tiles of the picture's plane (0 colour, 1 mask, 2 the drawing mask, 3 wet,
// 4 depth) that the rectangle touches, before they are written by rows or pixels; always
// kPluginOK.
int32_t kdwTouchRect(Rect* r, picture* p, short plane);
// The picture's row count, then its column count; kPluginNoDocument (nothing written) for none.
int32_t kdwGetPictureSize(picture* p, short* rows, short* columns);
// One pixel at column x, row y (brought into the picture by its wrap mode); a missing plane reads
// 0. Kinds above 5 leave `out` as it was.
int32_t kdwGetPicturePixel(picture* p, PictureLayerType kind, uint32_t* out, short x, short y);
// One pixel at the 16.16 position (x, y), interpolated from its 4 x 4 neighbourhood by the plane's
// data type. On a layer, colour samples of 0xFF000000 (nothing painted) count as 0xFFFFFFFF, so
// that empty surroundings do not darken the result. Kinds 2 and 5: 0 and kPluginNotForPlane;
// kinds above 5 leave `out` as it was.
int32_t kdwGetPicturePixelInterp(picture* p, PictureLayerType kind, uint32_t* out, int32_t x, int32_t y);
// `count` pixels of one row from column `first`. Reading kind 3 without a wet plane gives zeros;
// writing it does nothing. Kind 5 is read-only; kinds above 5 do nothing.
int32_t kdwGetPictureRow(picture* p, PictureLayerType kind, short row, short first, short count,
                         uint32_t* out);
int32_t kdwPutPictureRow(picture* p, PictureLayerType kind, short row, short first, short count,
                         uint32_t* in);
