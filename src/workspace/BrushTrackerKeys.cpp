#include "workspace/BrushTrackerKeys.h"

#include <md5.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/ResourceMap.h"
#include "base/ResourceStore.h"
#include "workspace/ContentsManager.h"

namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

const platform::ResType kKeyType = platform::MakeResType("PKEY");
constexpr std::size_t kBlockLength = 4096;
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

// The stored digest of `key` in the current file; none when there is none of the right size.
std::optional<FileDigest> StoredKey(std::string const& key) {
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res = store.GetOneNamed(kKeyType, key);
  if (!res) return std::nullopt;
  std::optional<FileDigest> out;
  if (res->data.size() == 16) {
    out.emplace();
    std::copy(res->data.begin(), res->data.end(), out->begin());
  }
  store.Release(res);
  return out;
}

}  // namespace

std::optional<FileDigest> create_key_from_file(std::string const& path, std::int32_t stride) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  MD5_CTX context;
  MD5Init(&context);
  std::vector<std::uint8_t> block(kBlockLength);
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), file);
    MD5Update(&context, block.data(), n);
    if (n < block.size()) {
      ok = !std::ferror(file);
      break;
    }
    if (stride != 0 && std::fseek(file, stride, SEEK_CUR) != 0) break;
  }
  std::fclose(file);
  FileDigest digest;
  MD5Final(digest.data(), &context);
  if (!ok) return std::nullopt;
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
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
  FileDigest digest;
  MD5Final(digest.data(), &context);
  return Hex(digest);
}

bool CheckBrushTrackerKeyIn(std::int16_t settings, std::string const& path, std::string const& key) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  platform::CurrentResourceFileScope scope(settings);
  if (!scope.ok()) return true;  // nothing to check against: never block the read
  const std::optional<FileDigest> stored = StoredKey(key);
  if (!stored) {
    // A settings file made afresh holds no digests: keep the file and start tracking it.
    SaveBrushTrackerKeyIn(settings, path, key);
    return true;
  }
  const std::optional<FileDigest> digest = create_key_from_file(path, 0);
  if (digest && *digest == *stored) return true;
  std::filesystem::remove(path, ec);
  return false;
}

bool SaveBrushTrackerKeyIn(std::int16_t settings, std::string const& path, std::string const& key) {
  if (key.empty() || key.size() > kMaxKeyName) return false;
  const std::optional<FileDigest> digest = create_key_from_file(path, 0);
  if (!digest) return false;
  platform::CurrentResourceFileScope scope(settings);
  if (!scope.ok()) return false;
  ResourceStore& store = ResourceStore::Instance();
  if (ResourceHandle old = store.GetOneNamed(kKeyType, key)) {
    if (store.Remove(old) != platform::kResOK) return false;
  }
  ResourceHandle res = store.Add(std::vector<std::uint8_t>(digest->begin(), digest->end()), kKeyType,
                                 store.UniqueOneID(kKeyType), key);
  if (!res) return false;
  const bool written = store.UpdateFile(settings) == platform::kResOK;
  store.Release(res);
  return written;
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
