#include "workspace/ContentsManager.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/Event.h"
#include "base/ResourceStore.h"
#include "kvcore/fonts/FontSetup.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "platform/backends/Backend.h"
#include "workspace/ContentKeys.h"
#include "workspace/ContentsError.h"
#include "workspace/ContentsProblem.h"
#include "workspace/DamagedCopies.h"
#include "workspace/IndexEntry.h"
#include "workspace/MessageBox.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/WorkspaceManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

ContentsManager* g_instance = nullptr;

// A folder that exists or is made now; false when it cannot be had.
bool EnsureFolder(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  fs::create_directory(path, ec);
  return fs::is_directory(path, ec);
}

// Whether another process holds the settings lock in `folder`.
bool LockedByAnother(const std::string& folder) {
  const std::string path = folder + "/" + ContentsManager::kSettingsLockName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd == -1) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// Whether `folder` lists a name a killed write of `name` could have left (".<name>." and six
// letters): only then is the folder searched for them, which costs far more than this listing.
bool MayHoldLeftovers(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return true;  // the search says what it finds
  const std::size_t length = name.size() + 8;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate.size() == length && candidate[0] == '.' && candidate[length - 7] == '.' &&
        candidate.substr(1, name.size()) == name) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

ContentsManager& ContentsManager::GetInstance() {
  if (!g_instance) g_instance = new ContentsManager;
  return *g_instance;
}

ContentsManager* ContentsManager::Existing() { return g_instance; }

void ContentsManager::finalize() {
  delete g_instance;
  g_instance = nullptr;
  // The string tables stop asking the record too: a table read later would start a record of
  // its own at whatever cache folder there is then, and that record could not be written once
  // the folder was gone.
  Vonti::Tessary::Framework::String::string_source_hooks() = {};
  DropUnsavedVerifiedFiles();
}

ContentsManager::ContentsManager()
    : imagePortfolio_(std::make_unique<PortfolioDataFile>()),
      patterns_(std::make_unique<PortfolioFolder>()),
      nozzles_(std::make_unique<PortfolioFolder>()),
      scriptsData_(std::make_unique<ScriptDataFile>()) {}

ContentsManager::~ContentsManager() {
  if (fontsActive_) DeactivateEmbeddedFonts();
  // The settings file (written at quit), the content keys, the presets and the selection library are
  // the content files the manager closes itself; the keys, left open, would stay the oldest file of
  // the resource chain for a next start in the same process, and a search from them would find
  // nothing.
  settings_.Close();
  keys_.Close();
  presets_.Close();
  selections_.Close();
  Unlock();
}

void ContentsManager::Unlock() {
  if (lockFd_ != -1) ::close(lockFd_);  // the lock goes with it
  lockFd_ = -1;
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

ResetWorkspaceType ContentsManager::shouldResetUserWorkspace() {
  platform::Backend* backend = nullptr;
  if (auto find = workspace_host_hooks().backend) backend = find();
  if (!backend) return kResetNothing;
  backend->pumpInput();
  if ((backend->modifierState() & platform::kShift) == 0) return kResetNothing;
  return MessageBox::Show("Reset Workspace", kMessageOKCancel) == 1 ? kResetUserFolder : kResetNothing;
}

std::string ContentsManager::GetUserFolderName(bool second) {
  return second ? IndexEntryOr(400, 224, "1.0") : IndexEntryOr(400, 223, "Jotterine");
}

bool ContentsManager::GetDefaultFileName(std::string& out, short contentType, PlatformType platform) {
  std::optional<std::string> name = DefaultContentName(contentType, platform);
  if (!name) return false;
  out = *name;
  return true;
}

void ContentsManager::GetFSRef(short domain, std::string& folder) const {
  if (!initialized_) throw ContentsError("Uninitialized ContentsManager");
  if (domain < 0 || domain >= kDomainCount) return;
  if (domains_[domain].empty()) throw ContentsError("File Ref Error");
  folder = domains_[domain];
}

std::string ContentsManager::GetDomainFolder(short domain) const {
  // The resource folder's domains are known before the user's folders are.
  const std::string resources = Vonti::Tessary::Framework::BundleResourceFolder();
  if (domain == kDomainResources) return resources;
  if (domain == kDomainFramework && !initialized_)
    return resources.empty() ? resources : resources + "/" + IndexEntryOr(1003, 6, kInterfaceFolderName);
  if (domain < 0 || domain >= kDomainCount) return {};
  return domains_[domain];
}

int ContentsManager::CheckForUserFolder(ResetWorkspaceType reset) {
  domains_[kDomainUser].clear();
  workspaceFolder_.clear();
  // The data home itself, made when missing ($XDG_DATA_HOME, else ~/.local/share).
  const std::string program = workspace::intendedContentsFolder();
  if (program.empty()) return kContentFolderNotFound;
  const std::string dataHome = fs::path(program).parent_path().string();
  std::error_code ec;
  // Made now, or there already as a folder: anything else is an error.
  if (!fs::create_directories(dataHome, ec) && ec) return kContentFolderNotFound;

  const std::string outer = dataHome + "/" + GetUserFolderName(false);
  if (!EnsureFolder(outer)) return kContentFolderNotFound;
  const std::string user = outer + "/" + GetUserFolderName(true);
  CWorkspaceManager& workspaces = CWorkspaceManager::GetInstance();
  // A workspace another Jotterine works in is never removed under it.
  const fs::file_status userStatus = fs::status(user, ec);
  const bool firstRun = !fs::exists(userStatus);
  workspaces.SetWorkspacesFolder(user);
  const std::string current = user + "/" + workspaces.GetCurrentWSFolderName();
  if (reset != kResetNothing && LockedByAnother(current)) reset = kResetNothing;
  if (reset == kResetUserFolder) fs::remove_all(user, ec);
  // The folder seen above is looked at again only when it was not one, or has just gone.
  const bool userFolderSeen = fs::is_directory(userStatus) && reset != kResetUserFolder;
  if (!userFolderSeen && !EnsureFolder(user)) return kContentFolderNotFound;
  domains_[kDomainUser] = user;
  // The name read before a reset stays: a reset starts the same workspace afresh.
  if (reset == kResetWorkspaceFolder) fs::remove_all(current, ec);
  if (!EnsureFolder(current)) return kContentFolderNotFound;
  workspaceFolder_ = current;
  if (firstRun && reset == kResetNothing && workspaces.IsDefaultWorkspace()) MoveLegacyContents();
  return kContentNoErr;
}

void ContentsManager::MoveLegacyContents() {
  const std::string legacy = workspace::intendedContentsFolder();
  for (short type : kLegacyContents) {
    std::string name;
    if (!GetDefaultFileName(name, type)) continue;
    const std::string from = legacy + "/" + name;
    const std::string to = workspaceFolder_ + "/" + name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)) || fs::exists(fs::symlink_status(to, ec))) continue;
    // The same file system: a rename moves it whole or not at all.
    fs::rename(from, to, ec);
    if (ec)
      std::fprintf(stderr, "jotterine: %s could not be moved into the workspace %s: %s\n", from.c_str(),
                   workspaceFolder_.c_str(), ec.message().c_str());
  }
}

int ContentsManager::LoadEmbeddedFontsInFolder(const std::string& parent, const std::string& name) {
  const std::string folder = parent + "/" + name;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return kContentFileNotFound;
  // The application's own font set: these fonts are this program's only, sub-folders included. They
  // join fontconfig's configuration when it is first read, and are found by name before that.
  kvcore::StartFontSetup(folder);
  fontsActive_ = true;
  return kContentNoErr;
}

void ContentsManager::DeactivateEmbeddedFonts() {
  kvcore::ForgetOwnFonts();
  fontsActive_ = false;
}

void ContentsManager::SayPreferencesWillNotBeSaved(const std::string& what) {
  settingsProblem_ = what + "; preferences will not be saved";
  std::fprintf(stderr, "jotterine: %s\n", settingsProblem_.c_str());
}

int ContentsManager::Initialize(std::int16_t mainResourceFile, ResetWorkspaceType reset) {
  if (initialized_) return 0;
  settingsWritable_ = false;
  settingsProblem_.clear();
  const int userResult = CheckForUserFolder(reset);

  TKVStringUTF8 program;
  if (TKVFile::GetAppPath(program, false) == kKVNoErr) domains_[kDomainInstall] = program.ToUTF8();
  if (!domains_[kDomainInstall].empty())
    domains_[kDomainSupport] = domains_[kDomainInstall] + "/" + IndexEntryOr(1003, 2, "Support");
  const std::string resources = Vonti::Tessary::Framework::BundleResourceFolder();
  domains_[kDomainResources] = resources;
  if (!resources.empty())
    domains_[kDomainFramework] = resources + "/" + IndexEntryOr(1003, 6, kInterfaceFolderName);

  mainResourceFile_ = mainResourceFile;
  settings_.Initialize(domains_[kDomainInstall], mainResourceFile, &workspaceFolder_);
  for (TessaryContents* shipped : std::initializer_list<TessaryContents*>{
           &paperTextures_, &gradients_, &looks_, &weaves_, &presets_, &selections_, &colors_,
           &brushesFolder_, &workspaceXml_, &userPrefs_, &keys_, imagePortfolio_.get()})
    shipped->Initialize(resources, mainResourceFile, &workspaceFolder_);
  if (!resources.empty() && !fontsActive_)
    LoadEmbeddedFontsInFolder(resources, IndexEntryOr(4000, 4, "Fonts"));
  if (!fontsActive_) kvcore::StartFontSetup({});  // without fonts of its own, the system's only
  initialized_ = true;

  // Start-up goes on whatever is wrong with the settings: they are read where they can be (else
  // the defaults hold), the user is told once, and a file that cannot be written is left exactly
  // as it is.
  if (userResult != kContentNoErr || workspaceFolder_.empty()) {
    workspaceFolder_.clear();
    SayPreferencesWillNotBeSaved(
        workspace::describeContentsProblem(workspace::intendedContentsFolder(), kSettingsFileName, 0));
    return 0;
  }
  OpenSettings(reset != kResetNothing);
  return 0;
}

int ContentsManager::Reinitialize() {
  // A portfolio waiting to be opened is the one of the workspace it was asked in.
  imagePortfolio_->OpenWaiting();
  for (ResourceFile* file :
       {&paperTextures_, &selections_, &presets_, &gradients_, &looks_, &weaves_, &settings_, &keys_})
    file->Close();
  Unlock();
  initialized_ = false;
  folderInUse_ = false;
  return Initialize(mainResourceFile_, kResetNothing);
}

void ContentsManager::OpenSettings(bool /*reset*/) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  std::string name;
  GetDefaultFileName(name, kContentSettings);
  const std::string& folder = workspaceFolder_;
  const std::string path = folder + "/" + name;
  // Another Jotterine writing these settings may be in the middle of it: this one touches
  // nothing in the folder, not even the temp files a write leaves until it is done.
  const bool alone = LockSettings(folder);
  folderInUse_ = !alone;
  const std::string inUse = folder + " is in use by another Jotterine";
  const bool folderWritable = alone && ::access(folder.c_str(), W_OK) == 0;
  if (folderWritable && MayHoldLeftovers(folder, name)) platform::RemoveLeftoverTempFiles(path);

  // OpenFile makes the opened file current; the caller's current file stays.
  platform::CurrentResourceFileScope keep(store);
  std::error_code ec;
  // A dangling link is neither a file to read nor a name free to create.
  struct stat link {};
  struct stat st {};
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      SayPreferencesWillNotBeSaved(path + " cannot be looked at: " + std::strerror(errno));
      return;
    }
    if (!alone) {
      SayPreferencesWillNotBeSaved(inUse);
      return;
    }
    if (short e = store.CreateFile(path); e != platform::kResOK) {
      SayPreferencesWillNotBeSaved(
          path +
          " cannot be made: " + (folderWritable ? "error " + std::to_string(e) : "the folder is read-only"));
      return;
    }
  } else if (S_ISLNK(link.st_mode) ? ::stat(path.c_str(), &st) != 0
                                   : (st = link, false)) {  // only a link is looked through
    SayPreferencesWillNotBeSaved(path + " is a link to nothing");
    return;
  } else if (!S_ISREG(st.st_mode)) {
    SayPreferencesWillNotBeSaved(path +
                                 (S_ISDIR(st.st_mode) ? " is a folder, not a file" : " is not a plain file"));
    return;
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
    return;
  }
  settings_.SetFRefNum(ref, true, path);
  settingsWritable_ = writable;
  if (!alone) SayPreferencesWillNotBeSaved(inUse);
  else if (!writable)
    SayPreferencesWillNotBeSaved(path + " is read-only" +
                                 (folderWritable ? "" : " (its folder cannot be written)"));
}
