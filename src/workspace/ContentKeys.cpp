#include "workspace/ContentKeys.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "base/RegularFile.h"
#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "framework/StringTable.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "workspace/ContentsManager.h"
#include "workspace/VerifiedFiles.h"

namespace {

namespace fs = std::filesystem;

const platform::ResType kKeyType = platform::MakeResType("PKEY");

// By the name's extension, any case; a name that only starts with a dot has none.
bool IsXml(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4) return false;
  return std::equal(name.begin() + std::ptrdiff_t(dot), name.end(), ".XML",
                    [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

std::string Join(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// One entry of a folder: its name, its path and whether it is a folder (a link is followed).
struct FolderEntry {
  std::string name;
  std::string path;
  bool folder = false;
};

// The entries of a folder in name order (the walk's order does not change the result, and the
// keys file is the same whatever order the file system lists them in). Read with readdir: the
// kind the listing gives spares a stat for all but links and file systems that give none.
std::vector<FolderEntry> Entries(const std::string& folder) {
  std::vector<FolderEntry> entries;
  if (folder.empty()) return entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry item{std::string(name), Join(folder, std::string(name)), false};
    if (entry->d_type == DT_DIR) {
      item.folder = true;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      item.folder = ::stat(item.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(item));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

// The record the checks of this run read and add to, until SaveVerifiedFiles writes it.
std::optional<VerifiedFiles>& Pending() {
  static std::optional<VerifiedFiles> pending;
  return pending;
}

VerifiedFiles& Record() {
  std::optional<VerifiedFiles>& pending = Pending();
  if (!pending) pending.emplace(VerifiedFilesRecordPath());
  return *pending;
}

// Files checked against the content-keys file, hashing only those the record of verified files
// cannot vouch for.
class KeyCheck {
 public:
  KeyCheck() : verified_(Record()), keys_(ContentsManager::GetInstance().GetTessaryKeys().GetFRefNum()) {}
  KeyCheck(const KeyCheck&) = delete;
  KeyCheck& operator=(const KeyCheck&) = delete;

  bool check(const std::string& name, const std::string& path, std::int32_t stride) {
    // A whole-file check the record vouches for needs the file's stamp only, not the file.
    if (stride == 0 && vouched(name, path)) return true;
    const std::optional<KeyedOpen> opened = open(name, path);
    if (!opened) return false;
    std::FILE* file = opened->file;
    const std::optional<FileStamp>& stamp = opened->stamp;
    const std::optional<FileDigest>& stored = opened->stored;
    bool ok = stride == 0 && stamp && verified_.vouches(path, *stamp, *stored);
    if (!ok) {
      const std::optional<FileDigest> digest = key_from_open_file(file, stride);
      ok = digest && *digest == *stored;
      if (ok && stride == 0 && stamp) verified_.remember(path, *stamp, *digest, StampClockNow());
      else verified_.forget(path);
    }
    std::fclose(file);
    return ok;
  }

  // The whole file read once: its bytes are hashed (when the record cannot vouch for them) and
  // handed back only when they match.
  bool read(const std::string& name, const std::string& path, std::string& bytes) {
    bytes.clear();
    const std::optional<KeyedOpen> opened = open(name, path);
    if (!opened) return false;
    std::FILE* file = opened->file;
    const std::optional<FileStamp>& stamp = opened->stamp;
    const std::optional<FileDigest>& stored = opened->stored;
    if (stamp) bytes.reserve(std::size_t(stamp->size));
    char block[16384];
    std::size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, n);
    const bool readWhole = !std::ferror(file);
    std::fclose(file);
    bool ok = readWhole && stamp && verified_.vouches(path, *stamp, *stored);
    if (!ok && readWhole) {
      const FileDigest digest = create_key_from_bytes(bytes);
      ok = digest == *stored;
      if (ok && stamp) verified_.remember(path, *stamp, digest, StampClockNow());
    }
    if (!ok) {
      verified_.forget(path);
      bytes.clear();
    }
    return ok;
  }

  bool checkAll(const std::vector<KeyedFile>& files) {
    return std::all_of(files.begin(), files.end(),
                       [this](const KeyedFile& file) { return check(file.key, file.path, 0); });
  }

 private:
  // A keyed file opened for its check: its key, the open file (the caller closes it) and the
  // stamp of that open file, so that the bytes read are those the stamp describes.
  struct KeyedOpen {
    std::optional<FileDigest> stored;
    std::FILE* file = nullptr;
    std::optional<FileStamp> stamp;
  };
  bool vouched(const std::string& name, const std::string& path) {
    if (path.empty()) return false;
    const std::optional<FileDigest> stored = GetNamedKey(name, keys_);
    if (!stored) return false;
    const std::optional<FileStamp> stamp = StampOfPath(path);
    return stamp && verified_.vouches(path, *stamp, *stored);
  }

  // None when the file has no key or cannot be opened (then nothing of it is vouched for).
  std::optional<KeyedOpen> open(const std::string& name, const std::string& path) {
    KeyedOpen opened;
    opened.stored = GetNamedKey(name, keys_);
    if (path.empty() || !opened.stored) return std::nullopt;
    opened.file = platform::OpenRegularFileStream(path);
    if (!opened.file) {
      verified_.forget(path);
      return std::nullopt;
    }
    opened.stamp = StampOf(opened.file);
    return opened;
  }

  VerifiedFiles& verified_;
  std::int16_t keys_;
};

bool CheckAll(const std::vector<KeyedFile>& files) { return KeyCheck().checkAll(files); }

}  // namespace

std::vector<KeyedFile> FrameworkFolderFiles(const std::string& folder) {
  std::vector<KeyedFile> files;
  for (FolderEntry& entry : Entries(folder))
    if (!entry.folder && IsXml(entry.name)) files.push_back({std::move(entry.name), std::move(entry.path)});
  return files;
}

std::vector<KeyedFile> UIFrameworkFiles(const std::string& interfaceFolder) {
  std::vector<KeyedFile> files = FrameworkFolderFiles(interfaceFolder);
  for (KeyedFile& file : FrameworkFolderFiles(interfaceFolder + "/Dialogs")) files.push_back(std::move(file));
  return files;
}

std::vector<KeyedFile> BrushLibraryFiles(const std::string& brushesFolder) {
  std::vector<KeyedFile> files;
  for (const FolderEntry& library : Entries(brushesFolder)) {
    if (!library.folder) continue;
    for (FolderEntry& entry : Entries(library.path))
      if (!entry.folder && IsXml(entry.name))
        files.push_back({library.name + "_" + entry.name, std::move(entry.path)});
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
  return KeyCheck().check(name, path, stride);
}

bool ReadCheckedFile(const std::string& name, const std::string& path, std::string& bytes) {
  return KeyCheck().read(name, path, bytes);
}

bool CheckFrameworkFolder(const std::string& folder) { return CheckAll(FrameworkFolderFiles(folder)); }

namespace {

bool CheckUIFrameworkKeys(KeyCheck& keys) {
  const std::string folder = ContentsManager::GetInstance().GetDomainFolder(kDomainFramework);
  if (!folder.empty() && !keys.checkAll(FrameworkFolderFiles(folder))) return false;
  // A missing "Dialogs" folder lists nothing, and passes.
  return keys.checkAll(FrameworkFolderFiles(folder + "/Dialogs"));
}

bool CheckBrushKeys(KeyCheck& keys) {
  // The shipped brushes folder: the resource folder's (the brush library's install side).
  std::string name;
  ContentsManager::GetDefaultFileName(name, kContentBrushesFolder);
  const std::string resources = ContentsManager::GetInstance().GetDomainFolder(kDomainResources);
  if (resources.empty()) return true;
  return keys.checkAll(BrushLibraryFiles(resources + "/" + name));
}

bool CheckPaperKeys(KeyCheck& keys) {
  const std::string resources = ContentsManager::GetInstance().GetDomainFolder(kDomainResources);
  return resources.empty() || keys.checkAll(PaperLibraryFiles(resources));
}

}  // namespace

bool CheckUIFrameworkKeys() {
  KeyCheck keys;
  return CheckUIFrameworkKeys(keys);
}

bool CheckBrushKeys() {
  KeyCheck keys;
  return CheckBrushKeys(keys);
}

bool CheckPaperKeys() {
  KeyCheck keys;
  return CheckPaperKeys(keys);
}

bool CheckShippedKeys() {
  KeyCheck keys;
  return CheckUIFrameworkKeys(keys) && CheckBrushKeys(keys) && CheckPaperKeys(keys);
}

namespace {

// A stamp as the string table passes it around: the stamp's bytes.
std::string StampText(const FileStamp& stamp) {
  const std::uint64_t fields[] = {stamp.device, stamp.inode, stamp.size, std::uint64_t(stamp.modified_ns),
                                  std::uint64_t(stamp.changed_ns)};
  return std::string(reinterpret_cast<const char*>(fields), sizeof fields);
}

std::optional<FileStamp> StampFromText(const std::string& text) {
  std::uint64_t fields[5];
  if (text.size() != sizeof fields) return std::nullopt;
  std::memcpy(fields, text.data(), sizeof fields);
  return FileStamp{fields[0], fields[1], fields[2], std::int64_t(fields[3]), std::int64_t(fields[4])};
}

std::optional<FileDigest> DigestFromKey(std::string_view key) {
  FileDigest digest;
  if (key.size() != digest.size()) return std::nullopt;
  std::memcpy(digest.data(), key.data(), digest.size());
  return digest;
}

}  // namespace

void KeepStringSourcesInTheRecord() {
  using namespace Vonti::Tessary::Framework::String;
  StringSourceHooks& record = string_source_hooks();
  record.stamp = [](const std::string& path) {
    const std::optional<FileStamp> stamp = StampOfPath(path);
    return stamp ? StampText(*stamp) : std::string();
  };
  record.vouches = [](const std::string& path, const std::string& stampText, std::string_view key) {
    const std::optional<FileStamp> stamp = StampFromText(stampText);
    const std::optional<FileDigest> digest = DigestFromKey(key);
    return stamp && digest && Record().vouches(path, *stamp, *digest);
  };
  record.remember = [](const std::string& path, const std::string& stampText, std::string_view key) {
    const std::optional<FileStamp> stamp = StampFromText(stampText);
    const std::optional<FileDigest> digest = DigestFromKey(key);
    if (stamp && digest) Record().remember(path, *stamp, *digest, StampClockNow());
  };
}

void DropUnsavedVerifiedFiles() { Pending().reset(); }

std::string VerifiedFilesRecordPath() {
  // Nothing is made here: a record that is missing is one that vouches for nothing.
  TKVStringUTF8 folder;
  if (TKVFile::GetCachesPathUnmade(folder) != kKVNoErr) return {};
  return folder.ToUTF8() + VerifiedFiles::kFileName;
}

bool SaveVerifiedFiles() {
  std::optional<VerifiedFiles>& pending = Pending();
  bool saved = true;
  if (pending && pending->unsaved()) {
    // The cache folder is made only for a record that has something to write.
    TKVStringUTF8 folder;
    saved = TKVFile::GetCachesPath(folder) == kKVNoErr && pending->save();
  }
  pending.reset();
  return saved;
}
