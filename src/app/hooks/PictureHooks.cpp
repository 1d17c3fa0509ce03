#include "app/hooks/PictureHooks.h"

#include "app/Alerts.h"
#include "app/hooks/ToolTrackingHooks.h"
#include "picture/Compositor.h"
#include "picture/PictureHost.h"
#include "selection/UndoSelection.h"

namespace app {

namespace {
void PictureStopAlert(short id) { stop_alert(id); }
}  // namespace

bool initCompositing(AppContext&, std::string& error) {
  if (!composite_init()) error = "not enough memory for the compositing buffers";
  return error.empty();
}

bool connectPictureModel(AppContext&, std::string&) {
  picture_host().stop_alert = PictureStopAlert;
  installToolTrackingHooks();
  install_undo_selection_hooks();
  return true;
}

}  // namespace app
