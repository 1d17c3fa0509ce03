/*
 * Searches a folder tree for a library file by exact name and type, going through optional hooks
 * for the start folder, the type lookup and the user's abort. The two-argument search fills in a
 * fallback folder, checks the name and starts the recursive worker, which overwrites the result
 * only on a match. LibrarySearch::path then joins the folder and the name.
 */
#include "palettes/custom/LibraryFinder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "documents/DocumentsHooks.h"
#include "palettes/custom/CustomPaletteHooks.h"

namespace Vonti::Tessary::Commands {

namespace {

namespace fs = std::filesystem;

bool aborted() {
  auto abort = custom_palette_hooks().user_abort;
  return abort && abort();
}

// Without the hook the type is 0.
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
                         const std::string& name, LibrarySearch& result) {
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  // A folder that cannot be opened counts as holding no match, so the search goes on with its
  // siblings.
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
    // Links are not followed: a link is neither a directory nor a regular file here, so a link
    // back to a parent cannot make the recursion endless.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec) continue;
    if (fs::is_directory(status)) {
      if (int(subfolders.size()) < kMostSubfolders) subfolders.push_back(path.string());
      continue;
    }
    if (entry != name || !fs::is_regular_file(status)) continue;
    const std::uint32_t type = type_of(entry);
    if (std::find(types.begin(), types.end(), type) == types.end()) continue;
    result.found_lib = true;
    result.library_folder = folder;
    return true;
  }
  // Sub-folders wait until the folder's own entries are done, so a match here wins over a deeper
  // one.
  for (const std::string& sub : subfolders) {
    if (aborted()) return false;
    if (get_library_vrefnum(sub, types, name, result)) return true;
  }
  return false;
}

LibrarySearch get_library_vrefnum(std::uint32_t type, const std::string& name) {
  LibrarySearch result;
  auto user = documents_hooks().user_folder;
  // Set before the search, so it stands whenever nothing is found, including after an abort or a
  // refused name.
  result.library_folder = user ? user() : std::string();
  auto app = custom_palette_hooks().application_folder;
  const std::string start = app ? app() : std::string();
  if (start.empty() || !plain_name(name)) return result;
  get_library_vrefnum(start, {type}, name, result);
  return result;
}

std::string LibrarySearch::path(const std::string& name) const {
  if (!plain_name(name) || library_folder.empty()) return {};
  return (fs::path(library_folder) / name).string();
}

}  // namespace Vonti::Tessary::Commands
