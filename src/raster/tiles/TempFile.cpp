/*
 * Keeps an unlinked temporary file behind a descriptor and moves whole blocks to and from it at
 * given offsets. Open must succeed first; without a descriptor, reads, writes and syncs fail and
 * sizes are 0. Reads, writes and growth go through one table of calls shared by all TempFile
 * objects, while the other calls go straight to the system.
 */
#include "raster/tiles/TempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

int SystemFallocate(int fd, off_t off, off_t len) { return posix_fallocate(fd, off, len); }

TempFileIO const kSystemIO{::pread, ::pwrite, SystemFallocate};
TempFileIO const* g_io = &kSystemIO;

}  // namespace

// Only the pointer is kept, so the table must live as long as it is in use.
void TempFile::SetIO(TempFileIO const* io) { g_io = io ? io : &kSystemIO; }
TempFileIO const& TempFile::IO() { return *g_io; }

std::string TempFile::ChooseFolder(std::string const& preferred) {
  struct stat st;
  // Relative paths are passed over, so the result does not depend on the working directory.
  // Whether files can be created there shows only in Open.
  if (!preferred.empty() && preferred[0] == '/' && stat(preferred.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return preferred;
  char const* env = std::getenv("TMPDIR");
  if (env && env[0] == '/' && stat(env, &st) == 0 && S_ISDIR(st.st_mode)) return env;
  return "/tmp";
}

std::string TempFile::SafePrefix(std::string const& name) {
  std::string out;
  // Unsigned, so bytes above 0x7F, as in UTF-8 names, are not taken for control characters. "a/b"
  // becomes "ab".
  for (unsigned char ch : name) {
    if (ch == '/' || ch < 0x20 || ch == 0x7F) continue;
    out.push_back(char(ch));
  }
  if (out.empty() || out == "." || out == "..") out = "temp";
  return out;
}

int TempFile::Open(std::string const& folder, std::string const& name_prefix) {
  Close();
  std::string templ = folder;
  if (templ.empty() || templ.back() != '/') templ.push_back('/');
  templ += SafePrefix(name_prefix) + "-XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, terminated copy.
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());  // O_EXCL, mode 0600: never someone else's file
  if (fd < 0) return errno;
  // A program started by exec would otherwise inherit the descriptor and keep the file's disk
  // space in use.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  path_.assign(buf.data());
  unlink(path_.c_str());  // the file lives only as long as the descriptor
  fd_ = fd;
  return 0;
}

void TempFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

// Moves n bytes at offset with pread or pwrite, going on after short transfers and interruptions.
template <typename Byte, typename Io>
bool Transfer(int fd, Byte* p, size_t n, uint64_t offset, Io io) {
  if (fd < 0) return false;
  while (n > 0) {
    ssize_t done = io(fd, p, n, off_t(offset));
    if (done < 0 && errno == EINTR) continue;
    // Zero bytes, such as a read at the end of the file, counts as failure; going on would loop
    // forever. Part of the data may have been moved by then.
    if (done <= 0) return false;
    p += done;
    n -= size_t(done);
    offset += uint64_t(done);
  }
  return true;
}

}  // namespace

bool TempFile::Read(void* buf, size_t n, uint64_t offset) const {
  return Transfer(fd_, static_cast<char*>(buf), n, offset, g_io->pread);
}

bool TempFile::Write(void const* buf, size_t n, uint64_t offset) const {
  return Transfer(fd_, static_cast<char const*>(buf), n, offset, g_io->pwrite);
}

bool TempFile::Sync() const {
  if (fd_ < 0) return false;
  while (fdatasync(fd_) != 0)
    if (errno != EINTR) return false;
  return true;
}

uint64_t TempFile::Size() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return uint64_t(st.st_size);
}

uint64_t TempFile::Grow(uint64_t size) {
  if (fd_ < 0) return 0;
  uint64_t have = Size();
  if (have >= size) return have;
  // Asks only for the missing tail: from 4096 to 10000 bytes, 5904 at offset 4096. On failure the
  // size is measured again, so the caller learns what is really there.
  if (g_io->fallocate(fd_, off_t(have), off_t(size - have)) == 0) return size;
  return Size();
}
