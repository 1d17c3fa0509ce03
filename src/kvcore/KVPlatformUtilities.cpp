#include "kvcore/KVPlatformUtilities.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <span>
#include <string_view>

#include "kvcore/strings/KVString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "base/Clock.h"

extern char** environ;

namespace {

struct ErrorRow {
  int system;
  KVResult code;
};

// Classic file-system and memory error numbers; numbers not listed give kKVErrFailed. Every
// answer is a library code but one: "bad move" (-122) gives -36, the I/O error number itself.
constexpr ErrorRow kOSErrRows[] = {
    {0, kKVNoErr},
    {-17, kKVErrSystemFailed},
    {-18, kKVErrSystemFailed},
    {-19, kKVErrSystemFailed},
    {-20, kKVErrSystemFailed},
    {-21, kKVErrSystemFailed},
    {-22, kKVErrSystemFailed},
    {-23, kKVErrSystemFailed},
    {-24, kKVErrSystemFailed},
    {-33, kKVErrSystemFailed},   // directory full
    {-34, kKVErrSystemFailed},   // disk full
    {-50, kKVErrSystemFailed},   // parameter error
    {-128, kKVErrSystemFailed},  // user cancelled
    {-35, kKVErrVolumeIO},       // no such volume
    {-36, kKVErrVolumeIO},       // I/O error
    {-38, kKVErrVolumeIO},       // file not open
    {-39, kKVErrEndOfFile},
    {-40, kKVErrNotOpen},  // position error
    {-51, kKVErrNotOpen},  // bad reference number
    {-52, kKVErrNotOpen},  // get file position error
    {-41, kKVErrSystemOutOfMemory},
    {-108, kKVErrSystemOutOfMemory},
    {-151, kKVErrSystemOutOfMemory},
    {-152, kKVErrSystemOutOfMemory},
    {-42, kKVErrTooManyOpen},
    {-121, kKVErrTooManyOpen},
    {-43, kKVErrNotFound},
    {-120, kKVErrNotFound},
    {-124, kKVErrNotFound},
    {-44, kKVErrWriteProtected},
    {-46, kKVErrWriteProtected},
    {-45, kKVErrFileLocked},
    {-47, kKVErrFileBusy},
    {-49, kKVErrOpenForWriting},
    {-53, kKVErrVolumeOffline},
    {-54, kKVErrPermission},
    {-61, kKVErrPermission},
    {-64, kKVErrDriveUnavailable},
    {-65, kKVErrDriveUnavailable},
    {-99, kKVErrOutOfMemory},
    {-109, kKVErrOutOfMemory},
    {-110, kKVErrOutOfMemory},
    {-111, kKVErrOutOfMemory},
    {-112, kKVErrOutOfMemory},
    {-113, kKVErrOutOfMemory},
    {-114, kKVErrOutOfMemory},
    {-115, kKVErrOutOfMemory},
    {-116, kKVErrOutOfMemory},
    {-117, kKVErrOutOfMemory},
    {-102, kKVErrNoSuchObject},
    {-192, kKVErrResourceNotFound},
    {-122, static_cast<KVResult>(-36)},
};

// POSIX errors, each by the classic error of the same meaning.
constexpr ErrorRow kErrnoRows[] = {
    {0, kKVNoErr},
    {ENOSPC, kKVErrSystemFailed},
    {EDQUOT, kKVErrSystemFailed},
    {EFBIG, kKVErrSystemFailed},      // disk full
    {EMLINK, kKVErrSystemFailed},     // directory full
    {EINVAL, kKVErrSystemFailed},     // parameter error
    {ECANCELED, kKVErrSystemFailed},  // cancelled
    {ENXIO, kKVErrVolumeIO},
    {ENODEV, kKVErrVolumeIO},  // no such volume
    {EIO, kKVErrVolumeIO},
    {EBADF, kKVErrNotOpen},  // bad reference
    {ESPIPE, kKVErrNotOpen},
    {EOVERFLOW, kKVErrNotOpen},  // position error
    {ENOMEM, kKVErrSystemOutOfMemory},
    {EMFILE, kKVErrTooManyOpen},
    {ENFILE, kKVErrTooManyOpen},
    {ENOENT, kKVErrNotFound},
    {ENOTDIR, kKVErrNotFound},
    {ESTALE, kKVErrNotFound},
    {EROFS, kKVErrWriteProtected},
    {ETXTBSY, kKVErrFileBusy},
    {EBUSY, kKVErrFileBusy},
    {ENOTCONN, kKVErrVolumeOffline},
    {EHOSTDOWN, kKVErrVolumeOffline},
    {EACCES, kKVErrPermission},
    {EPERM, kKVErrPermission},
    {ENOMEDIUM, kKVErrDriveUnavailable},
};

template <std::size_t N>
KVResult mapError(ErrorRow const (&rows)[N], int err) {
  for (ErrorRow const& row : rows)
    if (row.system == err) return row.code;
  return kKVErrFailed;
}

// --- Opening addresses ---------------------------------------------------------------

constexpr std::string_view kAllowedSchemes[] = {"http", "https", "mailto"};
constexpr std::string_view kPageSchemes[] = {"http", "https", "file"};

bool isSchemeChar(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

KVResult checkBrowserAddress(std::string_view url, std::span<const std::string_view> schemes) {
  if (url.empty()) return kKVErrFailed;
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return kKVErrFailed;  // spaces, controls, NUL
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return kKVErrFailed;
  for (std::size_t i = 0; i < colon; ++i)
    if (!isSchemeChar(url[i], i == 0)) return kKVErrFailed;
  const std::string scheme = lowered(url.substr(0, colon));
  bool allowed = false;
  for (std::string_view s : schemes) allowed = allowed || scheme == s;
  if (!allowed) return kKVErrPermission;
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return rest.empty() ? kKVErrFailed : kKVNoErr;
  // A local page: an absolute path after the two slashes.
  if (scheme == "file") return rest.size() > 3 && rest.substr(0, 3) == "///" ? kKVNoErr : kKVErrFailed;
  // http and https need a host after the two slashes.
  if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return kKVErrFailed;
  return kKVNoErr;
}

// The address as the browser reads it: the system encoding's bytes turned into UTF-8, each
// byte outside ASCII percent-escaped. Empty when the bytes do not decode.
std::string escapedAddress(std::string_view url) {
  std::string utf8;
  if (!KVConvertText(url, KVSystemTextEncoding(), KVTextEncoding::kUTF8, utf8)) return {};
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

// Children started earlier are collected once they have ended, so that no
// zombie lingers and nothing ever waits.
std::vector<pid_t>& startedChildren() {
  static auto* children = new std::vector<pid_t>;
  return *children;
}

void collectEndedChildren() {
  auto& children = startedChildren();
  for (std::size_t i = 0; i < children.size();) {
    int status = 0;
    const pid_t r = waitpid(children[i], &status, WNOHANG);
    if (r == children[i] || (r < 0 && errno == ECHILD))
      children.erase(children.begin() + static_cast<long>(i));
    else ++i;
  }
}

KVResult spawnDetached(std::vector<std::string> const& argv) {
  if (argv.empty()) return kKVErrFailed;
  collectEndedChildren();
  std::vector<char*> args;
  for (std::string const& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets no input and none of our open files.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return ErrnoToKVErr(rc);
  try {
    startedChildren().push_back(pid);
  } catch (...) {
    // Only a zombie until the program ends.
  }
  return kKVNoErr;
}

TKVPlatformUtilities::Launcher& currentLauncher() {
  static auto* launcher = new TKVPlatformUtilities::Launcher(spawnDetached);
  return *launcher;
}

// Whether `program` names an executable file in a folder of PATH.
bool onPath(std::string const& program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    const std::string full = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
    if (access(full.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace

KVResult OSErrToKVErr(short err) { return mapError(kOSErrRows, err); }
KVResult ErrnoToKVErr(int err) { return mapError(kErrnoRows, err); }

std::uint32_t TKVPlatformUtilities::TickCount() {
  return static_cast<std::uint32_t>(platform::clock().ticks());
}

KVResult TKVPlatformUtilities::OpenURLInBrowser(TKVString const& url) {
  const std::string_view address(url.StrGet(), url.ByteLength());
  if (const KVResult r = checkBrowserAddress(address, kAllowedSchemes); r != kKVNoErr) return r;
  const std::string escaped = escapedAddress(address);
  if (escaped.empty()) return kKVErrFailed;
  return currentLauncher()({"xdg-open", escaped});
}

KVResult TKVPlatformUtilities::OpenPageInBrowser(TKVString const& url) {
  const std::string_view address(url.StrGet(), url.ByteLength());
  if (const KVResult r = checkBrowserAddress(address, kPageSchemes); r != kKVNoErr) return r;
  const std::string escaped = escapedAddress(address);
  if (escaped.empty()) return kKVErrFailed;
  return currentLauncher()({"xdg-open", escaped});
}

bool TKVPlatformUtilities::CanOpenPages() {
  using Spawn = KVResult (*)(std::vector<std::string> const&);
  Spawn const* spawn = currentLauncher().target<Spawn>();
  if (!spawn || *spawn != &spawnDetached) return true;  // a test's launcher stands in
  return onPath("xdg-open");
}

TKVPlatformUtilities::Launcher TKVPlatformUtilities::SetLauncher(Launcher launcher) {
  Launcher previous = currentLauncher();
  currentLauncher() = launcher ? std::move(launcher) : Launcher(spawnDetached);
  return previous;
}
