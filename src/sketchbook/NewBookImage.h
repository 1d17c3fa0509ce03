// A new book's file made at once from the bytes SQLite writes for one, instead of by SQL.
#pragma once

#include <string>

#include "sketchbook/SketchbookPersistentData.h"

namespace Vonti::Tessary::Quillard {

// The bytes of a new, empty book with `defaults` as its settings: the four tables (and the indexes
// of their keys) as createTables makes them, the settings row, no pages.
std::string newBookImage(SketchbookPersistentData const& defaults);

// Puts that book at `path`, where no file is, whole: another connection opening the path finds
// either nothing or the complete book, never a part of it. False, with nothing made, when the
// file system cannot do that or a file is there (the caller makes the book by SQL instead).
bool placeNewBookFile(std::string const& path, SketchbookPersistentData const& defaults);

// Whether the file at `path` is still as placed: no connection has written to it since (SQLite
// counts every write in the file's header).
bool stillAsPlaced(std::string const& path);

// The text a settings resolution reads back as from the file (SQLite's 15 significant digits).
double resolutionAsRead(double resolution);

}  // namespace Vonti::Tessary::Quillard
