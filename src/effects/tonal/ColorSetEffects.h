// New colour sets from a document's colours, and pixels changed through the current colour set: posterizing
// the selection or layer to the set's nearest colours (token 126), and the swap of entries' colours for their
// alternate colours.
#pragma once

#include "colour/ColorSetMapping.h"
#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr short kTokenPosterizeUsingColorSet = 126;
constexpr short kPosterizeProgressTitle = 272;
constexpr short kAlertEmptyColorSet = 457;
constexpr short kUndoColorSwap = 155;

// The 256 colours of the current document for a new set: 1 the image, 2 the selection, 3 the
// current layer, 4 the clone source. Left cleared when there is nothing to read (no document, a
// group, a layer left uncommitted).
void create_color_set_from_image(short mode, ColorPalette& palette);

// Posterizes the target of the current document through the colour set and records token 126.
void spot_color_separation(bool from_script);
void rec_posterize_using_color_set();
bool proc_posterize_using_color_set(short mode, session_channel* channel, token_header* header, char** text,
                                    bool alternate);

// Swaps the colours of `r` of the picture's colour store for their entries' alternate colours.
void swap_rgb_colors(picture* p, const Rect& r);
// The whole current document, undoable; no token.
void swap_colors_in_document();
