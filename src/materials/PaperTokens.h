// The paper's script tokens that this library plays: the grain's position.
#pragma once

#include <span>

#include "scripting/ScriptHandler.h"

constexpr short kTokenGrainPosition = 86;

// Records the grain's origin (oper is kept, not used).
void rec_grain_position_change(short oper, short row, short column);
// "grain_position oper %d row %d column %d": the column's keyword reads as "column" or "col".
bool proc_grain_position_change(short mode, session_channel* channel, token_header* header, char** text,
                                bool alternate);

std::span<const script_handler> paper_script_handlers();
