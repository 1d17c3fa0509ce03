// The script tokens of tool changes: "new_tool" (token 42) and "sub_tool" (token 237).
#pragma once

#include <cstdint>
#include <span>

#include "scripting/tokens/ScriptHandler.h"

constexpr std::uint16_t kTokenNewTool = 42;
constexpr std::uint16_t kTokenSubTool = 237;

// Token 42 with the tool id, to every recording channel or to one.
void rec_new_mode(short id);
void rec_new_mode_direct(session_channel* channel, short id);

bool proc_new_mode(short mode, session_channel* channel, token_header* header, char** text, bool alternate);
bool proc_subtool(short mode, session_channel* channel, token_header* header, char** text, bool alternate);

// The id token 42 of a script of `version` selects: scripts of the older generations (versions
// up to 6, other than the version this program writes) knew one tool fewer from 23 upwards.
short played_tool_id(short recorded, std::uint16_t version);

// The handlers of the tool tokens, in their order of registration.
std::span<const script_handler> tool_script_handlers();
