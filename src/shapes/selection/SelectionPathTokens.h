// The script steps that carry a selection path: "full_selection_path" (the selected layers and
// shape points) and "item_selection_path" (the selected layers, optionally with all their points).
#pragma once

#include <span>
#include <string_view>

#include "scripting/tokens/ScriptHandler.h"

inline constexpr short kTokenFullSelectionPath = 217;
inline constexpr short kTokenItemSelectionPath = 218;
// The flag word's bit of an item path that selects every point of each selected shape.
inline constexpr unsigned short kSelectionPathAllPoints = 1;

// Records the token with `text` to `channel` (none: to every recording channel). A text that
// cannot travel in a token is not recorded.
void handle_rec_selection_path(session_channel* channel, std::string_view text, short token,
                               unsigned short flags);
// Build the current document's path, record it and let it go.
void rec_full_selection_path();
void rec_item_selection_path(bool all_points);

bool proc_full_selection_path(short mode, session_channel* channel, token_header* header, char** text,
                              bool alternate);
bool proc_item_selection_path(short mode, session_channel* channel, token_header* header, char** text,
                              bool alternate);
std::span<const script_handler> selection_path_script_handlers();
