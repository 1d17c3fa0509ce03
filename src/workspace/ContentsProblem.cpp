/*
 * Works out where the contents folder belongs and says in words why it or its settings file could
 * not be opened. describeContentsProblem examines the file system itself and returns at the first
 * obstacle it finds, ending with a general message. An empty folder, which intendedContentsFolder
 * gives when neither variable holds an absolute path, is explained from the environment instead.
 */
#include "workspace/ContentsProblem.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace workspace {

namespace fs = std::filesystem;

std::string intendedContentsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  // A relative value counts as unset: XDG_DATA_HOME=data with HOME=/home/u gives
  // /home/u/.local/share/Jotterine.
  if (data && data[0] == '/') base = data;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    base = std::string(home) + "/.local/share";
  else return std::string();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/Jotterine";
}

namespace {

// Why neither variable gives a folder: each is unset or relative (relative ones are ignored).
std::string whyNoDataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  auto isSet = [](const char* value) { return value && *value; };
  auto said = [](const char* name, const char* value) {
    if (!value || !*value) return std::string(name) + " is not set";
    return std::string(name) + " is \"" + value + "\", a relative path (it must start with /)";
  };
  if (!isSet(data) && !isSet(home)) return "neither XDG_DATA_HOME nor HOME is set";
  if (!isSet(data)) return said("HOME", home);
  // Here XDG_DATA_HOME is set, but HOME may be unset or relative; said() words either case.
  return said("XDG_DATA_HOME", data) + " and " + said("HOME", home);
}

}  // namespace

std::string describeContentsProblem(const std::string& folder, const std::string& settingsName, int code) {
  const std::string codeText = code ? " (error " + std::to_string(code) + ")" : std::string();
  if (folder.empty()) return "the contents folder cannot be found: " + whyNoDataHome() + codeText;
  std::error_code ec;
  // The first part of the folder's path, from the top, that is not a folder.
  fs::path walked;
  // With a plain file at /a/b, the folder /a/b/c is walked as /, /a, /a/b, and the message names
  // /a/b.
  for (const fs::path& part : fs::path(folder)) {
    walked /= part;
    const fs::file_status status = fs::status(walked, ec);
    if (!fs::exists(status)) break;  // missing parts are made
    if (!fs::is_directory(status)) return walked.string() + " is a file, not a folder" + codeText;
  }
  const std::string settings = folder + "/" + settingsName;
  if (fs::is_directory(settings, ec)) return settings + " is a folder, not a file" + codeText;
  // Creating a file in a folder takes both write and search permission.
  if (fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) != 0)
    return "the contents folder " + folder + " cannot be written" + codeText;
  if (fs::exists(settings, ec) && ::access(settings.c_str(), R_OK | W_OK) != 0)
    return settings + " cannot be read and written" + codeText;
  return "the contents folder " + folder + " cannot be made or opened" + codeText;
}

}  // namespace workspace
