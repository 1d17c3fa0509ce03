/*
 * Fills a platform dialog request, runs it and turns the returned path into results for the
 * caller. An empty path means that nothing was chosen, and the caller's outputs are then left
 * alone. A chosen path also updates the caller's SFDirectory, which gives the start folder when
 * the same record is passed again. The open dialog lists items through one of two filters, while
 * the save dialog passes names through the shortener.
 */
#include "app/core/FileDialogs.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "app/core/FileTypes.h"
#include "platform/dialogs/FileDialog.h"

namespace {

namespace fs = std::filesystem;

// Counted from 1, so the dot has to be at index 17 or later.
constexpr std::size_t kDotFromPosition = 18;

// The loop stops at one character, so a title of just "/" is kept.
std::string WindowTitle(std::string title) {
  while (title.size() > 1 && title.back() == '/') title.pop_back();
  return title;
}

// The error_code overload makes is_directory report a folder that cannot be examined as false
// instead of throwing; the result is then an empty string.
std::string StartFolder(const SFDirectory* folder) {
  std::error_code ec;
  return folder && !folder->path.empty() && fs::is_directory(folder->path, ec) ? folder->path : std::string();
}

void Remember(SFDirectory* folder, const std::string& path) {
  // Remembered folders end in "/", as the saved locations keep them.
  if (folder) folder->path = fs::path(path).parent_path().string() + "/";
}

}  // namespace

// With a limit of 31, a 36-character name whose last dot is at index 32 has an excess of 5: its
// first 27 characters and the 4 from the dot onward make 31.
std::string ShortenSaveName(const std::string& name, std::size_t limit) {
  if (name.size() <= limit) return name;
  const std::size_t excess = name.size() - limit;
  const std::size_t dot = name.rfind('.');
  // The test of excess against dot keeps the unsigned subtraction below from wrapping round.
  if (dot != std::string::npos && dot + 1 >= kDotFromPosition && excess <= dot)
    return name.substr(0, dot - excess) + name.substr(dot);
  return name.substr(0, limit);
}

bool POpenNavFileFilter(const std::string& path, bool folder, int type_count, const std::uint32_t* types) {
  const std::string name = fs::path(path).filename().string();
  if (name.empty() || name.front() == '.') return false;
  if (folder || type_count <= 0 || !types) return true;
  std::uint32_t type = 0;
  // Once a type list is given, a file with an unknown extension is not listed.
  if (!GetFileTypeFromExt(name, type)) return false;
  for (int i = 0; i < type_count; ++i)
    if (types[i] == type) return true;
  return false;
}

bool LibraryFileFilter(const std::string& path, bool folder, int type_count, const std::uint32_t* types) {
  const std::string name = fs::path(path).filename().string();
  if (name.empty() || name.front() == '.') return false;
  if (folder) return true;
  // Unlike in POpenNavFileFilter, a missing type list hides the files instead of showing them.
  if (type_count <= 0 || !types) return false;
  std::uint32_t type = 0;
  // The result is read from `type`, which stays 0 when nothing matches; the loop tests for that,
  // so a 0 in the list does not match an unknown file.
  GetFileTypeFromExt(name, type);
  for (int i = 0; i < type_count; ++i)
    if (type != 0 && types[i] == type) return true;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot + 1 == name.size()) return false;
  const char* extension = name.c_str() + dot + 1;
  for (int i = 0; i < type_count; ++i)
    for (bool second : {false, true}) {
      // Null stands for a type outside the table and "" for no second extension; both are passed
      // over.
      const char* known = GetExtFromFileType(types[i], second);
      if (known && *known && strcasecmp(known, extension) == 0) return true;
    }
  return false;
}

bool POpenFileDialog(std::string* result, std::uint32_t& type_out, const std::string& title, int type_count,
                     const std::uint32_t* types, SFDirectory* folder, const OpenDialogExtras* extras) {
  platform::FileDialogRequest request;
  request.title = WindowTitle(title);
  request.folder = StartFolder(folder);
  const bool library = extras && extras->libraryFilter;
  // The lambda copies the pointer, not the array, so `types` must stay valid until RunFileDialog
  // returns.
  request.show = [type_count, types, library](const std::string& path, bool isFolder) {
    return library ? LibraryFileFilter(path, isFolder, type_count, types)
                   : POpenNavFileFilter(path, isFolder, type_count, types);
  };
  if (extras) {
    request.buttons = extras->buttons;
    request.buttonPressed = extras->buttonPressed;
    request.preview = extras->preview;
    request.previewWidth = extras->previewWidth;
  }
  const std::string chosen = platform::RunFileDialog(request);
  if (chosen.empty()) return false;
  if (result) *result = chosen;
  Remember(folder, chosen);
  // Must start at 0, because GetFileTypeFromExt returns a known incoming type without looking at
  // the name.
  std::uint32_t type = 0;
  type_out = GetFileTypeFromExt(fs::path(chosen).filename().string(), type);
  return true;
}

bool PSaveFileDialog(std::string* result, const std::string& title, const std::string& default_name,
                     std::uint32_t, SFDirectory* folder) {
  platform::FileDialogRequest request;
  request.save = true;
  request.title = WindowTitle(title);
  request.folder = StartFolder(folder);
  request.saveName = default_name;
  // The lambda supplies the default limit, which a plain pointer to ShortenSaveName would not
  // carry.
  request.editName = [](const std::string& name) { return ShortenSaveName(name); };
  const std::string chosen = platform::RunFileDialog(request);
  if (chosen.empty()) return false;
  if (result) *result = chosen;
  Remember(folder, chosen);
  return true;
}
