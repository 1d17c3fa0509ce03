// The main event loop: it waits 30 ticks when idle and not at all while a
// script plays back, and hands every event to the main dispatcher
// (MainDispatcher.h), which also says how long the next wait may sleep.
#pragma once

#include "app/base/AppContext.h"
#include "app/MainDispatcher.h"
#include "app/base/ShellGlobals.h"

namespace app {
// Connects the window objects to the context's screen: their host, the queue
// and the drag limits. Start-up does it; opening the start window makes sure.
void connectWindowObjects(AppContext& context);
// Opens the empty document window the program starts with, with its object,
// as the current document window.
void openStartWindow(AppContext& context);
// Makes the hidden selector window that drop-down lists show in.
void makeSelectorWindow(AppContext& context);
// Takes the objects of the start and selector windows out of the queue and frees them.
void releaseWindowObjects(AppContext& context);
}  // namespace app

// Runs until gDoneTessary is set, then clean_up when `cleanUp`.
void main_loop(app::AppContext& context, bool cleanUp);
void clean_up();
