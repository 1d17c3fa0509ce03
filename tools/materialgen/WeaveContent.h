// The shipped weave library: each weave from its short text under contents/weaves.
#pragma once

#include <filesystem>
#include <string>

#include "materials/weaves/Weaving.h"

// Reads a weave's text: "name", "fibre flat|shaded", "warp <width> <gap>", "weft <height> <gap>",
// the four draft texts ("threading", "treadling", "warp_colours", "weft_colours"), "shafts",
// "treadles", "tieup <treadle>: <shafts lifted>" (counted from 1), "background RRGGBB" and
// "colour <symbol> RRGGBB". False with the reason for a line it cannot take or a draft that does
// not weave.
bool read_weave_recipe(const std::string& text, weaving& w, std::string& error);

// Writes every weave of `folder` into a new library at `library`, with their icons. 0 or 1.
int write_weave_library(const std::filesystem::path& folder, const std::filesystem::path& library);
