// The script tokens that name open documents by file name: making another document current
// (token 59, "change_file") and choosing the clone source (token 76, "set_clone_source").
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

inline constexpr short kChangeFileToken = 59;

bool proc_change_file(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
bool proc_set_clone_source(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
std::span<const script_handler> document_script_handlers();

// The first open document whose file name is exactly `name` (length-prefixed; case and accents
// count), or none.
class canvas;
canvas* open_document_named(const unsigned char* name);
