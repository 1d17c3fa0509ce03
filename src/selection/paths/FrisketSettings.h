// The small settings around the selection: the draw mode as the controls show it, the mask
// colour, the feather of the selected paths, and clearing the selection with its script step
// (token 27, "clear_friskets").
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr short kTokenClearFriskets = 27;
// Undo menu texts of clearing a raster selection and clearing paths; the feather's alert.
constexpr short kClearSelectionUndoText = 142, kClearPathsUndoText = 251;
constexpr short kAlertFeatherRaster = 355;

// The mask colour, 0x00RRGGBB (red at start).
uint32_t& frisket_color_value();
inline uint32_t& frisket_color = frisket_color_value();

// 0 without a document or with painting not held by the selection, else 1, or 2 inverted.
short get_pencil_value();
// A selection was made or placed: the marquee shows, the selection is active, mode 2 (recorded).
void assure_frisket_display(canvas* doc);

constexpr short kParameterTransparentMask = 63, kParameterMaskColor = 64;
constexpr short kTransparentMaskListLabel = 132;

// The colour is recorded as parameter 64 ("mask_color red %d green %d blue %d").
void set_mask_color(uint32_t colour);
// The mask-colour swatch: with `what` 2 every pixel of the swatch picture becomes the colour.
void compute_mask_color(char** swatch, Rect* rect, short what);
bool proc_mask_color(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
// "transparent_mask": read and printed as a check box; playing it back changes nothing.
bool proc_transparent_mask_check_box(short mode, session_channel* channel, token_header* header, char** text,
                                     bool alternate);

// Gives the selected paths of the current document `feather_radius` and draws the selection
// again; a raster selection cannot be feathered (stop alert 355, the radius back to 0).
void set_feather(canvas* doc);
// The feather control's response.
void feather_sel_respond_proc();
// Gives the selected paths of `doc` (groups passed over) the radius and draws the selection again,
// in one undo step labelled `menu_text`. False, with nothing changed, when no path is selected or
// the selection is kept as mask pixels.
bool feather_selected_friskets(canvas* doc, int32_t radius, short menu_text);
// The procedure name of the path tools' feather slider, which no legacy command has.
inline constexpr const char* kSelectionFeatherProcedure = "Set Selection Feather";

// Clears the current document's selection as one undo step: a raster selection's mask, or the
// selected paths.
void clear_out_frisket();
// The clear button: when no rendered path is left, the draw mode goes to 0 (recorded).
void frisket_clear_btn_proc();
void rec_frisket_clear();
bool proc_frisket_clear(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
