#include "workspace/BrushTrackerKeys.h"

#include <md5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/RegularFile.h"
#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace {

constexpr std::size_t kWholeFileBlockLength = 32768;

using platform::ResourceHandle;
using platform::ResourceStore;

const platform::ResType kKeyType = platform::MakeResType("PKEY");
constexpr std::size_t kMaxKeyName = 255;

std::int16_t SettingsFile() { return ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(); }

std::string Hex(FileDigest const& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// The digests stored for `key` in the current file: one, or while a save may have been cut short
// the new one and the one it replaces; empty when none is stored in a form that can be read.
std::vector<FileDigest> StoredKeys(std::string const& key) {
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res = store.GetOneNamed(kKeyType, key);
  if (!res) return {};
  std::vector<FileDigest> out;
  if (res->data.size() == 16 || res->data.size() == 32) {
    out.resize(res->data.size() / 16);
    for (std::size_t i = 0; i < out.size(); ++i)
      std::copy_n(res->data.begin() + long(16 * i), 16, out[i].begin());
  }
  store.Release(res);
  return out;
}

bool Contains(std::vector<FileDigest> const& digests, FileDigest const& digest) {
  return std::find(digests.begin(), digests.end(), digest) != digests.end();
}

// Replaces the digests of `key` in `settings` and writes the file; false when it cannot.
bool StoreKeys(std::int16_t settings, std::string const& key, std::vector<FileDigest> const& digests) {
  if (key.empty() || key.size() > kMaxKeyName) return false;
  platform::CurrentResourceFileScope scope(settings);
  if (!scope.ok()) return false;
  ResourceStore& store = ResourceStore::Instance();
  if (ResourceHandle old = store.GetOneNamed(kKeyType, key)) {
    if (store.Remove(old) != platform::kResOK) return false;
  }
  std::vector<std::uint8_t> data;
  for (FileDigest const& digest : digests) data.insert(data.end(), digest.begin(), digest.end());
  ResourceHandle res = store.Add(std::move(data), kKeyType, store.UniqueOneID(kKeyType), key);
  if (!res) return false;
  const bool written = store.UpdateFile(settings) == platform::kResOK;
  store.Release(res);
  return written;
}

}  // namespace

FileDigest create_key_from_bytes(std::string_view bytes) {
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  FileDigest digest;
  MD5Final(digest.data(), &context);
  return digest;
}

std::optional<FileDigest> key_from_open_file(std::FILE* file, std::int32_t stride) {
  MD5_CTX context;
  MD5Init(&context);
  // A whole-file key reads in larger blocks: the same bytes hashed in the same order, with fewer
  // reads (a shipped library is checked at every first start). The block is only ever read into.
  const std::size_t length = stride == 0 ? kWholeFileBlockLength : kKeyBlockLength;
  const std::unique_ptr<std::uint8_t[]> block = std::make_unique_for_overwrite<std::uint8_t[]>(length);
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(block.get(), 1, length, file);
    MD5Update(&context, block.get(), n);
    if (n < length) {
      ok = !std::ferror(file);
      break;
    }
    if (stride != 0 && std::fseek(file, stride, SEEK_CUR) != 0) break;
  }
  FileDigest digest;
  MD5Final(digest.data(), &context);
  if (!ok) return std::nullopt;
  return digest;
}

std::optional<FileDigest> create_key_from_file(std::string const& path, std::int32_t stride) {
  // Only a plain file: a named pipe under a variant's name would never give its bytes.
  FILE* file = platform::OpenRegularFileStream(path);
  if (!file) return std::nullopt;
  std::optional<FileDigest> digest = key_from_open_file(file, stride);
  std::fclose(file);
  return digest;
}

std::string BrushTrackerKeyName(std::string const& path) {
  std::string folder = ContentsManager::GetInstance().GetUserContentsFolder();
  std::string key = path;
  if (!folder.empty()) {
    folder += '/';
    if (key.rfind(folder, 0) == 0) key.erase(0, folder.size());
  }
  if (key.size() <= kMaxKeyName) return key;
  return Hex(create_key_from_bytes(key));
}

bool CheckBrushTrackerKeyIn(std::int16_t settings, std::string const& path, std::string const& key) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  platform::CurrentResourceFileScope scope(settings);
  if (!scope.ok()) return true;  // nothing to check against: never block the read
  const std::optional<FileDigest> digest = create_key_from_file(path, 0);
  // What cannot be read is not known to be edited: it stays, and is not read either.
  if (!digest) return false;
  const std::vector<FileDigest> stored = StoredKeys(key);
  if (stored.empty()) {
    // A settings file made afresh holds no digests: keep the file and start tracking it.
    StoreKeys(settings, key, {*digest});
    return true;
  }
  if (Contains(stored, *digest)) return true;
  std::filesystem::remove(path, ec);
  return false;
}

bool SaveBrushTrackerKeyIn(std::int16_t settings, std::string const& path, std::string const& key) {
  const std::optional<FileDigest> digest = create_key_from_file(path, 0);
  return digest && StoreKeys(settings, key, {*digest});
}

bool StoreBrushTrackerKeyBeforeSaveIn(std::int16_t settings, std::string const& path, std::string const& key,
                                      std::string_view bytes) {
  if (settings == -1) return true;  // no settings file: nothing is checked either
  std::vector<FileDigest> accepted{create_key_from_bytes(bytes)};
  // The file there now stays acceptable until the next save, in case the replacement never
  // happens; only when it passes its check, so a file edited outside gains nothing.
  if (const std::optional<FileDigest> now = create_key_from_file(path, 0); now && *now != accepted[0]) {
    platform::CurrentResourceFileScope scope(settings);
    const std::vector<FileDigest> stored = scope.ok() ? StoredKeys(key) : std::vector<FileDigest>{};
    if (scope.ok() && (stored.empty() || Contains(stored, *now))) accepted.push_back(*now);
  }
  return StoreKeys(settings, key, accepted);
}

bool CheckBrushTrackerKey(std::string const& path, std::string const& key) {
  return CheckBrushTrackerKeyIn(SettingsFile(), path, key);
}
bool CheckBrushTrackerKey(std::string const& path) {
  return CheckBrushTrackerKey(path, BrushTrackerKeyName(path));
}
bool SaveBrushTrackerKey(std::string const& path, std::string const& key) {
  return SaveBrushTrackerKeyIn(SettingsFile(), path, key);
}
bool SaveBrushTrackerKey(std::string const& path) {
  return SaveBrushTrackerKey(path, BrushTrackerKeyName(path));
}
bool StoreBrushTrackerKeyBeforeSave(std::string const& path, std::string_view bytes) {
  return StoreBrushTrackerKeyBeforeSaveIn(SettingsFile(), path, BrushTrackerKeyName(path), bytes);
}
