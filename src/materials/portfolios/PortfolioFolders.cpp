// The folders of portfolio libraries: which files of a type a folder holds, the user's library
// made when it has none, and the first one opened.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/BigEndian.h"
#include "materials/portfolios/PortfolioFiles.h"

namespace fs = std::filesystem;

namespace {

// The type a library's header records: its first four bytes, big-endian.
std::uint32_t recorded_type(const fs::path& path) {
  // Zero stands for a file that cannot be opened or is shorter than four bytes, so such a file
  // does not match a library type and stays off the list.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd == -1) return 0;
  std::uint8_t bytes[4] = {};
  const bool read = ::pread(fd, bytes, sizeof bytes, 0) == ssize_t(sizeof bytes);
  ::close(fd);
  return read ? platform::loadBE32(bytes) : 0;
}

}  // namespace

portfolio_folder::portfolio_folder(const std::string& folderName, const std::string& directory,
                                   std::uint32_t fileType, const std::string& defaultName,
                                   const std::string& fileName) {
  std::error_code ec;
  // A given file name skips the scan: the list holds that one name, looked for directly in
  // `directory` and without a check of its recorded type, and stays empty when it is not a regular
  // file.
  if (!fileName.empty()) {
    folder_ = directory;
    const fs::path path = fs::path(directory) / fileName;
    if (!fs::is_regular_file(path, ec)) return;
    names_.push_back(fileName);
    current_ = open_port_file(path.string());
    return;
  }
  const fs::path folder = fs::path(directory) / folderName;
  folder_ = folder.string();
  // A missing or unreadable folder sets `ec`, so the loop does not run and the folder counts as
  // empty.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && recorded_type(it->path()) == fileType)
      names_.push_back(it->path().filename().string());
  // Directory order is unspecified; sorting makes the choice of the first library repeatable.
  std::sort(names_.begin(), names_.end());
  if (names_.empty() && !defaultName.empty()) {
    const fs::path made = folder / defaultName;
    // A file already there under this name is kept and opened, not created anew.
    if (!fs::exists(made, ec)) {
      fs::create_directories(folder, ec);
      if (!create_port_file(made.string(), fileType)) return;
    }
    names_.push_back(defaultName);
  }
  if (!names_.empty()) current_ = open_port_file((folder / names_.front()).string());
}

std::string portfolio_folder::GetLibraryName() const {
  return current_ ? fs::path(current_->path).filename().string() : std::string();
}
