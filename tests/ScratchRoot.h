// The folder tests make their scratch files in, chosen the way the program
// chooses its temp folder: $TMPDIR when it names a folder, else /tmp. (The
// standard temp_directory_path() fails outright when $TMPDIR is missing.)
#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

inline std::filesystem::path ScratchRoot() {
  std::error_code ec;
  if (const char* env = std::getenv("TMPDIR"); env && *env && std::filesystem::is_directory(env, ec))
    return env;
  return "/tmp";
}
