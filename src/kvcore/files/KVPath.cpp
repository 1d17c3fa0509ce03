// Where the program, the user's settings and the trash live, following the
// XDG base directory and trash conventions.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "kvcore/files/KVFile.h"
#include "kvcore/files/KVFilePosix.h"
#include "kvcore/KVPlatformUtilities.h"

namespace {

constexpr char kProgramFolder[] = "Jotterine";

std::string HomeFolder() {
  if (char const* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (passwd const* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::string();
}

// An XDG variable, or the default under the home folder. Relative values are
// not valid for these variables and are ignored.
std::string XdgFolder(char const* variable, char const* underHome) {
  if (char const* value = std::getenv(variable); value && value[0] == '/') return value;
  std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/" + underHome;
}

// Creates every missing folder of path (which has no trailing '/').
bool MakeFolders(std::string const& path, mode_t mode) {
  std::string partial;
  std::size_t at = 0;
  while (at != std::string::npos) {
    at = path.find('/', at + 1);
    partial = path.substr(0, at);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TKVStringUTF8 FromNative(std::string const& s) {
  TKVStringUTF8 t;
  t.FromCPtr(s.c_str());
  return t;
}

KVResult ProgramFolder(char const* variable, char const* underHome, TKVStringUTF8& path, bool make = true) {
  std::string base = XdgFolder(variable, underHome);
  if (base.empty()) return kKVErrFailed;
  std::string folder = base + "/" + kProgramFolder;
  if (make && !MakeFolders(folder, 0700)) return kKVErrFailed;
  path = FromNative(folder + "/");
  return kKVNoErr;
}

// '/' and ':' swap places: the two path forms are each other's mirror.
void ExchangeSeparators(std::string& s) {
  for (char& c : s) {
    if (c == '/') c = ':';
    else if (c == ':') c = '/';
  }
}

// Percent-encodes a path for the Path= line of a .trashinfo file.
std::string EncodePath(std::string const& path) {
  static char const kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += char(c);
    else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

KVResult TKVFile::GetAppPath(TKVStringUTF8& path, bool inBundle) {
  static std::string executable, folder;
  if (executable.empty()) {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return kKVErrFailed;
    executable.assign(buffer, std::size_t(n));
    folder = executable.substr(0, executable.find_last_of('/'));
  }
  path = FromNative(inBundle ? executable : folder);
  return kKVNoErr;
}

KVResult TKVFile::GetPreferencesPath(TKVStringUTF8& path, bool system) {
  if (system) {
    path = FromNative(std::string("/etc/xdg/") + kProgramFolder + "/");
    return kKVNoErr;
  }
  return ProgramFolder("XDG_CONFIG_HOME", ".config", path);
}

KVResult TKVFile::GetApplicationSupportPath(TKVStringUTF8& path) {
  return ProgramFolder("XDG_DATA_HOME", ".local/share", path);
}

KVResult TKVFile::GetCachesPath(TKVStringUTF8& path) {
  return ProgramFolder("XDG_CACHE_HOME", ".cache", path);
}

KVResult TKVFile::GetCachesPathUnmade(TKVStringUTF8& path) {
  return ProgramFolder("XDG_CACHE_HOME", ".cache", path, false);
}

// "Volume:folder:file" forms, the separators exchanged; the root is the empty volume.
KVResult TKVFile::ConvertPOSIXtoHFS(TKVStringUTF8 const& posix, TKVString& hfs) {
  std::string s = posix.ToUTF8();
  if (s.size() > MaxPathLength()) return kKVErrFailed;
  ExchangeSeparators(s);
  hfs.FromText(s.c_str(), std::uint32_t(s.size()));
  return kKVNoErr;
}

KVResult TKVFile::ConvertHFStoPOSIX(TKVString const& hfs, TKVStringUTF8& posix) {
  std::string s(hfs.StrGet(), hfs.ByteLength());
  if (s.size() > MaxPathLength()) return kKVErrFailed;
  ExchangeSeparators(s);
  posix = FromNative(s);
  return kKVNoErr;
}

namespace {

// A trash folder of our own: a real folder (not a link) that we own.
bool UsableTrashFolder(std::string const& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// The trash of the volume whose top folder is topdir: $topdir/.Trash/$uid when
// the administrator has made a shared, sticky $topdir/.Trash, else
// $topdir/.Trash-$uid. Empty when neither can be had.
std::string VolumeTrash(std::string const& topdir) {
  const std::string base = topdir == "/" ? std::string() : topdir;
  const std::string uid = std::to_string(::getuid());
  struct stat shared {};
  if (::lstat((base + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
      (shared.st_mode & S_ISVTX)) {
    const std::string mine = base + "/.Trash/" + uid;
    if ((::mkdir(mine.c_str(), 0700) == 0 || errno == EEXIST) && UsableTrashFolder(mine)) return mine;
  }
  const std::string own = base + "/.Trash-" + uid;
  if ((::mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) && UsableTrashFolder(own)) return own;
  return std::string();
}

// The top folder of the volume that holds the folder `inside` (an absolute,
// resolved path): the highest folder above it on the same device.
std::string VolumeTop(std::string const& inside, dev_t device) {
  std::string top = inside;
  while (top != "/") {
    std::size_t slash = top.find_last_of('/');
    std::string parent = slash == 0 ? "/" : top.substr(0, slash);
    struct stat st {};
    if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
    top = parent;
  }
  return top;
}

// Moves source into trash/files under a free name, with a .trashinfo file
// whose Path= line is `recorded`. The info file is made first so that two
// trashings cannot take the same name.
KVResult MoveIntoTrash(std::string const& source, std::string const& name, std::string const& trash,
                       std::string const& recorded) {
  if (!MakeFolders(trash + "/files", 0700) || !MakeFolders(trash + "/info", 0700)) return kKVErrFailed;
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
    std::string info = trash + "/info/" + candidate + ".trashinfo";
    int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return ErrnoToKVErr(errno);
    }
    struct stat existing {};
    if (::lstat((trash + "/files/" + candidate).c_str(), &existing) == 0) {
      ::close(fd);
      ::unlink(info.c_str());
      continue;
    }
    char when[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
    std::string text = "[Trash Info]\nPath=" + EncodePath(recorded) + "\nDeletionDate=" + when + "\n";
    bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    if (!written || ::rename(source.c_str(), (trash + "/files/" + candidate).c_str()) != 0) {
      int e = errno;
      ::unlink(info.c_str());
      return written ? ErrnoToKVErr(e) : kKVErrFailed;
    }
    return kKVNoErr;
  }
  return kKVErrFailed;
}

}  // namespace

// An item on the volume of the user's home trash ($XDG_DATA_HOME/Trash) goes
// there, recorded by its absolute path; an item on another volume goes to that
// volume's own trash, recorded relative to the volume's top folder, so that
// nothing is ever copied between volumes.
KVResult KVMoveToTrash(TKVStringUTF8 const& path) {
  std::string source = path.ToUTF8();
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  char resolved[PATH_MAX];
  std::string folder = source.substr(0, source.find_last_of('/') + 1);
  std::string name = source.substr(source.find_last_of('/') + 1);
  if (name.empty() || name == "." || name == ".." ||
      !::realpath(folder.empty() ? "." : folder.c_str(), resolved))
    return kKVErrFailed;
  const std::string realFolder = resolved;
  const std::string absolute = realFolder + (realFolder == "/" ? "" : "/") + name;
  struct stat item {};
  if (::lstat(absolute.c_str(), &item) != 0) return ErrnoToKVErr(errno);

  std::string dataHome = XdgFolder("XDG_DATA_HOME", ".local/share");
  if (dataHome.empty()) return kKVErrFailed;
  const std::string homeTrash = dataHome + "/Trash";
  struct stat home {};
  if (!MakeFolders(homeTrash, 0700) || ::stat(homeTrash.c_str(), &home) != 0) return kKVErrFailed;
  if (home.st_dev == item.st_dev) return MoveIntoTrash(absolute, name, homeTrash, absolute);

  const std::string top = VolumeTop(realFolder, item.st_dev);
  const std::string trash = VolumeTrash(top);
  if (trash.empty()) return kKVErrFailed;
  return MoveIntoTrash(absolute, name, trash, absolute.substr(top == "/" ? 1 : top.size() + 1));
}
