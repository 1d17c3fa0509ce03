// Patterns and nozzles in scripts: a self-contained script carries the whole item before the token
// that chooses it, and playback puts it into the named library first (making the library file in
// the user's folder when it is missing), so that the script plays where the libraries lack it.
#pragma once

#include <span>
#include <string>

#include "materials/portfolios/ItemBodies.h"
#include "materials/portfolios/PortfolioRecords.h"
#include "scripting/tokens/ScriptHandler.h"

// The body of the item `name` (at `pointer`, or looked up by name in the application library and
// then the user library when the pointer is null; it then receives the item's pointer, and the
// library where it was found becomes current). Empty when there is no such item.
item_body load_pattern_from_library(const std::string& name, attr_pointer& pointer);
// The same for a nozzle; the current nozzle description is as it was afterwards.
item_body load_nozzle_from_library(const std::string& name, attr_pointer& pointer);

// True when the library file `library` (either form of its name) holds `name` (the legacy name of
// a shipped item finds it under its key), or when it does now: without `checkOnly` a fitting body
// is stored there, the file being made in the user's folder when missing. Check-only changes
// nothing. A library name that is empty, "." or "..", or holds a '/', is refused. `found` receives
// the name the item has there.
bool assure_pattern(bool checkOnly, const std::string& library, const std::string& name,
                    const item_body& body, std::string* found = nullptr);
bool assure_nozzle(bool checkOnly, const std::string& library, const std::string& name, const item_body& body,
                   std::string* found = nullptr);

// Writes the body token of the item `name` for the library `library` to every recording channel,
// for a script that must be self-contained; the change token follows it. False, and nothing
// written, when the item cannot be loaded: its change is then not recorded either.
bool rec_pattern_body(const std::string& library, const std::string& name);
bool rec_nozzle_body(const std::string& library, const std::string& name);

bool proc_pattern_body(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
bool proc_nozzle_body(short mode, session_channel* channel, token_header* header, char** text,
                      bool alternate);

std::span<const script_handler> library_item_body_script_handlers();
