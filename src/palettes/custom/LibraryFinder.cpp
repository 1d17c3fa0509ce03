#include "palettes/custom/LibraryFinder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "documents/DocumentsHooks.h"
#include "palettes/custom/CustomPaletteHooks.h"

namespace Vonti::Tessary::Commands {

bool found_lib = false;
std::string library_folder;

namespace {

namespace fs = std::filesystem;

bool aborted() {
  auto abort = custom_palette_hooks().user_abort;
  return abort && abort();
}

std::uint32_t type_of(const std::string& fileName) {
  auto byExtension = documents_hooks().file_type_from_extension;
  return byExtension ? byExtension(fileName) : 0;
}

// The name is one plain file name: no folder, nothing that climbs out.
bool plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

bool get_library_vrefnum(const std::string& folder, std::initializer_list<std::uint32_t> types,
                         const std::string& name) {
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    names.push_back(it->path().filename().string());
  }
  // Entries in name order, as a listing by index gives them.
  std::sort(names.begin(), names.end());
  std::vector<std::string> subfolders;
  for (const std::string& entry : names) {
    if (aborted()) return false;
    const fs::path path = fs::path(folder) / entry;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) continue;
    if (fs::is_directory(status)) {
      if (int(subfolders.size()) < kMostSubfolders) subfolders.push_back(path.string());
      continue;
    }
    if (entry != name || !fs::is_regular_file(status)) continue;
    const std::uint32_t type = type_of(entry);
    if (std::find(types.begin(), types.end(), type) == types.end()) continue;
    found_lib = true;
    library_folder = folder;
    return true;
  }
  for (const std::string& sub : subfolders) {
    if (aborted()) return false;
    if (get_library_vrefnum(sub, types, name)) return true;
  }
  return false;
}

void get_library_vrefnum(std::uint32_t type, const std::string& name) {
  auto user = documents_hooks().user_folder;
  library_folder = user ? user() : std::string();
  found_lib = false;
  auto app = custom_palette_hooks().application_folder;
  const std::string start = app ? app() : std::string();
  if (start.empty() || !plain_name(name)) return;
  get_library_vrefnum(start, {type}, name);
}

std::string found_library_path(const std::string& name) {
  if (!plain_name(name) || library_folder.empty()) return {};
  return (fs::path(library_folder) / name).string();
}

}  // namespace Vonti::Tessary::Commands
