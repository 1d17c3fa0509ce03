#include "app/hooks/PictureHooks.h"

#include "app/Alerts.h"
#include "app/Progress.h"
#include "app/hooks/ToolTrackingHooks.h"
#include "picture/Compositor.h"
#include "picture/PictureHost.h"

namespace app {

namespace {
void PictureStopAlert(short id) { stop_alert(id); }
void PictureProgressStart(char const* title) { wk_start(std::string(title ? title : "")); }
bool PictureProgressFraction(float fraction) { return wk_fraction(fraction, true); }
}  // namespace

bool initCompositing(AppContext&, std::string& error) {
  if (!composite_init()) error = "not enough memory for the compositing buffers";
  return error.empty();
}

bool connectPictureModel(AppContext&, std::string&) {
  picture_host().stop_alert = PictureStopAlert;
  picture_host().progress_start = PictureProgressStart;
  picture_host().progress_fraction = PictureProgressFraction;
  picture_host().progress_done = wk_done;
  installToolTrackingHooks();
  return true;
}

}  // namespace app
