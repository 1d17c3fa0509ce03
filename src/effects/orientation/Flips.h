// Mirroring: Flip Horizontal and Flip Vertical mirror the selection's content, the selected layers
// or the selected mask channel; the canvas flips mirror the whole document (pixels, every layer
// moved to its mirrored place, layer masks, mask channels, selection paths, grids).
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;
class cruiser;
class picture;
struct frisket;
struct queue;

constexpr std::uint16_t kTokenFlipVertical = 45;
constexpr std::uint16_t kTokenFlipHorizontal = 46;
constexpr std::uint16_t kTokenFlipCanvasHorizontal = 337;
constexpr std::uint16_t kTokenFlipCanvasVertical = 338;
// Undo names (menu texts) and progress titles.
constexpr short kMenuTextFlipVertical = 45;
constexpr short kMenuTextFlipHorizontal = 46;
constexpr short kMenuTextRotateHalfTurn = 339;
constexpr short kProgressFlipHorizontal = 48;
constexpr short kProgressFlipVertical = 49;
constexpr short kUndoKindCanvasFlip = 42;

void do_flip_horizontal();
void do_flip_vertical();
// `in_rotation`: called by the half-turn rotation, which runs both flips as one undo step and
// records its own token.
void do_flip_canvas_horizontal(bool in_rotation);
void do_flip_canvas_vertical(bool in_rotation);

// Mirror `rect` of the picture's colour store (colour only: every top byte stays), its depth and
// wet-paint stores (whole pixels) and, with `channels`, its mask channels. False when stopped or
// when a row buffer cannot be had (alert 11); the open undo frame is then taken back.
bool hz_flip_picture_rect(picture* pic, Rect* rect, bool channels = false);
bool vt_flip_picture_rect(picture* pic, Rect* rect, bool channels = false);
// Mirror `rect` of the selected mask row's store (kinds 2 to 4). False as above.
bool hz_flip_mask_rect(canvas* doc, Rect* rect);
bool vt_flip_mask_rect(canvas* doc, Rect* rect);

// One layer mirrored in place, or mirrored and moved to its mirrored place on the canvas.
void hz_flip_floating_selection(cruiser* item);
void vt_flip_floating_selection(cruiser* item);
void hz_flip_floating_selection_canvas(cruiser* item);
void vt_flip_floating_selection_canvas(cruiser* item);

// Selection paths mirrored about the centre of `rect`.
void flip_frisket_queue(queue* q, const Rect* rect, bool horizontal);
void flip_frisket(frisket* f, bool horizontal);

void rec_flip_horizontal();
void rec_flip_vertical();
void rec_flip_canvas_horizontal();
void rec_flip_canvas_vertical();
bool proc_flip_horizontal(short op, session_channel* channel, token_header* header, char** text,
                          bool alternate);
bool proc_flip_vertical(short op, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_flip_canvas_horizontal(short op, session_channel* channel, token_header* header, char** text,
                                 bool alternate);
bool proc_flip_canvas_vertical(short op, session_channel* channel, token_header* header, char** text,
                               bool alternate);
