// The pattern and nozzle libraries in scripts: the change tokens that name library and item, the
// check-out tokens and the two scale parameters.
#pragma once

#include <span>

#include "scripting/tokens/ScriptHandler.h"

bool proc_pattern_change(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
bool proc_nozzle_change(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_check_out_pattern(short mode, session_channel* channel, token_header* header, char** text,
                            bool alternate);
bool proc_check_out_nozzle(short mode, session_channel* channel, token_header* header, char** text,
                           bool alternate);
bool proc_pattern_scale(short mode, session_channel* channel, token_header* header, char** text,
                        bool alternate);
bool proc_nozzle_scale(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);

std::span<const script_handler> portfolio_library_script_handlers();
