// The mixer's colours file and pad file on disk: named files in a folder (a path ending in "/"),
// and the dialogs that ask for one, which start in the folders the mixer used last.
#pragma once

#include <string>

// The default file names.
std::string mixer_colors_default_name();
std::string mixer_pad_default_name();

// Writes the eleven swatches; false when the file cannot be written.
bool save_mixer_colors_file(const std::string& name, const std::string& folder);
// Reads swatches from the named file of `folder`, else from the default name there; an empty
// name asks for a file. Nothing changes when no file could be opened.
void load_mixer_colors(const std::string& name, const std::string& folder);
// Asks where, then writes; false when cancelled or not written.
bool save_mixer_colors();

// Writes the pad's settings and pixels; false when the file cannot be written.
bool save_mixer_scratch_file(const std::string& name, const std::string& folder);
// Reads a pad file as for the colours file. False when none could be opened, or when its pixels
// end early (the pad keeps its own, and the user is told).
bool load_mixer_scratch(const std::string& name, const std::string& folder);
// Asks where, then writes: 0, -128 when cancelled, -108 when the pad has no pixels, or the
// error of writing.
short save_mixer_scratch();
