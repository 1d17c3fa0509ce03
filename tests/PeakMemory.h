// How much memory a call takes at its peak: the call runs in a child process (so nothing it takes
// stays behind, and a call that would take gigabytes cannot harm the test program), whose peak
// resident size is reset before the call and read after it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace peak_memory {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long StatusKiB(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const std::size_t length = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  std::fclose(f);
  return value;
}

}  // namespace peak_memory

// The growth of the resident size over the call, in bytes, at its peak; -1 when it cannot be
// measured (the child died, or the counters cannot be read or reset).
inline std::int64_t PeakMemoryOf(const std::function<void()>& call) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(fds[0]);
    std::int64_t growth = -1;
    // "5" resets the peak resident size to the present one.
    if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
      const bool reset = std::fputs("5", clear) >= 0;
      if (std::fclose(clear) == 0 && reset) {
        const long before = peak_memory::StatusKiB("VmRSS");
        call();
        const long peak = peak_memory::StatusKiB("VmHWM");
        if (before >= 0 && peak >= 0) growth = std::int64_t(peak - before) * 1024;
      }
    }
    (void)!::write(fds[1], &growth, sizeof growth);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::int64_t growth = -1;
  if (::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return growth;
}
