#pragma once
// File ▸ Import Brush Library…: an old brush library (one resource file) written out once as a
// library folder in the user's contents, which is then opened.

#include "app/commands/CommandsTypes.h"
#include "kvcore/strings/KVStringUTF8.h"

// The old library file at `path`, or the one the user picks in the open dialog when `path` is
// null, imported as a new library folder; its name goes into `libraryName` (length-prefixed, 64
// bytes) when given. False, with nothing made, when no file was chosen or it holds no resources;
// false after a message naming it when the library folder cannot be made.
bool ImportBrushLibrary(unsigned char* libraryName, TKVStringUTF8 const* path);

// "MenuFile|Import_Brush_Library": imports a library the user picks, then opens it.
void CMDImportBrushLibrary(const CMDParams& params);
