// The script handlers of the stacking-order commands (token 95: one step forwards or backwards;
// token 94: to the front or back), the direction in the token's flag field.
#pragma once

#include "scripting/tokens/ScriptHandler.h"

bool proc_float_forward_backward(short mode, session_channel* channel, token_header* header, char** text,
                                 bool alt);
bool proc_float_front_back(short mode, session_channel* channel, token_header* header, char** text, bool alt);
