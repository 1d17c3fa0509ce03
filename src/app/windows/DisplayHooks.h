#pragma once
// The document display's row of the subsystem table: the hooks through which the picture model
// reaches edit areas, script playback and the output preview; the display preferences; and the
// release of the display's scratch buffers at quit.

#include <string>

#include "app/base/AppContext.h"
#include "app/prefs/PrefsRecords.h"

namespace app {

bool connectDisplay(AppContext& context, std::string& error);
// The band imaging's onion-skin frames, read from the documents' frame stacks.
void install_frame_stack_hooks();
void pushDisplaySettings(const prefs_record& prefs);
void releaseDisplay();

}  // namespace app
