// A fuzz target's own data home in memory, one per process, removed when the process exits.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Writes a run's input to the file `name` in the target's home, made on first use: its path, or
// empty when it cannot be written whole.
inline std::string WriteFuzzInput(const char* target, const char* name, const std::uint8_t* data,
                                  std::size_t size) {
  static const bool made = [target] {
    std::error_code ec;
    std::filesystem::create_directories(FuzzScratchHome(target), ec);
    return true;
  }();
  (void)made;
  const std::string path = FuzzScratchHome(target) + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  const bool written = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written ? path : std::string();
}
