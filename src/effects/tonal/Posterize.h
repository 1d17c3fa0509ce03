// Posterize: each colour channel of the target, a selected mask channel's values or, with the
// layer's transparency selected, its top bytes, reduced to a number of evenly spaced levels. A
// dialog with a pane, token 23 with the level count.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenPosterize = 23;
constexpr short kPosterizeDialog = 68;
constexpr short kPosterizeFewest = 2, kPosterizeMost = 128;

// The level count, kept between runs.
extern short& posterize_levels;

// What the dialog answers over `rect` of `target`: true on OK with `posterize_levels` stored.
using PosterizeDialog = bool (*)(picture* target, const Rect& rect, bool obey_selection);

// The command: `playback` 0 asks `dialog` first (none: nothing happens).
void do_posterize(short playback, PosterizeDialog dialog = nullptr);
// T[i] = ((i * levels) / 256) * 255 / (levels - 1); false (the table untouched) below 2 levels.
bool compute_posterize_table(unsigned char* table, short levels);
// The worker over `rect` of `target` in the mode of the document's selected mask row: true when
// every row was done (false after a stop, the frame taken back, or when rows cannot be had).
bool posterize(picture* target, Rect* rect, short levels, bool obey_selection, bool preview);

void rec_posterize();
bool proc_posterize(short op, session_channel* channel, token_header* header, char** text, bool alternate);
