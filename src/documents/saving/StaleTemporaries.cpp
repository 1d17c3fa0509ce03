#include "documents/saving/StaleTemporaries.h"

#include <cctype>
#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/ResourceStore.h"

namespace {

int RemoveStale(std::string const& folder, std::function<bool(std::string_view)> const& isTemporary) {
  namespace fs = std::filesystem;
  int removed = platform::RemoveLeftoverTempFilesIn(folder, isTemporary);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string const name = it->path().filename().string();
    if (!isTemporary(name)) continue;
    // Plain files only: never a link, a folder or a device that happens to have such a name.
    std::error_code typeError;
    if (it->is_symlink(typeError) || !it->is_regular_file(typeError)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

}  // namespace

bool IsSaveTemporaryName(std::string_view name, std::string_view prefix) {
  constexpr std::size_t kDigits = 3;
  if (prefix.empty() || name.size() <= prefix.size() + kDigits) return false;
  std::string_view const digits = name.substr(name.size() - kDigits);
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return name.substr(name.size() - kDigits - prefix.size(), prefix.size()) == prefix;
}

FolderSaveLock::FolderSaveLock(std::string const& folder,
                               std::function<bool(std::string_view)> const& isTemporary) {
  std::string const path = folder.empty() ? "." : folder;
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // Only when no other save holds the folder are its temporaries known to be left over; saves
  // hold it shared, so one under way makes the cleaning wait for a later save.
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    removed_ = RemoveStale(path, isTemporary);
    ::flock(fd_, LOCK_UN);
  }
  // A cleaning by another save is short: wait for it, so that it cannot take this save's files.
  while (::flock(fd_, LOCK_SH) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderSaveLock::~FolderSaveLock() {
  if (fd_ >= 0) ::close(fd_);
}
