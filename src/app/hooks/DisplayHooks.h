#pragma once
// The document display's row of the subsystem table: the hooks through which the picture model
// reaches edit areas, script playback and the output preview; the display preferences; and the
// release of the display's scratch buffers at quit.

#include <string>

#include "app/base/AppContext.h"
#include "app/prefs/PrefsRecords.h"

namespace app {

bool connectDisplay(AppContext& context, std::string& error);
void pushDisplaySettings(const prefs_record& prefs);
void releaseDisplay();

}  // namespace app
