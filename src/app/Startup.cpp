#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Alerts.h"
#include "app/DialogServices.h"
#include "app/LocalizedResources.h"
#include "app/MainLoop.h"
#include "app/Prefs.h"
#include "app/Progress.h"
#include "app/ResourceFiles.h"
#include "app/ShellGlobals.h"
#include "app/Tablet.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "kvcore/KVFile.h"
#include "kvcore/KVResourceFile.h"
#include "kvcore/KVString.h"
#include "kvcore/KVStringUTF8.h"
#include "picture/Compositor.h"
#include "picture/PictureHost.h"
#include "platform/BackendFactory.h"
#include "platform/base/QuitSignal.h"
#include "platform/base/ResourceStore.h"
#include "raster/RIP.h"
#include "workspace/ContentsManager.h"

namespace app {
namespace {

constexpr char kResourceFileName[] = "Jotterine.rsrc";
constexpr short kStartupMessages = 9876;
constexpr short kFileNamesList = 3, kLocalizedFileEntry = 67;
constexpr short kAlertLocalizedFileMissing = 251;
constexpr std::int16_t kTranslationTableId = 10000;

// The raster engine reports its errors here: an alert number and, when given,
// a text that becomes the fourth alert text (^3).
void ReportError4thParam(short code, unsigned char* text) {
  if (text) ParamText(nullptr, nullptr, nullptr, TKVStringUTF8(text).ToUTF8().c_str());
  stop_alert(code);
}

void PictureStopAlert(short id) { stop_alert(id); }

// --- main_init1 -------------------------------------------------------------------------

// Alerts, the progress window and other dialogs run on the platform's dialogs.
// JOTTERINE_NO_ALERTS=1 switches alerts off: their messages go to the alert log.
bool startDialogs(AppContext& context, std::string&) {
  context.dialogs = std::make_unique<platform::DialogHost>(*context.backend);
  platform::DialogHost::setCurrent(context.dialogs.get());
  context.dialogs->setUpdateHandler(
      [&context](platform::WindowId id) { MainDispatcher::instance().drawWindow(context, id); });
  context.alerts = std::make_unique<DialogAlertPresenter>(*context.dialogs);
  context.progress = std::make_unique<DialogProgressUi>(*context.dialogs);
  SetAlertPresenter(context.alerts.get());
  SetProgressUi(context.progress.get());
  // Unattended runs write their alerts to the alert log instead.
  if (const char* value = std::getenv("JOTTERINE_NO_ALERTS"); value && *value && std::strcmp(value, "0") != 0)
    SetNoAlerts(true);
  return true;
}

bool findApplicationFolder(AppContext&, std::string& error) {
  TKVStringUTF8 folder;
  if (TKVFile::GetAppPath(folder, false) != kKVNoErr) {
    error = "the program's own folder cannot be found";
    return false;
  }
  const std::string utf8 = folder.ToUTF8();
  if (utf8.size() >= sizeof application_folder) {
    error = "the program's folder has too long a path";
    return false;
  }
  std::memcpy(application_folder, utf8.c_str(), utf8.size() + 1);
  return true;
}

bool openApplicationResources(AppContext&, std::string& error) {
  TKVResourceFile::InitCurrentRessourceFile();
  const std::string path = applicationResourcePath();
  if (path.empty()) {
    error = std::string("the resource folder with ") + kResourceFileName +
            " was not found (JOTTERINE_RESOURCES may name it)";
    return false;
  }
  application_rsrcid = open_resource_file(path, kPermRead);
  if (application_rsrcid == -1) {
    error = path + " cannot be read";
    return false;
  }
  return true;
}

constexpr StartupStep kFirstSteps[] = {
    {"platform", startPlatform},
    {"dialogs", startDialogs},
    // Window frames are measured by the platform's frames when windows are made.
    {"application resources", openApplicationResources},
    {"application folder", findApplicationFolder},
};

// --- main_init2 -------------------------------------------------------------------------

bool initContents(AppContext&, std::string& error) {
  const int result =
      ContentsManager::GetInstance().Initialize(main_rsrcid, ContentsManager::shouldResetUserWorkspace());
  if (result != 0)
    error = "the contents folder cannot be made or opened (error " + std::to_string(result) + ")";
  return result == 0;
}

bool openLocalizedResources(AppContext&, std::string& error) {
  TKVStringUTF8 name;
  GetIndexString(name, kFileNamesList, kLocalizedFileEntry);
  std::string path;
  if (getLocalizedResource(name.ToUTF8(), path)) main_rsrcid = open_resource_file(path, kPermRead);
  if (main_rsrcid == -1) {
    ParamText(nullptr, nullptr, nullptr, name.ToUTF8().c_str());
    stop_alert(kAlertLocalizedFileMissing);
    error = "the localized resource file " + name.ToUTF8() + " cannot be opened";
    return false;
  }
  platform::ResourceStore::Instance().UseFile(main_rsrcid);
  return true;
}

bool loadTranslationTable(AppContext&, std::string&) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  // Not an error when it is missing: the table is simply not set up.
  if (platform::ResourceHandle table = store.Get(platform::MakeResType("TRSL"), kTranslationTableId)) {
    InitAsciiTranslationTable(table->data.data(), table->data.size());
    store.Release(table);
  }
  return true;
}

bool initUtilities(AppContext&, std::string&) {
  init_utility();
  return true;
}

bool initCompositing(AppContext&, std::string& error) {
  if (!composite_init()) error = "not enough memory for the compositing buffers";
  return error.empty();
}

bool initWorkspaceFiles(AppContext&, std::string&) {
  load_prefs_libs();
  load_undo_levels();
  return true;
}

bool flushEarlyEvents(AppContext& context, std::string&) {
  // Input that came while starting is dropped; a quit request is kept.
  context.backend->events().flush(platform::kEveryEvent & ~platform::maskOf(platform::EventType::Quit));
  return true;
}

bool installRasterCallbacks(AppContext&, std::string&) {
  // The undo stack's free-memory callback joins here once the undo stack exists.
  RIP_SetReportRipErrorCallback(ReportError4thParam);
  return true;
}

bool initRasterEngine(AppContext&, std::string& error) {
  if (!RIP_init()) error = "the raster engine cannot be set up";
  return error.empty();
}

bool initWorkspacePrefs(AppContext&, std::string&) {
  load_prefs();
  init_cursors();
  load_shape_prefs();
  return true;
}

bool connectPictureModel(AppContext&, std::string&) {
  picture_host().stop_alert = PictureStopAlert;
  return true;
}

bool interfaceIsUp(AppContext&, std::string&) {
  after_init = true;
  return true;
}

bool findTablet(AppContext&, std::string&) {
  // No tablet object on this platform yet: the pen works through pointer events.
  test_wacom(nullptr);
  return true;
}

// Subsystems that do not exist yet join this list in their place.
constexpr StartupStep kStartupSteps[] = {
    // random buffer; brush engine
    {"contents manager", initContents, 12},
    {"localized resources", openLocalizedResources},
    // string substitution; splash screen; saved folder locations
    {"translation table", loadTranslationTable},
    {"utilities", initUtilities},
    // colour picker; palette list; interface objects [1]
    {"compositing", initCompositing, 3},
    {"workspace files", initWorkspaceFiles},
    {"early events", flushEarlyEvents},
    {"raster callbacks", installRasterCallbacks},
    // document reader [5]
    {"picture model", connectPictureModel, 6},
    // selections [7]; brushes [8]; script parser [9]; magic wand
    {"raster engine", initRasterEngine},
    // shape defaults; icon waiting list
    {"workspace preferences", initWorkspacePrefs},
    // menus; application event handlers; cubic tables; lighting; registries; palettes;
    // colour-mix tables; interface descriptions; plug-ins; workspace interface; welcome
    {"interface", interfaceIsUp},
    // mosaics; curves [10]; shape rasteriser [11]
    {"tablet", findTablet},
    // spooler; selector window; presets; auto-painting; sketchbook; update check
};

}  // namespace

std::span<const StartupStep> firstSteps() { return kFirstSteps; }
std::span<const StartupStep> startupSteps() { return kStartupSteps; }

const StartupStep* runStartupSteps(std::span<const StartupStep> steps, AppContext& context,
                                   std::string& error) {
  for (const StartupStep& step : steps) {
    if (!step.run(context, error)) return &step;
  }
  return nullptr;
}

bool main_init1(AppContext& context, std::string& failedStep, std::string& error) {
  const StartupStep* failed = runStartupSteps(firstSteps(), context, error);
  if (failed) failedStep = failed->name;
  return failed == nullptr;
}

bool main_init2(AppContext& context) { return runSubsystemSteps(startupSteps(), context); }

bool runSubsystemSteps(std::span<const StartupStep> steps, AppContext& context) {
  std::string error;
  const StartupStep* failed = runStartupSteps(steps, context, error);
  if (!failed) return true;
  std::fprintf(stderr, "jotterine: cannot start (%s)%s%s\n", failed->name, error.empty() ? "" : ": ",
               error.c_str());
  if (failed->failureCode != 0) stop_alert(kStartupMessages, failed->failureCode, nullptr);
  return false;
}

bool startPlatform(AppContext& context, std::string& error) {
  if (!platform::QuitSignal::install(error)) return false;
  const auto options = platform::backendOptionsFromEnvironment(error);
  if (!options) return false;
  context.backend = platform::openBackend(*options, error);
  return context.backend != nullptr;
}

std::string applicationResourcePath() {
  const std::string folder = Vonti::Tessary::Framework::BundleResourceFolder();
  return folder.empty() ? std::string() : folder + "/" + kResourceFileName;
}

}  // namespace app
