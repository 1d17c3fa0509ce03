#pragma once
// The stroke driver's row of the subsystem table: its stroke buffer and what it needs of the shell
// (the event queue's cancel keys, the caution alerts, the preferences) and of the document window.

#include <string>

#include "app/base/AppContext.h"
#include "base/EventQueue.h"

namespace app {

bool connectStrokeDriver(AppContext& context, std::string& error);
// What the picture model needs of the stroke code, at its own row: freeing a document's lighting
// (canvas_hooks()) and choosing the drawing target again (layer_ops_hooks()).
void install_strokes_hooks();
// Takes the first key-down of Escape or Ctrl+. (the command key here; the logo key as dialogs take
// it too) from the queue, leaving every other event in its place; true when there was one.
bool takeStrokeCancelKey(platform::EventQueue& events);

}  // namespace app
