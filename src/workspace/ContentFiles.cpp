/*
 * Opens content by role: Open picks the folder for a domain, makes an empty resource file where
 * one is allowed, and hands over to the PrepareForUse of the concrete class, which opens the item
 * or only checks it. In the user's workspace GetUserFolderInfo runs first and notes in copiedFrom_
 * what it copied, which ResourceFile::PrepareForUse then reads. Initialize must come before Open.
 * An opening can also be parked as a function; it is taken out of its slot before it runs, so it
 * runs once at most and may call back into the same object.
 */
#include "workspace/ContentFiles.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/ResourceStore.h"
#include "framework/BundleResources.h"
#include "kvcore/strings/KVString.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "workspace/ContentsError.h"
#include "workspace/SplashScreen.h"
#include "workspace/WorkspaceHost.h"

namespace {

namespace fs = std::filesystem;

constexpr short kAlertContentFile = 251;

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void StopAlertFile(short alert, const std::string& name) {
  if (auto show = workspace_host_hooks().stop_alert_file) show(alert, name);
}

// The file's permission as the system grants it to us: 1 read, 2 write, 3 both, 0 neither.
int PermissionOf(const std::string& path) {
  return (::access(path.c_str(), R_OK) == 0 ? 1 : 0) | (::access(path.c_str(), W_OK) == 0 ? 2 : 0);
}

// "a" and "a/" with "b" both give "a/b". An empty folder gives the bare name, a path relative to
// the working directory, which is why Open and DataFile test for an empty folder themselves.
std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

void TessaryContents::Initialize(const std::string& applicationFolder, std::int16_t mainResourceFile,
                                 const std::string* userFolder) {
  applicationFolder_ = applicationFolder;
  mainResourceFile_ = mainResourceFile;
  // Only the address is kept: the string must outlive this object, and a change to it takes effect
  // at the next Open.
  userFolder_ = userFolder;
  isFolder_ = false;
}

void TessaryContents::InitializeLocalizedContent(const std::string& name, std::int16_t mainResourceFile,
                                                 const std::string* userFolder) {
  const std::string keep = applicationFolder_;
  std::string path;
  Initialize(keep, mainResourceFile, userFolder);
  if (Vonti::Tessary::Framework::FindLocalizedResource(name, path))
    applicationFolder_ = fs::path(path).parent_path().string();
}

std::string TessaryContents::GetPath(const std::string& name) const { return Join(currentFolder_, name); }

int TessaryContents::Open(const std::string& name, short domain, platform::ResType fileType, bool isFolder) {
  // Required for domain 3 as well, although its folder is the user's.
  if (applicationFolder_.empty() || !IsFolder(applicationFolder_))
    throw ContentsError("Uninitialized TessaryContents");
  // Set before GetUserFolderInfo, which reads it to choose between making a folder and copying a
  // file.
  isFolder_ = isFolder;
  // Domain 0 never reaches GetUserFolderInfo, so the source of an earlier copy would otherwise
  // still be noted.
  copiedFrom_.clear();
  int error = kContentNoErr;
  short permission = kContentSharedPermission;
  if (domain == 0) {
    currentFolder_ = applicationFolder_;
    permission = kContentReadPermission;
  } else if (domain == 3) {
    error = GetUserFolderInfo(name, currentFolder_);
  } else {
    error = kContentFileNotFound;
  }
  // Only -43 leads here. A missing user folder (-120) is returned as it is, and domain 0 leaves
  // the error at 0, so a missing shipped file is left to PrepareForUse.
  if (error == kContentFileNotFound && fileType != 0 && !isFolder && !currentFolder_.empty())
    error = platform::ResourceStore::Instance().CreateFile(Join(currentFolder_, name)) == platform::kResOK
                ? kContentNoErr
                : kContentFileNotFound;
  if (error != kContentNoErr) return error;
  return PrepareForUse(name, currentFolder_, permission);
}

int TessaryContents::GetUserFolderInfo(const std::string& name, std::string& folder) {
  copiedFrom_.clear();
  if (!userFolder_ || userFolder_->empty()) return kContentFolderNotFound;
  const std::string userPath = Join(*userFolder_, name);
  if (Exists(userPath)) {
    set_splash_screen_info(L"", L"");
    // Found inside it: the user folder is there.
    folder = *userFolder_;
    return kContentNoErr;
  } else {
    // Copying a library can take a while on the first run: the splash names it.
    set_splash_screen_info(L"", utf8_to_w(name));
    const std::string shipped = Join(Vonti::Tessary::Framework::BundleResourceFolder(), name);
    std::error_code ec;
    if (isFolder_) {
      // Only the folder itself is made; what the shipped one holds is not copied.
      if (IsFolder(shipped)) fs::create_directory(userPath, ec);
    } else if (fs::is_regular_file(shipped, ec)) {
      // With no copy options an existing target makes the copy fail, so a user's file is not
      // overwritten. The source is noted only after a full success.
      if (fs::copy_file(shipped, userPath, fs::copy_options::none, ec)) copiedFrom_ = shipped;
    }
  }
  // Set even when the copy failed: Open needs the folder to make an empty file after -43.
  folder = *userFolder_;
  if (!IsFolder(*userFolder_)) return kContentFolderNotFound;
  // The outcome is read from the disk instead of from ec, so a failed copy and a missing shipped
  // item both end as -43.
  return Exists(userPath) ? kContentNoErr : kContentFileNotFound;
}

void TessaryContents::Close() { throw ContentsError("Unimplemented Close() for this TessaryContents"); }

void ResourceFile::SetFRefNum(std::int16_t refNum, bool closeOld, const std::string& path) {
  // PrepareForUse opens the new file before the old one is closed here. Should the store hand back
  // the number already held, closing it would close the file just opened.
  if (closeOld && refNum_ != -1 && refNum_ != refNum) platform::ResourceStore::Instance().CloseFile(refNum_);
  refNum_ = refNum;
  path_ = refNum == -1 ? std::string() : path;
}

int ResourceFile::PrepareForUse(const std::string& name, const std::string& folder, short permission) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::string path = Join(folder, name);
  // Every permission but 1 asks for writing, so both 3 and 4 open the file read and write.
  const platform::ResourcePermission wanted =
      permission == kContentReadPermission ? platform::kResPermRead : platform::kResPermReadWrite;
  // A copy just made holds the shipped bytes: those are taken from the shipped file's mapping.
  const std::string& original = GetCopiedFrom();
  const std::string* user = GetUserFolder();
  // On a first start the copy has just been made and OpenCopiedFile is used; on the next one the
  // user's file exists, the noted source is empty and OpenFile is used.
  const std::int16_t ref = original.empty() || !user || folder != *user
                               ? store.OpenFile(path, wanted)
                               : store.OpenCopiedFile(path, original, wanted);
  // Opening makes the file current; the main resource file is current again.
  if (GetMainRsrcID() != -1) store.UseFile(GetMainRsrcID());
  if (ref == -1) StopAlertFile(kAlertContentFile, name);
  // A failed opening passes through here too: the file held before is closed and the number
  // becomes -1.
  SetFRefNum(ref, true, path);
  return ref == -1 ? kContentFileNotFound : kContentNoErr;
}

void ResourceFile::Close() {
  openLater_ = nullptr;
  whenOpened_.clear();
  // The number is cleared before the store closes the file, so a second Close does nothing.
  const std::int16_t ref = refNum_;
  refNum_ = -1;
  path_.clear();
  if (ref != -1) platform::ResourceStore::Instance().CloseFile(ref);
}

namespace {

// What `slot` held for later, leaving it empty: taken before it runs, so that the work's own uses
// of its content find nothing waiting.
std::function<void()> TakeWaiting(std::function<void()>& slot) {
  std::function<void()> work = std::move(slot);
  // A moved-from function is left in an unspecified state; only this makes the slot surely empty.
  slot = nullptr;
  return work;
}

}  // namespace

void ResourceFile::OpenLater(std::function<void()> open) {
  // An opener already waiting is run, not lost, before the new one takes its slot.
  OpenWaiting();
  openLater_ = std::move(open);
}

void ResourceFile::OpenWaiting() {
  const std::function<void()> open = TakeWaiting(openLater_);
  if (!open) return;
  // Taken too: the opener may close and open the file again.
  const auto then = std::move(whenOpened_);
  whenOpened_.clear();
  open();
  // The opener returns no result, so unless it throws these run whether or not the file opened, in
  // the order they were registered.
  for (const auto& [owner, run] : then) run();
}

void ResourceFile::WhenOpened(const void* owner, std::function<void()> then) {
  // One entry for each owner: a second call replaces the first. When no opening waits, `then` is
  // dropped without being run, and the caller has to do its work itself.
  ForgetWhenOpened(owner);
  if (openLater_) whenOpened_.emplace_back(owner, std::move(then));
}

void ResourceFile::ForgetWhenOpened(const void* owner) {
  // The owner serves only as an identity to compare and is not dereferenced.
  std::erase_if(whenOpened_, [owner](const auto& entry) { return entry.first == owner; });
}

int DataFile::PrepareForUse(const std::string& name, const std::string& folder, short permission) {
  int error = kContentNoErr;
  const std::string path = Join(folder, name);
  if (folder.empty()) {
    error = kContentFileNotFound;
  } else {
    const int granted = PermissionOf(path);
    if (granted > 2) error = kContentNoErr;
    else if (granted == 0) error = kContentFileNotFound;  // a file that is not there is granted nothing
    else if (granted == 1) error = permission == kContentReadPermission ? kContentNoErr : kContentPermission;
    else error = permission == kContentReadWritePermission ? kContentNoErr : kContentPermission;
  }
  if (error != kContentNoErr) StopAlertFile(kAlertContentFile, name);
  return error;
}

int ContentsFolder::GetUserFolderInfo(const std::string& name, std::string& folder) {
  const std::string* user = GetUserFolder();
  if (!user || user->empty()) return kContentFolderNotFound;
  const std::string path = Join(*user, name);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) fs::create_directory(path, ec);
  // A folder found inside the user folder shows that one is there too.
  if (!fs::is_directory(status) && !IsFolder(path)) return kContentFileNotFound;
  folder = *user;
  return kContentNoErr;
}

int ContentsFolder::PrepareForUse(const std::string& name, const std::string& folder, short) {
  return IsFolder(Join(folder, name)) ? kContentNoErr : kContentFileNotFound;
}

// The port is owned here. An opener still waiting goes unrun.
PortfolioDataFile::~PortfolioDataFile() { close_port_file(port_); }

void PortfolioDataFile::SetPortfolioPort(portfolio_port* port) {
  // When the waiting opener itself calls this method, it finds the slot empty, so the call does
  // not recurse.
  OpenWaiting();
  if (port_ != port) close_port_file(port_);
  port_ = port;
}

void PortfolioDataFile::OpenLater(std::function<void()> open) {
  OpenWaiting();
  openLater_ = std::move(open);
}

void PortfolioDataFile::OpenWaiting() {
  if (const std::function<void()> open = TakeWaiting(openLater_)) open();
}

// The file is there; the image portfolio opens it itself, checking its type and its records.
int PortfolioDataFile::PrepareForUse(const std::string& name, const std::string& folder, short) {
  return !folder.empty() && Exists(Join(folder, name)) ? kContentNoErr : kContentFileNotFound;
}

// The scripting subsystem opens its file itself; a failure there is its own alert.
int ScriptDataFile::PrepareForUse(const std::string&, const std::string&, short) { return kContentNoErr; }

// Both folders are owned and must be different objects; current_ only points at one of them.
PortfolioFolder::~PortfolioFolder() {
  delete application_;
  delete user_;
}

void PortfolioFolder::SetUserPortfolioFolderLater(std::function<void()> make) {
  MakeWaitingUserFolder();
  makeUser_ = std::move(make);
}

void PortfolioFolder::MakeWaitingUserFolder() {
  if (const std::function<void()> make = TakeWaiting(makeUser_)) make();
}

void PortfolioFolder::SetApplicationPortfolioFolder(portfolio_folder* folder) {
  // The waiting maker runs first: run later, its SetUserPortfolioFolder would take the current
  // place from the folder set here.
  MakeWaitingUserFolder();
  if (current_ == application_) current_ = nullptr;
  // The folder held is deleted, so the new one must be another object. Null removes it and leaves
  // no folder current, even when the user's is set.
  delete application_;
  application_ = folder;
  current_ = folder;
}

void PortfolioFolder::SetUserPortfolioFolder(portfolio_folder* folder) {
  MakeWaitingUserFolder();
  if (current_ == user_) current_ = nullptr;
  delete user_;
  user_ = folder;
  current_ = folder;
}

portfolio_port* PortfolioFolder::GetApplicationPortfolioPort() {
  MakeWaitingUserFolder();
  if (!application_) return nullptr;
  // Asking for a port also switches the current folder, which GetCurrentPortfolioPort then answers
  // from.
  current_ = application_;
  return application_->GetCurrentPort();
}

portfolio_port* PortfolioFolder::GetUserPortfolioPort() {
  MakeWaitingUserFolder();
  if (!user_) return nullptr;
  current_ = user_;
  return user_->GetCurrentPort();
}

portfolio_port* PortfolioFolder::GetCurrentPortfolioPort() {
  // This can change the answer, since setting the user's folder makes it current.
  MakeWaitingUserFolder();
  return current_ ? current_->GetCurrentPort() : nullptr;
}

bool PortfolioFolder::SetCurrentPortfolioPort(portfolio_port* port) {
  MakeWaitingUserFolder();
  // Without this test null would match a folder that has no current port.
  if (!port) return false;
  if (user_ && user_->GetCurrentPort() == port) {
    current_ = user_;
    return true;
  }
  if (application_ && application_->GetCurrentPort() == port) {
    current_ = application_;
    return true;
  }
  return false;
}

int PortfolioFolder::PrepareForUse(const std::string& name, const std::string& folder, short) {
  return IsFolder(Join(folder, name)) ? kContentNoErr : kContentFileNotFound;
}
