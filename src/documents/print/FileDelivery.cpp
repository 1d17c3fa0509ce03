/*
 * Both entry points make an empty temporary in the destination's folder, fill it by copying or
 * through the callback, and hand it with the outcome to Place, which renames or removes it. The
 * outcome travels as a flag, so that a failed fill and a failed rename share one clean-up.
 */
#include "documents/print/FileDelivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// The temporary beside `destination`, made empty and closed; empty when it cannot be made.
std::string MakeTemporaryBeside(const std::string& destination) {
  if (destination.empty() || destination.back() == '/') return {};
  const std::size_t slash = destination.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
  // The same folder keeps both names on one file system, which rename needs; the leading dot hides
  // the file.
  std::string pattern = folder + "." + name + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

// The mode a new file of the user's gets (mkstemp's is 0600).
mode_t NewFileMode() {
  // The mask can only be read by replacing it, hence the second call to put it back. With 022 the
  // result is 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    data += n;
    count -= std::size_t(n);
  }
  return true;
}

bool CopyFile(const std::string& source, const std::string& target) {
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // 0 is the end of the file, a negative count a failed read.
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buffer, std::size_t(n))) {
      ok = false;
      break;
    }
  }
  // A full disk may show only now.
  if (fsync(out) != 0) ok = false;
  if (close(out) != 0) ok = false;
  close(in);
  return ok;
}

bool Place(const std::string& temporary, const std::string& destination, bool written) {
  // The mode is set before the rename, so the file does not appear under its final name with 0600.
  const bool ok = written && chmod(temporary.c_str(), NewFileMode()) == 0 &&
                  rename(temporary.c_str(), destination.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace

bool CopyIntoPlace(const std::string& source, const std::string& destination) {
  const std::string temporary = MakeTemporaryBeside(destination);
  if (temporary.empty()) return false;
  return Place(temporary, destination, CopyFile(source, temporary));
}

bool ConvertIntoPlace(const std::string& destination, const std::function<bool(const std::string&)>& write) {
  const std::string temporary = MakeTemporaryBeside(destination);
  if (temporary.empty()) return false;
  struct stat st {};
  // A converter that reports success but wrote nothing has not made the document.
  const bool written = write(temporary) && stat(temporary.c_str(), &st) == 0 && st.st_size > 0;
  return Place(temporary, destination, written);
}
