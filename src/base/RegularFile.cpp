#include "base/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenRegularFile(const std::string& path, struct stat* opened) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int why = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    ::close(fd);
    errno = why;
    return -1;
  }
  // The flag stays: the kernel ignores it for a plain file, whose reads wait for the disk as
  // ever, and clearing it cost two more calls at each of the hundred opens of a start.
  if (opened) *opened = st;
  return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    const int why = errno;
    ::close(fd);
    errno = why;
  }
  return file;
}

std::string OpenErrorText(int error) {
  if (error == EISDIR) return "it is a folder, not a file";
  if (error == ENODEV) return "it is not a plain file";
  return std::strerror(error);
}

}  // namespace platform
