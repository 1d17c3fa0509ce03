#include "app/hooks/ShellHooks.h"

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/commands/LocalizedResources.h"
#include "app/ModalEvents.h"
#include "app/dialogs/Progress.h"
#include "app/base/ResourceFiles.h"
#include "app/base/ResourceFolderSetting.h"
#include "app/base/ShellGlobals.h"
#include "app/Startup.h"
#include "framework/IndexString.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/files/KVResourceFile.h"
#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/ResourceStore.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "workspace/StringSubstitution.h"

namespace app {

namespace {
constexpr std::int16_t kTranslationTableId = 10000;
}  // namespace

// Alerts, the progress window and other dialogs run on the platform's dialogs.
// JOTTERINE_NO_ALERTS=1 switches alerts off: their messages go to the alert log.
bool startDialogs(AppContext& context, std::string&) {
  context.dialogs = std::make_unique<platform::DialogHost>(*context.backend);
  platform::DialogHost::setCurrent(context.dialogs.get());
  // What a dialog does not take goes to the program's windows behind it.
  context.dialogs->setForeignEventHandler([&context](platform::Dialog& dialog, platform::Event& event) {
    process_modal_event(context, event, &dialog, false);
  });
  context.alerts = std::make_unique<DialogAlertPresenter>(*context.dialogs);
  context.progress = std::make_unique<DialogProgressUi>(*context.dialogs);
  SetAlertPresenter(context.alerts.get());
  SetProgressUi(context.progress.get());
  // Cursors show on the backend from now on, starting from the arrow.
  CCursor::set_default();
  CCursor::SetBackend(context.backend.get());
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
  if (!applyResourceFolderSetting(error)) return false;
  const std::string path = applicationResourcePath();
  if (path.empty()) {
    error = std::string("the resource folder with ") + kResourceFileName +
            " was not found (JOTTERINE_RESOURCES may name it)";
    return false;
  }
  // The program's own resource folder: installers replace its files rather than rewrite them, so
  // its big read-only files may be mapped.
  platform::ResourceStore::Instance().MapFilesUnder(path.substr(0, path.rfind('/')));
  application_rsrcid = open_resource_file(path, kPermRead);
  if (application_rsrcid == -1) {
    error = path + " cannot be read";
    return false;
  }
  return true;
}

void closeResourceFiles() { TKVResourceFile::ShutDown(); }

bool openLocalizedResources(AppContext&, std::string& error) {
  const std::string name = EntryText(kFileNamesList, kLocalizedFileEntry);
  std::string path;
  if (getLocalizedResource(name, path)) main_rsrcid = open_resource_file(path, kPermRead);
  if (main_rsrcid == -1) {
    ParamText(nullptr, nullptr, nullptr, name.c_str());
    stop_alert(kAlertLocalizedFileMissing);
    error = "the localized resource file " + name + " cannot be opened";
    return false;
  }
  platform::ResourceStore::Instance().UseFile(main_rsrcid);
  // The localized names of items: their own file, whose loss the user is told about.
  if (!CStringSubstitution::initInstance()) {
    error = "the file of localized names cannot be opened";
    return false;
  }
  // The brush library shows variants under their localized names.
  CurrentBrushSelection::display_string = [](short list, short index, unsigned char const* key,
                                             unsigned char* out) {
    std::string display;
    if (!CStringSubstitution::getInstance().getDisplayString(list, index,
                                                             std::string(key + 1, key + 1 + key[0]), display))
      return false;
    out[0] = static_cast<unsigned char>(std::min<std::size_t>(display.size(), 255));
    std::copy_n(display.begin(), out[0], out + 1);
    return true;
  };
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

bool flushEarlyEvents(AppContext& context, std::string&) {
  // Input that came while starting is dropped; a quit request is kept.
  context.backend->events().flush(platform::kEveryEvent & ~platform::maskOf(platform::EventType::Quit));
  return true;
}

bool interfaceIsUp(AppContext&, std::string&) {
  after_init = true;
  return true;
}

}  // namespace app
