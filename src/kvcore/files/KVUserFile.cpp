/*
 * Loads a regular file whole into a string, or says in words why not. ReadUserFile opens first and
 * examines the descriptor afterwards, so the checks describe the very file it then reads. The size
 * from fstat is only a first guess; the read loop decides the real length.
 */
#include "kvcore/files/KVUserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

UserFileOutcome ReadUserFile(std::string const& path, std::string& bytes, std::size_t cap) {
  bytes.clear();
  // Non-blocking: opening a FIFO with no writer, or a device that waits, returns at once.
  int const fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file counts as missing too.
    if (errno == ENOENT || errno == ENOTDIR) return {UserFileRead::kMissing, {}};
    return {UserFileRead::kRefused, std::string("it cannot be opened: ") + std::strerror(errno)};
  }
  // Closes the descriptor on every return below, after the returned message has been built from
  // errno.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } const closing{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0)
    return {UserFileRead::kRefused, std::string("it cannot be examined: ") + std::strerror(errno)};
  if (S_ISDIR(info.st_mode)) return {UserFileRead::kRefused, "it is a folder, not a file"};
  if (!S_ISREG(info.st_mode)) return {UserFileRead::kRefused, "it is not a regular file"};
  if (std::size_t(info.st_size) > cap)
    return {UserFileRead::kRefused, "it is larger than " + std::to_string(cap) + " bytes"};
  bytes.resize(std::size_t(info.st_size));
  std::size_t done = 0;
  // The file may grow while it is read: never beyond the cap.
  for (;;) {
    // A full buffer proves nothing about the end, so it grows and reads again: 10 bytes become
    // 4106, the next read gives 0, and the final resize restores 10. Growth stops at cap + 1, the
    // one extra byte that shows the file is too large.
    if (done == bytes.size()) {
      if (bytes.size() > cap) break;
      bytes.resize(std::min(cap + 1, bytes.size() + 4096));
    }
    ssize_t const got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      bytes.clear();
      return {UserFileRead::kRefused, std::string("it cannot be read: ") + std::strerror(errno)};
    }
    if (got == 0) break;
    done += std::size_t(got);
  }
  bytes.resize(done);
  if (done > cap) {
    bytes.clear();
    return {UserFileRead::kRefused, "it is larger than " + std::to_string(cap) + " bytes"};
  }
  return {UserFileRead::kRead, {}};
}

bool IsOddUserFile(std::string const& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode);
}
