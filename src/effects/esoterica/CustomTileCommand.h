// The Custom Tile command: the target's effect rectangle grown by 20 pixels (so that tiles and
// smoothing at its edges see their neighbours), the dialog, one undo step and token 276.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"
#include "scripting/tokens/ScriptHandler.h"

class picture;

constexpr std::uint16_t kTokenCustomTile = 276;
constexpr short kMenuTextCustomTile = 276;
constexpr short kCustomTileDialog = 156;
constexpr short kCustomTileSourceMenu = 527;
constexpr short kCustomTileMargin = 20;

// Asks the settings over `rect` of `target` (the dialog's preview works there); false: Cancel.
using CustomTileDialog = bool (*)(picture* target, const Rect& rect);

// From a script (no dialog) the settings are those the token set.
void do_custom_tile(bool from_script, CustomTileDialog dialog = nullptr);
void rec_ct();
bool proc_custom_tile(short op, session_channel* channel, token_header* header, char** text, bool alternate);
