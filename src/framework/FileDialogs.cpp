/*
 * Runs the open, save and choose-folder dialogs over the platform file dialog and turns the path
 * that comes back into a folder, a name and a type. Each run builds a request from the settings
 * made beforehand, and an empty answer returns false with the earlier choice untouched. Types and
 * extensions come from the two functions of the shared naming record; while one is unset, a file
 * counts as type 0 and a type as having no extension. The remembered folders are one record for
 * the whole program, which the dialogs neither read nor write, so a starting folder has to be set
 * on them.
 */
#include "framework/FileDialogs.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/dialogs/FileDialog.h"

namespace Vonti::Tessary::Framework {
namespace {

namespace fs = std::filesystem;

struct Locations {
  std::array<std::string, FileLocationMgr::kLocationCount> remembered;
  std::string defaultFolder;
};
Locations& locations() {
  static Locations l;
  return l;
}

// Empty stays empty, because get() reads an empty string as "not set"; "/a" becomes "/a/" and "/"
// stays.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The last dot counts, and not one in first place: "a.tar.gz" gives ".gz", ".profile" gives
// nothing.
std::string ExtensionOf(std::string const& name) {
  std::size_t const dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// The casts are needed because tolower is undefined for negative char values, which bytes outside
// ASCII can be.
bool SameExtension(std::string const& a, std::string const& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string FileLocationMgr::get(Location where) {
  Locations const& l = locations();
  // The range check guards the array index. An empty entry falls through to the default folder,
  // then HOME, then "/".
  if (where < kLocationCount && !l.remembered[where].empty()) return l.remembered[where];
  if (!l.defaultFolder.empty()) return l.defaultFolder;
  char const* home = std::getenv("HOME");
  return WithSlash(home && *home ? home : "/");
}

void FileLocationMgr::remember(Location where, std::string const& folder) {
  if (where < kLocationCount) locations().remembered[where] = WithSlash(folder);
}

void FileLocationMgr::setDefaultFolder(std::string const& folder) {
  locations().defaultFolder = WithSlash(folder);
}

std::string FileLocationMgr::defaultFolder() { return locations().defaultFolder; }

void FileLocationMgr::reset() { locations() = Locations{}; }

FileTypeNaming& file_type_naming() {
  static FileTypeNaming naming;
  return naming;
}

// With kAnyFileType in the list even the unknown type 0 is offered; an empty list offers nothing.
bool FileDialogBase::offers(std::uint32_t type) const {
  for (std::uint32_t t : types_)
    if (t == type || t == kAnyFileType) return true;
  return false;
}

bool FileDialogBase::finish(std::string const& path, std::uint32_t type) {
  if (path.empty()) return false;
  fs::path const p(path);
  chosenFolder_ = WithSlash(p.parent_path().string());
  chosenName_ = p.filename().string();
  chosenType_ = type;
  return true;
}

bool FileOpenDialog::lists(std::string const& path) const {
  // A filter replaces the type check altogether, so a file of a type not offered can be listed.
  if (filter_) return filter_(path);
  auto const& typeOf = file_type_naming().typeOfFile;
  return offers(typeOf ? typeOf(path) : 0);
}

bool FileOpenDialog::run() {
  platform::FileDialogRequest request;
  request.title = title_;
  request.folder = folder_;
  request.multiple = multiple_;
  if (browse_) {
    request.extraButton = browseCaption_;
    request.extraAction = browse_;
  }
  request.show = [this](std::string const& path, bool folder) { return folder || lists(path); };
  std::vector<std::string> const paths = platform::RunFileDialogSelection(request);
  if (paths.empty()) return false;
  chosenPaths_ = paths;
  auto const& typeOf = file_type_naming().typeOfFile;
  std::uint32_t const type = typeOf ? typeOf(paths.front()) : 0;
  // The first path alone sets folder, name and type. The default type stands in when the filter
  // let through a file whose type is not offered.
  return finish(paths.front(), offers(type) ? type : defaultType_);
}

std::string FileSaveDialog::nameForType(std::string const& name, std::uint32_t type) {
  auto const& extensionOf = file_type_naming().extensionOf;
  std::string const wanted = extensionOf ? extensionOf(type) : std::string();
  if (wanted.empty()) return name;
  std::string const current = ExtensionOf(name);
  if (SameExtension(current, wanted)) return name;
  // A known extension of another type is replaced; any other text after a dot stays in the name.
  auto const& typeOf = file_type_naming().typeOfFile;
  // With ".psd" wanted, "a.png" becomes "a.psd" if its type is known, while "v1.2" becomes
  // "v1.2.psd" if ".2" belongs to no type.
  bool const known = !current.empty() && typeOf && typeOf(name) != 0;
  return (known ? name.substr(0, name.size() - current.size()) : name) + wanted;
}

bool FileSaveDialog::run() {
  std::uint32_t const startType = defaultType_ ? defaultType_ : (types_.empty() ? 0 : types_.front());
  platform::FileDialogRequest request;
  request.save = true;
  request.title = title_;
  request.folder = folder_;
  request.saveName = nameForType(name_, startType);
  request.show = [this](std::string const& path, bool folder) {
    if (folder) return true;
    auto const& typeOf = file_type_naming().typeOfFile;
    return offers(typeOf ? typeOf(path) : 0);
  };
  std::string path = platform::RunFileDialog(request);
  if (path.empty()) return false;
  // The type follows the typed name's extension when it names an offered type; otherwise the
  // type stays and the name gets its extension.
  std::string const name = fs::path(path).filename().string();
  // The first offered type with a matching extension wins. A type without an extension matches a
  // name without one.
  std::uint32_t type = startType;
  auto const& extensionOf = file_type_naming().extensionOf;
  for (std::uint32_t t : types_)
    if (extensionOf && t != kAnyFileType && SameExtension(ExtensionOf(name), extensionOf(t))) {
      type = t;
      break;
    }
  std::string const fixed = nameForType(name, type);
  if (fixed != name) path = (fs::path(path).parent_path() / fixed).string();
  return finish(path, type);
}

bool ChooseFolderDialog::run() {
  platform::FileDialogRequest request;
  request.title = title_;
  request.folder = folder_;
  request.save = true;
  request.show = [](std::string const&, bool folder) { return folder; };
  std::string const path = platform::RunFileDialog(request);
  if (path.empty()) return false;
  // The error code keeps is_directory from throwing; a path that cannot be examined counts as no
  // folder.
  std::error_code ec;
  fs::path const p(path);
  if (!fs::is_directory(p, ec)) return false;
  // The whole path is the folder here; finish() would split off its last part as a file name.
  chosenFolder_ = WithSlash(p.string());
  chosenName_.clear();
  chosenType_ = 0;
  return true;
}

}  // namespace Vonti::Tessary::Framework
