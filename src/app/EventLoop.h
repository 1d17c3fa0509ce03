#pragma once
// The main event loop: waits for events and hands each to its handler until
// a quit is asked for.

#include "app/AppContext.h"

#include "platform/Event.h"

namespace app {

// Opens the empty document window the program starts with.
void openStartWindow(AppContext& context);

// Deals with one event; sets context.quitRequested on a quit request
// (the system's, or Ctrl+Q).
void handleEvent(AppContext& context, const platform::Event& event);

// Runs until a quit is asked for.
void runEventLoop(AppContext& context);

}  // namespace app
