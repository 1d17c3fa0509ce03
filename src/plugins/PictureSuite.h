// The "KDW Picture Suite": how a plug-in names the current document, its current layer and
// window, reaches every plane of a picture (PictureAccess.h) and what lies under a plug-in layer
// (PictureComposite.h), converts between window and picture coordinates, and drives undo. Every
// entry answers 0 or a result code and never alerts.
#pragma once

#include <cstdint>

#include "plugins/PictureAccess.h"
#include "plugins/PictureComposite.h"

struct Point;

// The suite's slots in order.
struct PictureSuite {
  int32_t (*GetCurrentCanvas)(canvas** out);
  int32_t (*GetCurrentPicture)(picture** out);
  int32_t (*GetCurrentWindow)(void** out);
  int32_t (*GetFloaterResultPicture)(void* layer, picture** out);
  int32_t (*GetFloaterBasePicture)(void* layer, picture** out);
  int32_t (*TouchCanvas)();
  int32_t (*TouchRect)(Rect* r, picture* p, short plane);
  int32_t (*GetPicturePixelSize)(picture* p, PictureLayerType kind, char* out);
  int32_t (*GetPictureSize)(picture* p, short* rows, short* columns);
  int32_t (*AllocateTempLayer)(picture* p, bool keep);
  int32_t (*DisposeTempLayer)(picture* p);
  int32_t (*GetPictureTile)(picture* p, PictureLayerType kind, PictureTile* tile);
  int32_t (*PutPictureTile)(picture* p, PictureLayerType kind, PictureTile* tile);
  int32_t (*GetPicturePixel)(picture* p, PictureLayerType kind, uint32_t* out, short h, short v);
  int32_t (*GetPicturePixelInterp)(picture* p, PictureLayerType kind, uint32_t* out, int32_t h, int32_t v);
  int32_t (*GetPictureRow)(picture* p, PictureLayerType kind, short row, short left, short count,
                           uint32_t* out);
  int32_t (*PutPictureRow)(picture* p, PictureLayerType kind, short row, short left, short count,
                           uint32_t* in);
  int32_t (*GetPictureColumn)(picture* p, short kind, short top, short column, short count, uint32_t* out);
  int32_t (*PutPictureColumn)(picture* p, short kind, short top, short column, short count, uint32_t* in);
  int32_t (*GetBaseTile)(void* layer, PictureTile* tile);
  int32_t (*GetCompositeTile)(void* layer, PictureTile* tile);
  int32_t (*GetCompositeRow)(void* layer, short row, short left, short count, uint32_t* out);
  int32_t (*GetCompositeColumn)(void* layer, short top, short column, short count, uint32_t* out);
  int32_t (*GetCompositePixel)(void* layer, uint32_t* out, short h, short v);
  int32_t (*GetCompositePixelInterp)(void* layer, uint32_t* out, int32_t h, int32_t v);
  int32_t (*GetPaperColor)(uint32_t* out);
  int32_t (*WindowPointToPicturePoint)(canvas* doc, Point* in, Point* out);
  int32_t (*WindowFixedToPictureFixed)(canvas* doc, int32_t* in, int32_t* out);
  int32_t (*PicturePointToWindowPoint)(canvas* doc, Point* in, Point* out);
  int32_t (*PictureFixedToWindowFixed)(canvas* doc, int32_t* in, int32_t* out);
  int32_t (*GetViewport)(canvas* doc, Rect* visible, int32_t* centre, int32_t* scale);
  int32_t (*Undo)();
  int32_t (*Redo)();
  int32_t (*StartPaintUndo)(picture* layer);
};
static_assert(sizeof(PictureSuite) == 34 * sizeof(void*));

// The current document; none and kPluginNoDocument without one.
int32_t kdwGetCurrentCanvas(canvas** out);
// The current document's current layer, or the document itself when no layer is current; none and
// kPluginNoDocument without a document, none and kPluginNotForPlane when the current layer has no
// pixels of its own (a group, a shape or a text).
int32_t kdwGetCurrentPicture(picture** out);
// The window of the current document view; kPluginNoDocument (nothing written) without one.
int32_t kdwGetCurrentWindow(void** out);
// The plug-in layer itself, whose pixels are the plug-in's result, or its base picture (which may
// be none). The output is cleared first; kPluginNoDocument without a document, kPluginBadParameter
// for anything but a live plug-in layer.
int32_t kdwGetFloaterResultPicture(void* layer, picture** out);
int32_t kdwGetFloaterBasePicture(void* layer, picture** out);
// The current document's paper colour.
int32_t kdwGetPaperColor(uint32_t* out);
// Conversions through the document's view: points, and 16.16 pairs (horizontal first).
// kPluginNoDocument for no document or a document not shown in a view.
int32_t kdwWindowPointToPicturePoint(canvas* doc, Point* in, Point* out);
int32_t kdwWindowFixedToPictureFixed(canvas* doc, int32_t* in, int32_t* out);
int32_t kdwPicturePointToWindowPoint(canvas* doc, Point* in, Point* out);
int32_t kdwPictureFixedToWindowFixed(canvas* doc, int32_t* in, int32_t* out);
// The part of the picture the view shows, the picture point at its centre (16.16, horizontal
// first) and the view scale (16.16, 0x10000 for 100 %).
int32_t kdwGetViewport(canvas* doc, Rect* visible, int32_t* centre, int32_t* scale);
// Undoes the top frame of the current document, or redoes the last one undone;
// kPluginNoDocument when there is no document or nothing to undo (redo).
int32_t kdwUndo();
int32_t kdwRedo();
// Opens a painting undo frame for the layer in the current document; strokes and touched
// rectangles save into it from then on (main_drawing_undo), and the frame is marked as a plug-in's.
// Whether one opened is known only by main_drawing_undo; kPluginNoDocument without a document.
int32_t kdwStartPaintUndo(picture* layer);
