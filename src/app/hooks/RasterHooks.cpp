#include "app/hooks/RasterHooks.h"

#include "app/dialogs/Alerts.h"
#include "app/core/Prefs.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/UndoFrame.h"
#include "raster/RIP.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr std::uint32_t kDefaultMemoryPercent = 80;

// An engine error waiting for the idle pass: its alert number and, when
// given, the text that becomes the fourth alert text (^3).
struct PendingAlert {
  short code;
  std::optional<std::string> text;
  bool operator==(const PendingAlert&) const = default;
};

std::vector<PendingAlert>& Pending() {
  static std::vector<PendingAlert> pending;
  return pending;
}

// The raster engine reports its errors here, from inside pixel operations,
// where a modal alert loop could re-enter drawing: they are only noted, each
// once, and shown by the idle pass.
void ReportError4thParam(short code, unsigned char* text) {
  PendingAlert alert{code, std::nullopt};
  if (text) alert.text = TKVStringUTF8(text).ToUTF8();
  if (std::find(Pending().begin(), Pending().end(), alert) == Pending().end()) Pending().push_back(alert);
}

}  // namespace

bool showEngineAlerts() {
  if (Pending().empty()) return false;
  // What an alert's own drawing reports waits for the next pass.
  std::vector<PendingAlert> now;
  now.swap(Pending());
  for (const PendingAlert& alert : now) {
    if (alert.text) ParamText(nullptr, nullptr, nullptr, alert.text->c_str());
    stop_alert(alert.code);
  }
  return true;
}

bool installRasterCallbacks(AppContext&, std::string&) {
  RIP_SetReportRipErrorCallback(ReportError4thParam);
  // Under memory pressure the engine asks for the oldest undo frame to be given up.
  RIP_SetFreeMemoryRequestCallback(dispose_oldest_undo);
  return true;
}

bool initRasterEngine(AppContext&, std::string& error) {
  if (!RIP_init()) error = "the raster engine cannot be set up";
  return error.empty();
}

void pushRasterSettings(const prefs_record& prefs) {
  IRIP* rip = RIP_instance();
  rip->SetSystemPreferences(reinterpret_cast<const char*>(prefs.temp_file_volume));
  std::uint32_t percent = prefs.physical_memory_usage;
  if (percent < 1 || percent > 100) percent = kDefaultMemoryPercent;  // a damaged value
  rip->SetPhysicalMemoryUsage(static_cast<int>(percent));
  unsigned char name[256];
  GetIndexString(name, kFileNamesList, kPagingFileNameEntry);
  rip->SetTempFileName(name);
}

void releaseRasterTiles() { RIP_cleanupTiles(); }

}  // namespace app
