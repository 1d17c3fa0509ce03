// Match Color (Effects ▸ Tonal Control ▸ Match Palette…): the current layer, or the selected area
// of the canvas, takes the luminance and colour statistics of another open document, through
// dialog 550 with its live preview.
#pragma once

#include <vector>

#include "raster/RasterTypes.h"

class canvas;
class picture;

inline constexpr short kMatchColorDialog = 550;
inline constexpr short kMatchColorSourceMenu = 211;
inline constexpr short kMatchColorUndo = 343;

// The dialog over `rect` of `target`: true on OK with the settings (match_colour_settings()) as
// its sliders left them and `source` the document chosen; false on Cancel, every setting as it was
// when it opened.
using MatchColorDialog = bool (*)(picture* target, const Rect& rect, bool use_mask, canvas** source);
bool match_color_dialog(picture* target, const Rect& rect, bool use_mask, canvas** source);

// Items 4 and 5 of the source pop-up are remembered only while there is a clone source and while
// `c` has a rendered selection: otherwise the first item is chosen again.
void forget_lost_match_source(canvas* c);

// The command: nothing without a document or on a group; a layer that is no image layer becomes
// one first (asking when `noDialog` is 0). Answers whether the dialog was shown.
bool do_match_color(short noDialog, MatchColorDialog dialog);

// The transfer over `rect` of `target` from the statistics of the whole of `source`, merged
// through the selection with `merge`; into the preview pane's rows with `preview`. False when a
// row could not be had.
bool mc_rect(canvas* source, picture* target, const Rect& rect, bool merge, bool preview);

// The documents the source pop-up lists, in its order: every document window's but a pad's.
std::vector<canvas*> match_color_sources();
