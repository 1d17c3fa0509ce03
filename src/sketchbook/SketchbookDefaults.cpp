/*
 * Works out the starting values for books and pages on demand and keeps them in one shared record,
 * gDefaults. Each getter fills its own slot when it finds it empty and afterwards answers from
 * there, so a later change of screen or folder goes unnoticed until the record is reset. The
 * default parameters are built from the size and resolution getters.
 */
#include "sketchbook/SketchbookDefaults.h"

#include <optional>

#include "documents/files/DocumentFolder.h"
#include "framework/StringTable.h"
#include "sketchbook/SketchbookHooks.h"
#include "sketchbook/SketchbookText.h"

namespace {

using Vonti::Tessary::Framework::String::Table;
using Vonti::Tessary::Quillard::SketchbookPersistentData;

constexpr int kFallbackMonitorWidth = 1024, kFallbackMonitorHeight = 768;
constexpr double kFallbackResolution = 72.0;

// What the default-value functions have worked out so far in this run.
struct Defaults {
  std::optional<float> resolution;
  std::optional<double> width, height;
  // Empty doubles as "not found yet", so a failed lookup is tried again.
  std::wstring documents;
  int untitledCounter = 1;
  std::optional<std::wstring> extension;
  std::optional<SketchbookPersistentData> params;
};
Defaults gDefaults;

void computeSize() {
  int width = kFallbackMonitorWidth, height = kFallbackMonitorHeight;
  if (sketchbook_hooks().monitor_size) sketchbook_hooks().monitor_size(&width, &height);
  // Multiplying before dividing loses less to truncation: a width of 1366 gives 4098 / 4 = 1024.
  gDefaults.width = double(width * 3 / 4);
  gDefaults.height = double(height * 3 / 4);
}

}  // namespace

double getMonitorDefaultDPI() {
  if (!gDefaults.resolution) {
    double const dpi = sketchbook_hooks().screen_resolution ? sketchbook_hooks().screen_resolution() : 0;
    // A missing hook, zero or a negative answer all end as 72.
    gDefaults.resolution = float(dpi > 0 ? dpi : kFallbackResolution);
  }
  return *gDefaults.resolution;
}

int getMonitorDefaultWidth() {
  if (!gDefaults.width) computeSize();
  return std::int16_t(*gDefaults.width);
}

int getMonitorDefaultHeight() {
  if (!gDefaults.height) computeSize();
  return std::int16_t(*gDefaults.height);
}

std::wstring const& getDocumentsFolder() {
  if (gDefaults.documents.empty()) {
    TKVStringUTF8 path;
    if (GetDocumentFolderLocation(path) == 0) gDefaults.documents = std::wstring(path);
  }
  return gDefaults.documents;
}

std::wstring getUntitledSketchbookName(bool advance) {
  std::wstring name = Table::instance().getString(kSketchbookStrings, L"Default_Sketchbook_Format");
  replaceAll(name, L"{0}", std::to_wstring(gDefaults.untitledCounter));
  // The name was built before this step, so advancing calls use 1, 2, 3 and so on.
  if (advance) ++gDefaults.untitledCounter;
  return name;
}

std::wstring getScrivelleExtension() {
  if (!gDefaults.extension)
    gDefaults.extension =
        L"." + Table::instance().getString(L"NTS File Type Extension", std::to_wstring(kSketchbookFileType));
  return *gDefaults.extension;
}

// The reference is to the cached record itself: a caller's change shows in later calls, and a
// reset ends its validity.
SketchbookPersistentData& getDefaultParams() {
  if (!gDefaults.params) {
    SketchbookPersistentData params;
    params.width = std::int16_t(getMonitorDefaultWidth());
    params.height = std::int16_t(getMonitorDefaultHeight());
    params.dimensionUnit = 0;
    params.resolution = getMonitorDefaultDPI();
    params.resolutionUnit = 0;
    gDefaults.params = params;
  }
  return *gDefaults.params;
}

void resetSketchbookDefaults() { gDefaults = Defaults{}; }
