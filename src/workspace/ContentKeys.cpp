#include "workspace/ContentKeys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;

const platform::ResType kKeyType = platform::MakeResType("PKEY");

bool IsXml(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == ".XML";
}

// The entries of a folder in name order (the walk's order does not change the result, and the
// keys file is the same whatever order the file system lists them in).
std::vector<fs::directory_entry> Entries(const std::string& folder) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  return entries;
}

bool IsFolder(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_directory(ec);
}

bool CheckAll(const std::vector<KeyedFile>& files) {
  return std::all_of(files.begin(), files.end(),
                     [](const KeyedFile& file) { return CheckFileKey(file.key, file.path, 0); });
}

}  // namespace

std::vector<KeyedFile> FrameworkFolderFiles(const std::string& folder) {
  std::vector<KeyedFile> files;
  for (const fs::directory_entry& entry : Entries(folder))
    if (!IsFolder(entry) && IsXml(entry.path()))
      files.push_back({entry.path().filename().string(), entry.path().string()});
  return files;
}

std::vector<KeyedFile> UIFrameworkFiles(const std::string& interfaceFolder) {
  std::vector<KeyedFile> files = FrameworkFolderFiles(interfaceFolder);
  for (KeyedFile& file : FrameworkFolderFiles(interfaceFolder + "/Dialogs")) files.push_back(std::move(file));
  return files;
}

std::vector<KeyedFile> BrushLibraryFiles(const std::string& brushesFolder) {
  std::vector<KeyedFile> files;
  for (const fs::directory_entry& library : Entries(brushesFolder)) {
    if (!IsFolder(library)) continue;
    const std::string name = library.path().filename().string();
    for (const fs::directory_entry& entry : Entries(library.path().string()))
      if (!IsFolder(entry) && IsXml(entry.path()))
        files.push_back({name + "_" + entry.path().filename().string(), entry.path().string()});
  }
  return files;
}

std::vector<KeyedFile> PaperLibraryFiles(const std::string& resourceFolder) {
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentPapers);
  const std::string path = resourceFolder + "/" + name;
  std::error_code ec;
  if (name.empty() || !fs::is_regular_file(path, ec)) return {};
  return {{name, path}};
}

std::optional<FileDigest> GetNamedKey(const std::string& name, std::int16_t file) {
  if (name.empty() || file == -1) return std::nullopt;
  platform::CurrentResourceFileScope scope(file);
  if (!scope.ok()) return std::nullopt;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.GetOneNamed(kKeyType, name);
  if (!res) return std::nullopt;
  std::optional<FileDigest> digest;
  if (res->data.size() == 16) {
    digest.emplace();
    std::copy_n(res->data.begin(), 16, digest->begin());
  }
  store.Release(res);
  return digest;
}

bool CompareAndDispose(const std::optional<FileDigest>& digest, const std::optional<FileDigest>& stored) {
  return digest && stored && *digest == *stored;
}

bool CheckFileKey(const std::string& name, const std::string& path, std::int32_t stride) {
  const std::int16_t keys = ContentsManager::GetInstance().GetTessaryKeys().GetFRefNum();
  return CompareAndDispose(path.empty() ? std::nullopt : create_key_from_file(path, stride),
                           GetNamedKey(name, keys));
}

bool CheckBytesKey(const std::string& name, std::string_view bytes) {
  const std::int16_t keys = ContentsManager::GetInstance().GetTessaryKeys().GetFRefNum();
  return CompareAndDispose(create_key_from_bytes(bytes), GetNamedKey(name, keys));
}

bool CheckFrameworkFolder(const std::string& folder) { return CheckAll(FrameworkFolderFiles(folder)); }

bool CheckUIFrameworkKeys() {
  const std::string folder = ContentsManager::GetInstance().GetDomainFolder(kDomainFramework);
  if (!folder.empty() && !CheckFrameworkFolder(folder)) return false;
  const std::string dialogs = folder + "/Dialogs";
  std::error_code ec;
  return !fs::is_directory(dialogs, ec) || CheckFrameworkFolder(dialogs);
}

bool CheckBrushKeys() {
  // The shipped brushes folder: the resource folder's (the brush library's install side).
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentBrushesFolder);
  const std::string resources = ContentsManager::GetInstance().GetDomainFolder(kDomainResources);
  if (resources.empty()) return true;
  return CheckAll(BrushLibraryFiles(resources + "/" + name));
}

bool CheckPaperKeys() {
  const std::string resources = ContentsManager::GetInstance().GetDomainFolder(kDomainResources);
  return resources.empty() || CheckAll(PaperLibraryFiles(resources));
}
