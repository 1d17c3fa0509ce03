// The script tokens of cloning: "clone" (58), "clone_open" (56) with the opened file's name and
// "quick_clone" (336) with the four options the clone was made with.
#pragma once

#include <span>
#include <string>

#include "kvcore/strings/KVStringUTF8.h"
#include "scripting/tokens/ScriptHandler.h"

bool proc_clone(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_clone_open(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_quick_clone(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);
std::span<const script_handler> clone_script_handlers();
