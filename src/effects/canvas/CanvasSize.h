// Canvas size and crop: the document, or the selected layer or group, grows or shrinks by four
// signed margins (top, left, bottom, right; a negative margin cuts rows or columns away). Every
// store and mask channel of a resized picture is replaced by one of the new size, the old ones kept
// in the undo frame; what lives in the picture's coordinates moves with the margins.
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

class canvas;
class cruiser;
class cruiser_group;
class layer;
class picture;

constexpr std::uint16_t kTokenCanvasSize = 135;
constexpr std::uint16_t kTokenCrop = 265;
// Undo names: a resize that adds nothing is a crop.
constexpr short kMenuTextCanvasSize = 135;
constexpr short kMenuTextCrop = 265;
// A plug-in layer whose plug-in does not let the host resize it.
constexpr short kAlertLayerNotResizable = 574;

// What the dialog answers for `target` (the document, a layer, or for a group the document): true
// with the margins on OK, false on Cancel or when it cannot be had.
using CanvasSizeDialog = bool (*)(picture* target, short* top, short* left, short* bottom, short* right);

// The operation on the current document's selected layer (a group: its image layers; a shape
// layer: nothing) or, without one, its background. Without `given` `dialog` asks for the margins
// (none: nothing happens). Opens one undo frame and records token 265 (no margin positive) or 135.
void canvas_size(bool given, short top, short left, short bottom, short right,
                 CanvasSizeDialog dialog = nullptr);

// The work on each kind of target; the caller has opened the undo frame. False when nothing was
// changed (a size below 1, or out of memory after alert 11 or 249).
bool do_canvas_size_on_background(canvas* doc, short top, short left, short bottom, short right);
bool do_canvas_size_on_floater(layer* item, short top, short left, short bottom, short right);
void do_canvas_size_group(cruiser_group* group, short top, short left, short bottom, short right);

// Moves what lives in the picture's coordinates by (dx, dy) = (left, top) after its origin moved:
// a layer's place and bounds (from its new size); for the document its layers (unless
// `keepLayers`), selection bounds and outline; every picture's selection paths and annotations.
void canvas_size_picture_translate(picture* pic, short dx, short dy, bool background, bool keepLayers);
// The same after undo or redo exchanged a picture's stores and size back: a layer's place came
// back with them, so only what lives in its coordinates moves.
void undo_canvas_size_translate(picture* pic, short dx, short dy, bool background);

void rec_canvas_size(short top, short left, short bottom, short right);
void rec_crop(short cutTop, short cutLeft, short cutBottom, short cutRight);
bool proc_canvas_size(short op, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_crop(short op, session_channel* channel, token_header* header, char** text, bool alternate);
