// The nozzle's script token: "load_nozzle \"file\"" loads the named nozzle document again from
// the image hoses' folder when the script plays.
#pragma once

#include <span>
#include <string>

#include "scripting/tokens/ScriptHandler.h"

constexpr short kTokenLoadNozzle = 114;

// Records a nozzle load of the file `name`: to `channel`, or to every recording channel when it
// is null.
void rec_nozzle_load(const std::string& name);
void rec_nozzle_load_direct(session_channel* channel, const std::string& name);
bool proc_nozzle_load(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);

std::span<const script_handler> nozzle_script_handlers();
