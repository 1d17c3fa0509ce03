/*
 * Turns the environment setting into a checked absolute folder and hands it to the framework's
 * bundle resources. resourceFolderFromSetting works only from its arguments and the file system;
 * applyResourceFolderSetting supplies the value and the current folder, and installs the result
 * only on success.
 */
#include "app/base/ResourceFolderSetting.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "framework/BundleResources.h"

namespace app {

namespace fs = std::filesystem;

std::optional<std::string> resourceFolderFromSetting(const std::string& value,
                                                     const std::string& currentFolder, std::string& error) {
  const fs::path named(value);
  // "art/../res" seen from "/home" gives "/home/res"; the normalising is textual and does not
  // follow links.
  const fs::path folder = (named.is_absolute() ? named : fs::path(currentFolder) / named).lexically_normal();
  std::string shown = "JOTTERINE_RESOURCES names \"" + value + "\"";
  if (!named.is_absolute()) shown += " (" + folder.string() + ")";
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  // An empty value would otherwise resolve to the current folder, which normally exists.
  if (value.empty() || !fs::exists(status)) {
    error = shown + ", which does not exist";
    return std::nullopt;
  }
  if (!fs::is_directory(status)) {
    error = shown + ", which is not a folder";
    return std::nullopt;
  }
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

bool applyResourceFolderSetting(std::string& error) {
  const char* value = std::getenv("JOTTERINE_RESOURCES");
  if (!value || !*value) return true;  // set but empty: as if unset, like the other settings
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  const auto folder = resourceFolderFromSetting(value, ec ? std::string("/") : current.string(), error);
  if (!folder) return false;
  Vonti::Tessary::Framework::SetBundleResourceFolder(*folder);
  return true;
}

}  // namespace app
