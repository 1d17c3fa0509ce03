#include "workspace/ContentsManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "framework/BundleResources.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsProblem.h"
#include "workspace/DamagedCopies.h"
#include "workspace/UserFolders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ContentsManager* g_instance = nullptr;

struct DefaultName {
  short type;
  const char* name;
};

// The libraries a new user starts with, and the preferences file.
constexpr DefaultName kDefaultNames[] = {
    {kContentSelections, "Selections"},   {kContentPapers, "Papers"},
    {kContentPortfolio, "Portfolio"},     {kContentColorSet, "Colors"},
    {kContentBrushesFolder, "Brushes"},   {kContentBrushes, "Brushes"},
    {kContentUserPrefs, "UserPrefs.xml"},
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
  if (lockFd_ != -1) ::close(lockFd_);  // the lock goes with it
}

bool ContentsManager::LockSettings(const std::string& folder) {
  const std::string path = folder + "/" + kSettingsLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd == -1) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  lockFd_ = fd;
  return true;
}

bool ContentsManager::shouldResetUserWorkspace() { return false; }

void ContentsManager::SayPreferencesWillNotBeSaved(const std::string& what) {
  settingsProblem_ = what + "; preferences will not be saved";
  std::fprintf(stderr, "jotterine: %s\n", settingsProblem_.c_str());
}

int ContentsManager::Initialize(std::int16_t /*localizedFile*/, bool reset) {
  namespace fs = std::filesystem;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (initialized_) return 0;
  initialized_ = true;
  settingsWritable_ = false;
  settingsProblem_.clear();

  // Start-up goes on whatever is wrong with the settings: they are read where
  // they can be (else the defaults hold), the user is told once, and a file
  // that cannot be written is left exactly as it is.
  folder_ = workspace::UserDataFolder();
  if (folder_.empty()) {
    SayPreferencesWillNotBeSaved(
        workspace::describeContentsProblem(workspace::intendedContentsFolder(), kSettingsFileName, 0));
    return 0;
  }
  const std::string path = folder_ + "/" + kSettingsFileName;
  // Another Jotterine writing these settings may be in the middle of it: this one touches
  // nothing in the folder, not even the temp files a write leaves until it is done.
  const bool alone = LockSettings(folder_);
  folderInUse_ = !alone;
  const std::string inUse = folder_ + " is in use by another Jotterine";
  const bool folderWritable = alone && ::access(folder_.c_str(), W_OK) == 0;
  if (folderWritable) platform::RemoveLeftoverTempFiles(path);

  // OpenFile makes the opened file current; the caller's current file stays.
  platform::CurrentResourceFileScope keep(store);
  std::error_code ec;
  struct stat link {};
  if (reset && folderWritable && ::lstat(path.c_str(), &link) == 0 && S_ISREG(link.st_mode))
    fs::remove(path, ec);

  // A dangling link is neither a file to read nor a name free to create.
  struct stat st {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      SayPreferencesWillNotBeSaved(path + " cannot be looked at: " + std::strerror(errno));
      return 0;
    }
    if (!alone) {
      SayPreferencesWillNotBeSaved(inUse);
      return 0;
    }
    if (short e = store.CreateFile(path); e != platform::kResOK) {
      SayPreferencesWillNotBeSaved(
          path +
          " cannot be made: " + (folderWritable ? "error " + std::to_string(e) : "the folder is read-only"));
      return 0;
    }
  } else if (::stat(path.c_str(), &st) != 0) {
    SayPreferencesWillNotBeSaved(path + " is a link to nothing");
    return 0;
  } else if (!S_ISREG(st.st_mode)) {
    SayPreferencesWillNotBeSaved(path +
                                 (S_ISDIR(st.st_mode) ? " is a folder, not a file" : " is not a plain file"));
    return 0;
  }

  const bool writable = folderWritable && ::access(path.c_str(), W_OK) == 0;
  std::int16_t ref = store.OpenFile(path, writable ? platform::kResPermReadWrite : platform::kResPermRead);
  if (ref == -1 && store.LastError() == platform::kResMapReadErr && writable) {
    // Damaged: keep it for the user (beside earlier damaged copies), start a new one.
    const std::string aside = workspace::keepDamagedCopy(path, ec);
    if (!ec) {
      std::fprintf(stderr, "jotterine: the settings file was damaged; kept as %s, starting afresh\n",
                   aside.c_str());
      if (store.CreateFile(path) == platform::kResOK) ref = store.OpenFile(path, platform::kResPermReadWrite);
    }
  }
  if (ref == -1) {
    SayPreferencesWillNotBeSaved(
        alone ? path + " cannot be read (error " + std::to_string(store.LastError()) + ")" : inUse);
    return 0;
  }
  settings_.ref_ = ref;
  settings_.path_ = path;
  settingsWritable_ = writable;
  if (!alone) SayPreferencesWillNotBeSaved(inUse);
  else if (!writable)
    SayPreferencesWillNotBeSaved(path + " is read-only" +
                                 (folderWritable ? "" : " (its folder cannot be written)"));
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

std::string ContentsManager::GetDomainFolder(short domain) const {
  if (domain == 1) return Vonti::Tessary::Framework::BundleResourceFolder();
  if (domain == 3) return folder_;
  return {};
}
