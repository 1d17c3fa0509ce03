// The script tokens of the colour set: a new set (118), the current colour added (119), a set
// opened from the colours folder (122) and the current colour stored into an entry (133).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenNewColorSet = 118;
constexpr std::uint16_t kTokenAddColor = 119;
constexpr std::uint16_t kTokenOpenColorSet = 122;
constexpr std::uint16_t kTokenColorSetSquareStore = 133;

void rec_new_color_set();
void rec_add_color_to_color_set();
// Records token 122 with the default set's file name.
void rec_color_set_change();
void rec_color_set_square_store(short index);

// A name token 122 may open: a plain file name of the colours folder (no "/", not "." or "..",
// not empty).
bool is_plain_leaf_name(const std::string& name);

// The commands that tokens 119 and 133 play.
// Adds the brush's current colour (refused while locked unless a script plays, a beep when the
// set holds it already); records token 119.
bool add_color_to_color_set();
// The same for a given colour (the mixer's swatches), recording nothing.
bool add_color_to_color_set(uint32_t colour);
// Stores the brush's current colour into entry `index`; false, writing nothing, outside the set.
bool add_color_to_color_set_index(short index);

bool proc_new_color_set(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_add_color(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_open_color_set(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_color_set_square_store(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alternate);

std::span<const script_handler> color_set_script_handlers();
