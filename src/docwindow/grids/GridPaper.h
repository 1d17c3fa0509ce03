// The Grid Paper effect: the grid of `grid_paper_definition` painted into the current document or
// layer, behind what is painted there, as one undo step; and its script token "grid_paper".
#pragma once

#include <cstdint>

#include "scripting/tokens/ScriptHandler.h"

struct grid_def;

constexpr std::uint16_t kTokenGridPaper = 74;

// Lays a row of grid pixels behind a row of the picture: through a selection every pixel takes the
// grid's colour and keeps its top byte; otherwise the top byte m decides, 0 the grid's colour,
// 255 unchanged, between them mixed by 255 - m.
void combine_grid_row(uint32_t* row, uint32_t const* grid, int count, bool through_selection);

// The effect on the current document; with `options` that dialog runs first on the paper's
// settings (none: as set, as a script plays it). False when nothing changed.
bool do_grid_paper(bool (*options)(grid_def* def));
void rec_grid_paper(grid_def const& def);
bool proc_grid_paper(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
