#include "app/hooks/VariantSwitchHooks.h"

#include <cstring>
#include <string>

#include "app/dialogs/Alerts.h"
#include "app/Prefs.h"
#include "brushlibrary/VariantSwitch.h"
#include "resources/ResourceIds.h"

namespace app {
namespace {

static_assert(kAlertUnknownCategory == resources::kAlrtUnknownBrushCategory, "the unknown category alert");
static_assert(kAlertUnknownVariant == resources::kAlrtUnknownBrushVariant, "the unknown variant alert");
static_assert(kAlertPluginBrushMissing == resources::kAlrtPlugInBrushMissing,
              "the missing plug-in brush alert");

// The first run's category and variant.
constexpr short kFirstBrushList = 1004;

void SwitchAlert(short alert, std::string const& p1, std::string const& p2, std::string const& p3) {
  ParamText("", p1.c_str(), p2.c_str(), p3.c_str());
  if (NoAlerts()) {
    log_alert_message(alert);
    return;
  }
  stop_alrt(alert);
}

}  // namespace

void install_variant_switch_hooks() {
  install_variant_switch_disk();
  variant_switch_hooks().stop_alert = SwitchAlert;
  // Not built: the brush cache, the brush build of a switched variant and plug-in brushes
  // (none is loaded) join here.
}

bool open_start_brushes() {
  // Not built: the category remembered in 'MRUB'; the first run's brush stands in.
  std::string const library(
      reinterpret_cast<char const*>(prefs.brush_library_name),
      strnlen(reinterpret_cast<char const*>(prefs.brush_library_name), sizeof prefs.brush_library_name));
  return open_default_brushes(library, EntryText(kFirstBrushList, 1), EntryText(kFirstBrushList, 2));
}

bool openStartBrushes(AppContext&, std::string&) {
  open_start_brushes();
  return true;
}

}  // namespace app
