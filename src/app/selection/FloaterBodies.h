// Floaters in scripts: a self-contained script carries the whole item before the token that places
// it, and playback puts it into the named image portfolio first (making the file in the open
// portfolio's folder when it is missing), so that the placing finds it.
#pragma once

#include <string>

#include "materials/portfolios/ItemBodies.h"
#include "materials/portfolios/PortfolioRecords.h"
#include "scripting/tokens/ScriptHandler.h"

// The body of the image portfolio's item `name` (at `pointer`, or looked up by name when it is null;
// it then receives the item's pointer). Empty when there is no such item; a group cannot be carried
// and says so (stop alert 543).
item_body load_floater_from_library(const std::string& name, attr_pointer& pointer);

// True when the portfolio `library` (either form of its name) in `folder` holds `name` (the legacy
// name of a shipped item finds it under its key), or when it does now: without `checkOnly` a fitting
// body is stored there, the file made when missing. The open portfolio is used when it is that
// file; its list is refilled after a store. A library name that is empty, "." or "..", or holds a
// '/', is refused. `found` receives the name the item has there.
bool assure_floater(bool checkOnly, const std::string& library, const std::string& folder,
                    const std::string& name, const item_body& body, std::string* found = nullptr);

bool proc_floater_body(short mode, session_channel* channel, token_header* header, char** text,
                       bool alternate);
