// The gradient library's script tokens: the change of the current gradient ("gradation") and a
// gradient's record carried in the script ("gradation_body") for self-contained scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenGradation = 107;
constexpr short kTokenGradationBody = 166;

// The script editor's labels of the library and the gradient names.
constexpr short kLibraryNameLabel = 157;
constexpr short kGradientNameLabel = 158;

// Lists the length-prefixed, padded name at the channel's place in the script editor under
// `label` and steps past it; false when it would run past `end` (the token's end).
bool list_padded_name(session_channel* channel, short label, std::int32_t end);

// Records the change to gradient `name` of library `library`: while scripts are recorded
// self-contained the gradient's record goes first as a body token. The direct form writes only
// the change, to `channel`.
void rec_gradation_change(const std::string& library, const std::string& name);
void rec_gradation_change_direct(session_channel* channel, const std::string& library,
                                 const std::string& name);
// "gradation_body" with `record` in native order (written in file order).
void rec_gradation_body(session_channel* channel, const std::string& library, const std::string& name,
                        const std::vector<std::uint8_t>& record);

// "gradation \"library\" \"name\"": playing it opens the library when it is not the open one and
// makes the gradient current; a gradient the library lacks stops playback unless the user goes on.
bool proc_gradation_change(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
// "gradation_body \"library\" \"name\" size n" and hex lines: playing it adds the record to the
// library when it lacks a gradient of that name; a damaged record fails the token.
bool proc_gradation_body(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
