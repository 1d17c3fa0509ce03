// Showing or hiding a document's impasto in a script: token 298, "impasto_toggle visible %d".
#pragma once

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenImpastoToggle = 298;

void rec_impasto_toggle(bool on);
bool proc_impasto_toggle(short mode, session_channel* channel, token_header* header, char** text,
                         bool alternate);
