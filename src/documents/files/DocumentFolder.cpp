#include "documents/files/DocumentFolder.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "kvcore/files/KVUserFile.h"

namespace {

std::string environment(char const* name) {
  char const* value = std::getenv(name);
  return value ? value : "";
}

// The value of XDG_DOCUMENTS_DIR in the user's user-dirs.dirs ("$HOME/..." or absolute), or "".
std::string xdgDocumentsDir(std::string const& home) {
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  // A regular file only: a FIFO in its place must not hold start-up.
  std::string bytes;
  if (ReadUserFile(config + "/user-dirs.dirs", bytes, 1 << 20).state != UserFileRead::kRead) return "";
  std::istringstream in(bytes);
  std::string line;
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(kKey, 0) != 0) continue;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // A relative value, or one that is just the home folder, names no documents folder of its own.
    if (value.empty() || value.front() != '/') return "";
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    if (value == home) return "";
    return value;
  }
  return "";
}

}  // namespace

int GetDocumentFolderLocation(TKVStringUTF8& path) {
  std::string const home = environment("HOME");
  // A relative home would put the folder under whatever the current folder is.
  if (home.empty() || home.front() != '/') return -1;
  std::string folder = xdgDocumentsDir(home);
  if (folder.empty()) folder = home + "/Documents";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return -1;
  path = folder + "/";
  return 0;
}
