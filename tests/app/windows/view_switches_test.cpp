// The colour-management switch: the preference and the documents' preview turn together.
#include <gtest/gtest.h>

#include "app/core/Prefs.h"
#include "app/windows/ViewCommands.h"
#include "app/windows/DisplayHooks.h"
#include "picture/hooks/DisplayHooks.h"

namespace {

TEST(ViewSwitches, ColourManagementTurnsThePreferenceAndThePreview) {
  const prefs_record saved = prefs;
  // Starts from off whatever the preference was, so the three toggles below must give on, off, on.
  prefs.color_management_on = 0;
  app::pushDisplaySettings(prefs);
  for (bool on : {true, false, true}) {
    toggle_color_management();
    EXPECT_EQ(prefs.color_management_on != 0, on);
    EXPECT_EQ(display_settings().colour_managed_preview, on);
  }
  prefs = saved;
  // The loop leaves the preview on; putting the record back does not by itself push it to the
  // display settings later tests read.
  app::pushDisplaySettings(prefs);
}

}  // namespace
