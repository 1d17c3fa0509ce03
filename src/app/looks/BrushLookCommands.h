// The brush look commands: New, Import, Export and Edit Look, and the two looks library commands
// (another looks file, the shipped one again), whose choice the preferences keep.
#pragma once

#include <string>

#include "app/commands/CommandsTypes.h"

inline constexpr short kImportLookPrompt = 240;  // string list 1
inline constexpr short kExportLookPrompt = 500;  // string list 1
// The looks file the user chose, in the library paths of the preferences.
inline constexpr std::size_t kLooksLibrarySlot = 2;

// Whether a selection marks an area other than the whole picture (else stop alert 622).
bool look_selection_ready();
void new_look();
void import_look();
// Import with the file already chosen.
void import_look_from(const std::string& path);
void export_look();
// Edit Look: the applied look's text in a private work file, opened in the user's editor; after
// alert 501's first button the edited text replaces the look. The work file and its folder go.
void edit_look();
// The editor of Edit Look: `program` started through the search path with the work file as its one
// argument; true once it ran and succeeded.
bool open_in_text_editor(const std::string& path, const char* program = "xdg-open");

// The saved looks file (the preferences) opened at start-up, else the default one.
void open_kept_brush_looks_file();

void CMDNewLook(const CMDParams& params);
void CMDImportLook(const CMDParams& params);
void CMDExportLook(const CMDParams& params);
void CMDEditLook(const CMDParams& params);
void CMDOpenBrushLooksLibrary(const CMDParams& params);
void CMDOpenDefaultBrushLooksLibrary(const CMDParams& params);
// "MenuOther|Look_Mover": the library mover on the open looks file.
void CMDBrushLookMover(const CMDParams& params);
