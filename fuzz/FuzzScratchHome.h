// A fuzz target's own data home in memory, one per process, removed when the process exits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz_scratch {
inline std::string& home() {
  static std::string path;
  return path;
}
inline void remove_home() {
  std::error_code ec;
  std::filesystem::remove_all(home(), ec);
}
}  // namespace fuzz_scratch

// "/dev/shm/<target>-<pid>"; the first call names it and arranges its removal at exit.
inline const std::string& FuzzScratchHome(const char* target) {
  std::string& path = fuzz_scratch::home();
  if (path.empty()) {
    path = std::string("/dev/shm/") + target + "-" + std::to_string(::getpid());
    std::atexit(fuzz_scratch::remove_home);
  }
  return path;
}
