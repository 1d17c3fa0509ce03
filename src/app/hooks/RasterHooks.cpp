#include "app/hooks/RasterHooks.h"

#include "app/Alerts.h"
#include "app/MainLoop.h"
#include "app/Prefs.h"
#include "framework/IndexString.h"
#include "kvcore/KVStringUTF8.h"
#include "raster/RIP.h"

namespace app {

namespace {

constexpr std::uint32_t kDefaultMemoryPercent = 80;

// The raster engine reports its errors here: an alert number and, when given,
// a text that becomes the fourth alert text (^3).
void ReportError4thParam(short code, unsigned char* text) {
  if (text) ParamText(nullptr, nullptr, nullptr, TKVStringUTF8(text).ToUTF8().c_str());
  stop_alert(code);
}

}  // namespace

bool installRasterCallbacks(AppContext&, std::string&) {
  RIP_SetReportRipErrorCallback(ReportError4thParam);
  return true;
}

bool initRasterEngine(AppContext&, std::string& error) {
  if (!RIP_init()) error = "the raster engine cannot be set up";
  return error.empty();
}

bool writeTilesWhenIdle(const IdlePass& pass) { return pass.backgroundWork && write_one_dirty_tile(); }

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
