/*
 * Builds absolute folder and file paths from remembered folders, answering an empty string for
 * every failure. filepath takes its folder part from pathname, so the demand for an existing,
 * absolute folder holds for both.
 */
#include "documents/files/FolderPaths.h"

#include <filesystem>
#include <system_error>

#include "documents/files/SavedSFState.h"

namespace fs = std::filesystem;

std::string pathname(SFDirectory const& folder, std::size_t capacity) {
  if (folder.path.empty() || folder.path.front() != '/') return {};
  std::error_code ec;
  if (!fs::is_directory(folder.path, ec)) return {};
  std::string path = fs::path(folder.path).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Testing for zero first keeps capacity - 1 from wrapping round to the largest size_t.
  if (capacity == 0 || path.size() > capacity - 1) return {};
  return path;
}

std::string filepath(std::string const& fileName, SFDirectory const& folder) {
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find('/') != std::string::npos)
    return {};
  std::string path = pathname(folder, kLongestRecordedPath + 1);
  if (path.empty()) return {};
  if (path.back() != '/') path += '/';
  path += fileName;
  if (path.size() > kLongestRecordedPath) return {};
  return path;
}
