// The mosaic's script tokens: tiles laid (with their final outlines, so that playing them back
// needs no cutting), erased and coloured, the grout colour, reset, repaint, tiles into a mask,
// respect edge and the coverage plane. Each has its recorder and its five-mode handler.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "mosaic/MosaicRecords.h"
#include "scripting/tokens/ScriptHandler.h"

class canvas;

constexpr uint16_t kTokenLayTiles = 157;
constexpr uint16_t kTokenEraseTiles = 158;
constexpr uint16_t kTokenColorTiles = 159;
constexpr uint16_t kTokenInitMosaic = 160;
constexpr uint16_t kTokenGroutColorChange = 161;
constexpr uint16_t kTokenResetMosaic = 222;
constexpr uint16_t kTokenRerenderMosaic = 223;
constexpr uint16_t kTokenRenderTilesIntoMask = 224;
constexpr uint16_t kTokenRespectEdge = 225;
constexpr uint16_t kTokenAllocFd = 226;

constexpr short kUndoTextEraseTiles = 158;
constexpr short kUndoTextColorTiles = 159;
constexpr short kUndoTextInitMosaic = 160;
constexpr short kUndoTextGroutChange = 161;

// Outline points a tile may have in a token or a document.
constexpr int kMostTilePoints = 1000;

// The byte length of a lay_tiles token for these tiles.
int32_t lay_tiles_length(std::vector<mosaic_tile*> const& tiles);
void rec_lay_tiles(canvas* doc, std::vector<mosaic_tile*> const& tiles);
struct tile_location {
  tile_point at;
  uint32_t colour;  // for color_tiles
};
void rec_erase_tiles(std::vector<tile_location> const& at);
void rec_color_tiles(std::vector<tile_location> const& at);
void rec_init_mosaic(uint32_t grout);
void rec_grout_color_change(uint32_t grout);
void rec_reset_mosaic();
void rec_rerender_mosaic();
void rec_render_tiles_into_mask();
void rec_alloc_fd();
void rec_respect_edge(bool on);

// Opens the undo step of tiles just laid (kind 24): each gets a record at the front of its list.
void record_laid_tiles_undo(canvas* doc, std::vector<mosaic_tile*> const& tiles);

bool proc_lay_tiles(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_erase_tiles(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
bool proc_color_tiles(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
bool proc_init_mosaic(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
bool proc_grout_color_change(short mode, session_channel* channel, token_header* header, char** text,
                             bool alternate);
bool proc_reset_mosaic(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_rerender_mosaic(short mode, session_channel* channel, token_header* header, char** text,
                          bool alternate);
bool proc_render_tiles_into_mask(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alternate);
bool proc_respect_edge(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_alloc_fd(short mode, session_channel* channel, token_header* header, char** text, bool alternate);

// The ten handlers, for the script system's start-up.
std::span<script_handler const> mosaic_script_handlers();
