// What the hooks that call back into the shell keep between calls: the context they were
// installed with, the pages waiting for the open sketchbook, the document windows' own invalidation and the
// plug-ins' backend. One record, reached through hooks_state(); a test that must start afresh assigns it a
// default record. It stays apart from the shell's record (AppState.h) because it names the raster rectangle,
// which the shell's headers leave out.
#pragma once

#include <vector>

#include "base/Geometry.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "raster/RasterTypes.h"

class canvas;
class cruiser;
namespace platform {
class Backend;
}
namespace app {
struct AppContext;
}

struct HooksState {
  // What the workspace, stroke and document hooks were installed with.
  app::AppContext* workspace_context = nullptr;
  app::AppContext* stroke_context = nullptr;
  app::AppContext* document_context = nullptr;
  // What the browser control's panes hand their keys on with.
  app::AppContext* browser_context = nullptr;
  // Pages waiting to be imported into the open sketchbook.
  std::vector<TKVStringUTF8> waiting_pages;
  // The window part of an invalidation, as the document windows installed it before the lens
  // layers widened it.
  void (*screen_invalidation)(canvas*, Rect*, cruiser*, bool, bool) = nullptr;
  // The backend the plug-ins' host services use.
  platform::Backend* plugin_backend = nullptr;
};

HooksState& hooks_state();
