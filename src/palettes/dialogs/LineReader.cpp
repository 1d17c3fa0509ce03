#include "palettes/dialogs/LineReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "palettes/WindowObjects.h"
#include "raster/RIP.h"

namespace palettes {
namespace {

// The reader's state: the file's bytes and one more, the read position and the end of the bytes.
struct Reader {
  std::unique_ptr<char[]> body;
  char* bcur = nullptr;
  char* endbody = nullptr;
  std::int64_t fsize = 0;
};

Reader& reader() {
  static Reader r;
  return r;
}

bool is_line_end(char c) { return c == '\n' || c == '\r'; }

// Memory left free beside a file read whole.
constexpr unsigned long long kMemoryReserve = 256000;

}  // namespace

int fs_open(const std::string& path, int* descriptor) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno ? errno : EIO;
  if (descriptor) *descriptor = fd;
  else ::close(fd);
  return 0;
}

std::int64_t filesize(int descriptor) {
  struct stat st {};
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return st.st_size;
}

std::int64_t filesize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return st.st_size;
}

short text_file_start(std::string& path, const char* prompt, std::uint32_t type, SFDirectory* folder,
                      bool exact_type) {
  if (prompt) {
    auto ask = window_object_hooks().open_file_dialog;
    std::string chosen;
    if (!ask || !ask(prompt, type, exact_type, folder, &chosen)) return kTextFileCancelled;
    path = chosen;
  }
  Reader& r = reader();
  text_file_end();
  r.fsize = filesize(path);
  if (!RIP_memory_prep(static_cast<unsigned long long>(r.fsize) + kMemoryReserve)) return kTextFileNoMemory;
  // One byte more than the file, so that a line at its end can be ended.
  r.body.reset(new (std::nothrow) char[static_cast<std::size_t>(r.fsize) + 1]);
  if (!r.body) return kTextFileNoMemory;
  r.bcur = r.body.get();
  r.endbody = r.body.get() + r.fsize;
  int fd = -1;
  if (fs_open(path, &fd) != 0) {
    r.endbody = r.bcur;  // nothing was read, so there are no lines to hand out
    return kTextFileCannotOpen;
  }
  // Lines come only from the bytes read: a read error, or a file shorter than its size said,
  // ends the file there rather than handing out what the buffer held.
  std::int64_t done = 0;
  while (done < r.fsize) {
    const ssize_t got = ::read(fd, r.body.get() + done, static_cast<std::size_t>(r.fsize - done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += got;
  }
  ::close(fd);
  r.endbody = r.body.get() + done;
  return kTextFileOk;
}

short text_file_start(std::string& path, const char* prompt, SFDirectory* folder) {
  return text_file_start(path, prompt, kTextFileType, folder, false);
}

short get_next_line(char* line, std::size_t capacity) {
  Reader& r = reader();
  if (!r.body || r.bcur >= r.endbody) return 1;
  char* end = r.bcur;
  while (end < r.endbody && !is_line_end(*end)) ++end;
  if (line && capacity > 0) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end - r.bcur), capacity - 1);
    std::memcpy(line, r.bcur, length);
    line[length] = 0;
  }
  while (end < r.endbody && is_line_end(*end)) ++end;
  r.bcur = end;
  return 0;
}

void text_file_restart() {
  Reader& r = reader();
  r.bcur = r.body.get();
}

void text_file_end() {
  Reader& r = reader();
  r.body.reset();
  r.bcur = r.endbody = nullptr;
  r.fsize = 0;
}

}  // namespace palettes
