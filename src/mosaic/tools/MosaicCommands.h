// The mosaic's whole-document steps as the dialog and the tokens run them: start, grout colour,
// reset, repaint, tiles into a mask, respect edge and the coverage plane; and the erasing and
// recolouring of one tile with its undo record.
#pragma once

#include <cstdint>
#include <vector>

#include "mosaic/MosaicRecords.h"
#include "mosaic/tools/MosaicTokens.h"

class canvas;
struct undo_stack_entry;

constexpr short kAlertMaskListFull = 591;

// Fills the colour plane with the grout colour (mask bytes kept), makes the coverage plane and
// records init_mosaic; false without memory.
bool init_mosaic(canvas* doc);
// The init_mosaic token played: its own undo step (kind 27) around init_mosaic.
bool play_init_mosaic(uint32_t grout);
// A new grout colour (top byte 0xFF) in an undo step of kind 28; everything repainted; recorded.
bool change_grout_colour(canvas* doc, uint32_t grout);
// Every tile removed in one undo step of kind 25, respect edge off, grout everywhere; recorded.
bool reset_mosaic(canvas* doc);
bool rerender_whole_mosaic(canvas* doc);
// Every tile's coverage into a new mask channel; recorded.
bool tiles_into_mask(canvas* doc);
bool reset_coverage_plane(canvas* doc);
bool set_respect_edge(canvas* doc, bool on);

// Takes the tile out of the document's list, with an undo record naming its predecessor when
// there is a frame, and repaints where it was.
void erase_tile(canvas* doc, mosaic_tile* t, undo_stack_entry* frame);
// Gives the tile a new colour, keeping the old one in an undo record when there is a frame.
void recolour_tile(mosaic_tile* t, uint32_t colour, undo_stack_entry* frame);

std::vector<tile_location> locations_of(std::vector<mosaic_tile*> const& tiles);
