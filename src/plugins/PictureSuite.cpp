/*
 * Answers plug-in requests about the current document, its layer, window and view, and drives undo
 * and redo. kdwPictureInit hands out one table that joins these functions with the plane and
 * composite readers, and a plug-in calls through its slots. Document state comes from
 * canvas::main_buffer, while the coordinate and viewport entries take a document argument and
 * require it to have an edit area. Failures come back as result codes.
 */
#include "plugins/PictureSuite.h"

#include "brushengine/core/BrushEngineState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginResults.h"
#include "plugins/Suites.h"
#include "raster/Queue.h"
#include "raster/math/RectFunctions.h"

namespace {

constexpr short kPaintUndoText = 1;

// The document of a conversion entry: one shown in a view.
bool Viewed(canvas const* doc) { return doc && doc->GetEditArea(); }

// Shared checks of the two floater picture entries; the layer when it may be answered.
cruiser_plugin* FloaterOf(void* layer, picture** out, int32_t& answer) {
  // The output is cleared ahead of the layer checks, so a refused call leaves null rather than an
  // old pointer. The answer starts as a bad parameter and turns to success once the layer has
  // passed.
  answer = kPluginBadParameter;
  if (!out) return nullptr;
  *out = nullptr;
  if (!layer) return nullptr;
  if (!canvas::main_buffer) {
    answer = kPluginNoDocument;
    return nullptr;
  }
  if (!is_live_pfloater(layer)) return nullptr;
  answer = kPluginOK;
  // The void pointer is read as a cruiser first and then cast down, so callers must pass the
  // address of the layer's cruiser part.
  return static_cast<cruiser_plugin*>(static_cast<cruiser*>(layer));
}

// Takes the conversion as a pointer to a canvas member, which lets points and fixed pairs share
// the checks. The document is tested before the pointers, so a call wrong in both ways answers
// kPluginNoDocument.
template <typename In, typename Out>
int32_t Convert(canvas* doc, In* in, Out* out, void (canvas::*convert)(In*, Out*)) {
  if (!Viewed(doc)) return kPluginNoDocument;
  if (!in || !out) return kPluginBadParameter;
  (doc->*convert)(in, out);
  return kPluginOK;
}

}  // namespace

int32_t kdwGetCurrentCanvas(canvas** out) {
  if (!out) return kPluginBadParameter;
  *out = canvas::main_buffer;
  return *out ? kPluginOK : kPluginNoDocument;
}

int32_t kdwGetCurrentPicture(picture** out) {
  if (!out) return kPluginBadParameter;
  *out = nullptr;
  canvas* doc = canvas::main_buffer;
  if (!doc) return kPluginNoDocument;
  if (!doc->current_layer) {
    *out = doc;
    return kPluginOK;
  }
  // Groups, shapes and texts are items without planes: a plug-in must not read them as pictures.
  *out = dynamic_cast<picture*>(doc->current_layer);
  return *out ? kPluginOK : kPluginNotForPlane;
}

int32_t kdwGetCurrentWindow(void** out) {
  if (!out) return kPluginBadParameter;
  // An unset hook is treated like one that returns no window, and the output keeps its old value
  // in both cases.
  void* window = plugin_shell_hooks().current_window ? plugin_shell_hooks().current_window() : nullptr;
  if (!window) return kPluginNoDocument;
  *out = window;
  return kPluginOK;
}

int32_t kdwGetFloaterResultPicture(void* layer, picture** out) {
  int32_t answer = kPluginOK;
  if (cruiser_plugin* l = FloaterOf(layer, out, answer)) *out = l;
  return answer;
}

int32_t kdwGetFloaterBasePicture(void* layer, picture** out) {
  int32_t answer = kPluginOK;
  if (cruiser_plugin* l = FloaterOf(layer, out, answer)) *out = l->base_picture;
  return answer;
}

int32_t kdwGetPaperColor(uint32_t* out) {
  if (!out) return kPluginBadParameter;
  if (!canvas::main_buffer) return kPluginNoDocument;
  *out = canvas::main_buffer->paper_color;
  return kPluginOK;
}

int32_t kdwWindowPointToPicturePoint(canvas* doc, Point* in, Point* out) {
  return Convert(doc, in, out, &canvas::_window_point_to_picture_point);
}

int32_t kdwWindowFixedToPictureFixed(canvas* doc, int32_t* in, int32_t* out) {
  return Convert(doc, in, out, &canvas::_window_fixed_to_picture_fixed);
}

int32_t kdwPicturePointToWindowPoint(canvas* doc, Point* in, Point* out) {
  return Convert(doc, in, out, &canvas::_picture_point_to_window_point);
}

int32_t kdwPictureFixedToWindowFixed(canvas* doc, int32_t* in, int32_t* out) {
  return Convert(doc, in, out, &canvas::_picture_fixed_to_window_fixed);
}

int32_t kdwGetViewport(canvas* doc, Rect* visible, int32_t* centre, int32_t* scale) {
  if (!Viewed(doc)) return kPluginNoDocument;
  if (!visible || !centre || !scale) return kPluginBadParameter;
  // The conversion takes a non-const pointer, so it gets a copy and the document's own
  // content_rect stays as it was.
  Rect view = doc->content_rect;
  doc->_window_rect_to_picture_rect(&view, visible);
  // The view can reach past the picture's edges, so the result is cut to the picture, given here
  // as top, left, bottom, right.
  intersect_rect(Rect{0, 0, doc->height, doc->width}, *visible);
  centre[0] = doc->picture_center[0];
  centre[1] = doc->picture_center[1];
  *scale = doc->zoom;
  return kPluginOK;
}

int32_t kdwUndo() {
  canvas* doc = canvas::main_buffer;
  if (!doc || emptyqueue(&doc->undo_list)) return kPluginNoDocument;
  undo(false);
  return kPluginOK;
}

int32_t kdwRedo() {
  canvas* doc = canvas::main_buffer;
  if (!doc || emptyqueue(&doc->redo_list)) return kPluginNoDocument;
  redo();
  return kPluginOK;
}

int32_t kdwStartPaintUndo(picture* layer) {
  canvas* doc = canvas::main_buffer;
  const bool opened = doc && init_floating_undo(doc, layer, false, kPaintUndoText, nullptr);
  // Written on both outcomes: a failed open clears a 1 left by an earlier call.
  main_drawing_undo = opened ? 1 : 0;
  // The mark goes on the top frame, which is the new one only after a successful open.
  if (opened) top_undo_frame(doc)->plugin_paint = 1;
  return doc ? kPluginOK : kPluginNoDocument;
}

void* kdwPictureInit() {
  // The slots are filled by position and must follow the order of PictureSuite's fields. The size
  // assertion there checks the number of slots, not their order, and entries with equal
  // signatures, such as the composite row and column, would still compile if swapped. A new entry
  // goes into both lists at the same place.
  static PictureSuite const suite{kdwGetCurrentCanvas,
                                  kdwGetCurrentPicture,
                                  kdwGetCurrentWindow,
                                  kdwGetFloaterResultPicture,
                                  kdwGetFloaterBasePicture,
                                  kdwTouchCanvas,
                                  kdwTouchRect,
                                  kdwGetPicturePixelSize,
                                  kdwGetPictureSize,
                                  kdwAllocateTempLayer,
                                  kdwDisposeTempLayer,
                                  kdwGetPictureTile,
                                  kdwPutPictureTile,
                                  kdwGetPicturePixel,
                                  kdwGetPicturePixelInterp,
                                  kdwGetPictureRow,
                                  kdwPutPictureRow,
                                  kdwGetPictureColumn,
                                  kdwPutPictureColumn,
                                  kdwGetBaseTile,
                                  kdwGetCompositeTile,
                                  kdwGetCompositeRow,
                                  kdwGetCompositeColumn,
                                  kdwGetCompositePixel,
                                  kdwGetCompositePixelInterp,
                                  kdwGetPaperColor,
                                  kdwWindowPointToPicturePoint,
                                  kdwWindowFixedToPictureFixed,
                                  kdwPicturePointToWindowPoint,
                                  kdwPictureFixedToWindowFixed,
                                  kdwGetViewport,
                                  kdwUndo,
                                  kdwRedo,
                                  kdwStartPaintUndo};
  // Callers receive a mutable pointer to one const object that they all share; writing through it
  // is undefined behaviour.
  return const_cast<PictureSuite*>(&suite);
}
