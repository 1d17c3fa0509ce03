#include "workspace/ContentsManager.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/base/ResourceStore.h"
#include "workspace/DamagedCopies.h"
#include "workspace/UserFolders.h"

namespace {

ContentsManager* g_instance = nullptr;

struct DefaultName {
  short type;
  const char* name;
};

// The libraries a new user starts with.
constexpr DefaultName kDefaultNames[] = {
    {kContentSelections, "Selections"}, {kContentPapers, "Papers"},   {kContentPortfolio, "Portfolio"},
    {kContentColorSet, "Colors"},       {kContentBrushes, "Brushes"},
};

}  // namespace

ContentsManager& ContentsManager::GetInstance() {
  if (!g_instance) g_instance = new ContentsManager;
  return *g_instance;
}

void ContentsManager::finalize() {
  delete g_instance;
  g_instance = nullptr;
}

ContentsManager::~ContentsManager() {
  if (settings_.ref_ != -1) platform::ResourceStore::Instance().CloseFile(settings_.ref_);
}

bool ContentsManager::shouldResetUserWorkspace() { return false; }

int ContentsManager::Initialize(std::int16_t /*localizedFile*/, bool reset) {
  namespace fs = std::filesystem;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (settings_.ref_ != -1) return 0;

  folder_ = workspace::UserDataFolder();
  if (folder_.empty()) return platform::kResFileNotFound;
  const std::string path = folder_ + "/" + kSettingsFileName;

  // OpenFile makes the opened file current; the caller's current file stays.
  platform::CurrentResourceFileScope keep(store);
  std::error_code ec;
  if (reset) fs::remove(path, ec);
  if (!fs::exists(path, ec)) {
    if (short e = store.CreateFile(path); e != platform::kResOK) return e;
  }
  std::int16_t ref = store.OpenFile(path, platform::kResPermReadWrite);
  if (ref == -1 && store.LastError() == platform::kResMapReadErr) {
    // Damaged: keep it for the user (beside earlier damaged copies), start a new one.
    const std::string aside = workspace::keepDamagedCopy(path, ec);
    if (ec) return platform::kResIOErr;
    std::fprintf(stderr, "jotterine: the settings file was damaged; kept as %s, starting afresh\n",
                 aside.c_str());
    if (short e = store.CreateFile(path); e != platform::kResOK) return e;
    ref = store.OpenFile(path, platform::kResPermReadWrite);
  }
  if (ref == -1)
    return store.LastError() != platform::kResOK ? int(store.LastError()) : int(platform::kResIOErr);
  settings_.ref_ = ref;
  settings_.path_ = path;
  return 0;
}

bool ContentsManager::GetDefaultFileName(std::string& out, short contentType, short /*platform*/) {
  for (const DefaultName& d : kDefaultNames) {
    if (d.type == contentType) {
      out = d.name;
      return true;
    }
  }
  out.clear();
  return false;
}
