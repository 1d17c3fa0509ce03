#include "framework/files/FileLocations.h"

#include <array>
#include <cstdlib>
#include <map>

#include "framework/DataSource.h"

namespace Vonti::Tessary::Framework {
namespace {

// The preference keys of the four kinds, in the order of FileLocationMgr::Location.
constexpr std::array<char const*, FileLocationMgr::kLocationCount> kLocationKeys = {
    "Quillard/FileIO/IOLocations/Open",
    "Quillard/FileIO/IOLocations/SaveAs",
    "Quillard/Sketchbook/IOLocations/Open",
    "Quillard/Sketchbook/IOLocations/SaveAs",
};

std::string& documentsFolder() {
  static std::string folder;
  return folder;
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::wstring Wide(std::string const& utf8) {
  TKVStringUTF8 text;
  text.FromCPtr(utf8.c_str());
  return std::wstring(text);
}

// Before the registry starts (and in programs that never start it) there is no preferences file
// to go through: the folders are kept for the run only, and no serializer is made early.
bool PreferencesReady() {
  DataSourceRegistry const* registry = DataSourceRegistry::existing();
  return registry && registry->isInitialized();
}

std::map<std::string, std::wstring>& unsavedFolders() {
  static std::map<std::string, std::wstring> folders;
  return folders;
}

}  // namespace

std::wstring FileDialogLocation_DefaultsToDocumentFolder::get() {
  std::string folder = FileLocationMgr::defaultFolder();
  if (folder.empty()) {
    char const* home = std::getenv("HOME");
    folder = WithSlash(home && *home ? home : "/");
  }
  std::wstring const documents = Wide(folder);
  if (!PreferencesReady()) {
    auto const found = unsavedFolders().find(key.ToUTF8());
    return found == unsavedFolders().end() || found->second.empty() ? documents : found->second;
  }
  std::wstring value;
  {
    // A source made under the name reads what the preferences keep for it; destroyed, it writes
    // its value back, so from the first run on the Documents folder is stored.
    DataSource<std::wstring> source(key.ToUTF8(), documents, true);
    // An empty folder says nothing: the Documents folder stands in.
    if (source.getValue().empty()) source.setValue(documents);
    value = source.getValue();
  }
  return value;
}

void FileDialogLocation_DefaultsToDocumentFolder::set(const std::wstring& path) {
  if (!PreferencesReady()) {
    unsavedFolders()[key.ToUTF8()] = path;
    return;
  }
  DataSource<std::wstring> source(key.ToUTF8(), std::wstring(), true);
  source.setValue(path);
}

IFileDialogLocations* FileLocationMgr::FileOpen() { return of(kFileOpen); }
IFileDialogLocations* FileLocationMgr::FileSaveAs() { return of(kFileSaveAs); }
IFileDialogLocations* FileLocationMgr::SketchbookOpen() { return of(kSketchbookOpen); }
IFileDialogLocations* FileLocationMgr::SketchbookSaveAs() { return of(kSketchbookSaveAs); }

IFileDialogLocations* FileLocationMgr::of(Location where) {
  static std::array<FileDialogLocation_DefaultsToDocumentFolder, kLocationCount> locations = {
      FileDialogLocation_DefaultsToDocumentFolder(TKVStringUTF8(kLocationKeys[0])),
      FileDialogLocation_DefaultsToDocumentFolder(TKVStringUTF8(kLocationKeys[1])),
      FileDialogLocation_DefaultsToDocumentFolder(TKVStringUTF8(kLocationKeys[2])),
      FileDialogLocation_DefaultsToDocumentFolder(TKVStringUTF8(kLocationKeys[3])),
  };
  return where < kLocationCount ? &locations[where] : nullptr;
}

std::string FileLocationMgr::get(Location where) {
  if (IFileDialogLocations* location = of(where)) return WithSlash(TKVStringUTF8(location->get()).ToUTF8());
  return defaultFolder();
}

void FileLocationMgr::remember(Location where, std::string const& folder) {
  if (folder.empty()) return;
  if (IFileDialogLocations* location = of(where)) location->set(Wide(WithSlash(folder)));
}

void FileLocationMgr::setDefaultFolder(std::string const& folder) { documentsFolder() = WithSlash(folder); }

std::string FileLocationMgr::defaultFolder() { return documentsFolder(); }

void FileLocationMgr::reset() {
  documentsFolder().clear();
  unsavedFolders().clear();
  if (PreferencesReady())
    for (int i = 0; i < kLocationCount; ++i) of(Location(i))->set(std::wstring());
}

}  // namespace Vonti::Tessary::Framework
