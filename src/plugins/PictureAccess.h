// The plug-in host's access to a picture's planes, as plug-ins and the brush engine's stores use
// it: the document's changed flag, a picture's size and pixel sizes, its temporary plane, and its
// pixels, rows, columns and tiles by plane kind. Plane kind 5 (kCanvasUnderPicture) reads the
// document's colour under the picture at the picture's position, 0xFF000000 beyond the document.
// Each answers kPluginOK or a result code of PluginResults.h; a buffer an entry does not fill
// keeps its contents.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/model/Picture.h"

// A rectangle of a plane and the caller's buffer for it, as plug-ins hand it over: rows from top
// to bottom - 1, each of right - left words, packed one after the other from the buffer's start.
struct PictureTile {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;      // exclusive
  int16_t right = 0;       // exclusive
  uint8_t unused[6] = {};  // the plug-in's own; never read or written here
  uint32_t* pixels = nullptr;
};
static_assert(offsetof(PictureTile, unused) == 8 && offsetof(PictureTile, pixels) == 16 &&
              sizeof(PictureTile) == 16 + sizeof(void*));

// Marks the current document changed; kPluginNoDocument without one.
int32_t kdwTouchCanvas();
// Saves for undo the tiles of the picture's plane (0 colour, 1 mask, 2 the drawing mask, 3 wet,
// 4 depth) that the rectangle touches, before they are written by rows or pixels; always
// kPluginOK.
int32_t kdwTouchRect(Rect* r, picture* p, short plane);
// The bytes of one pixel of a plane kind: 1 for the selected mask channel, else 4. Kinds above 5
// leave `out` as it was. The picture is not read.
int32_t kdwGetPicturePixelSize(picture* p, PictureLayerType kind, char* out);
// The picture's row count, then its column count; kPluginNoDocument (nothing written) for none.
int32_t kdwGetPictureSize(picture* p, short* rows, short* columns);
// Gives the picture its temporary plane (kind 3) of its own size, filled with 0xFF000000, keeping
// `keep` in the plane's flag; a plane already there stays as it is. The current plug-in layer of
// the current document may not ask to keep one. kPluginNoMemory when it cannot be made.
int32_t kdwAllocateTempLayer(picture* p, bool keep);
// Disposes of the temporary plane, when there is one.
int32_t kdwDisposeTempLayer(picture* p);
// The tile's rectangle of a plane into the tile's buffer, or the buffer into the plane. Kind 2 is
// the document's selected mask channel (only when that is a mask channel of the document), one
// byte a pixel in the top byte of each word, the other bytes untouched; rows of a missing plane
// are skipped. Kind 5 cannot be read by tiles (kPluginNotForPlane) nor written; kinds above 5 do
// nothing.
int32_t kdwGetPictureTile(picture* p, PictureLayerType kind, PictureTile* tile);
int32_t kdwPutPictureTile(picture* p, PictureLayerType kind, PictureTile* tile);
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
// `count` pixels of one column from row `top`. Kind 3 without a temporary plane and kind 2 do
// nothing; kind 5 is read-only; kinds above 5 do nothing.
int32_t kdwGetPictureColumn(picture* p, short kind, short top, short column, short count, uint32_t* out);
int32_t kdwPutPictureColumn(picture* p, short kind, short top, short column, short count, uint32_t* in);
