#include "app/hooks/PictureHooks.h"

#include "app/Alerts.h"
#include "app/hooks/ToolTrackingHooks.h"
#include "picture/Compositor.h"
#include "picture/PictureHost.h"
#include "picture/Pixmap.h"
#include "strokes/MediaLayers.h"

namespace app {

namespace {
void PictureStopAlert(short id) { stop_alert(id); }
}  // namespace

bool initCompositing(AppContext&, std::string& error) {
  if (!composite_init()) error = "not enough memory for the compositing buffers";
  return error.empty();
}

bool connectPictureModel(AppContext&, std::string& error) {
  picture_host().stop_alert = PictureStopAlert;
  installToolTrackingHooks();
  install_strokes_hooks();
  if (!picture_init()) error = "not enough memory for the display pixmaps";
  return error.empty();
}

void releasePictureModel() { picture_term(); }

}  // namespace app
