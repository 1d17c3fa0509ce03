#pragma once
// The document windows' and the sketchbook's rows of the subsystem table: the
// hooks they call back, and the first page the sketchbook opens.

#include <string>

#include "app/base/AppContext.h"

namespace app {

// Installs what the document windows and the sketchbook need of the shell, and the quit's
// question about changed documents.
bool connectDocumentWindows(AppContext& context, std::string& error);
// What the picture model's documents need of their edit areas (canvas_hooks()): invalidating
// them, their window titles. The picture model's row installs it.
void install_canvas_window_hooks();
// Closes every document window without asking (at quit, before the picture model goes).
void closeDocumentWindows();
// Opens the sketchbook's first page in a document window.
bool openSketchbook(AppContext& context, std::string& error);
// Quitting saves the book and its page, closes the page's window and remembers the book.
bool saveSketchbookAtQuit();
// The book's file is saved once more and closed.
void closeSketchbook();
// The clipboard starts empty; its scrap goes before the picture model does.
bool startClipboard(AppContext& context, std::string& error);
void releaseClipboard();

}  // namespace app
