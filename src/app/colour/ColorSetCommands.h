// The colour-set commands of the colour-set palette's menu: opening, appending and saving swatch
// sets through the file dialogs (which open where the last colour set was), a new empty set and
// the sort orders.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

// Replaces the current set with a file: `path` empty asks for one. The set opened becomes the
// default set; false when nothing was read (the reason shown).
bool read_color_set_file(const std::string& path);
// Adds a file's colours to the set; `path` empty asks for one.
bool append_color_set_file(const std::string& path);
// Writes the set: to the default file, or to a file the user names.
bool save_color_set(bool to_default);

void CMDOpenColorSet(const CMDParams& params);
void CMDAppendColorSet(const CMDParams& params);
void CMDSaveSwatchSet(const CMDParams& params);
void CMDNewColorSet(const CMDParams& params);

// Renames entry `index` (dialog 115); a locked set refuses with alert 287.
void set_color_name(short index);
// The Find dialog (133): by name or nearest to the edited colour; OK makes the found entry's
// colour the edited colour and shows it.
void find_color();
void CMDFindColor(const CMDParams& params);
// At workspace start-up: the default colour set of the colours folder; false, the reason shown,
// when it is missing or cannot be read, which stops the workspace's set-up.
bool open_startup_color_set();
