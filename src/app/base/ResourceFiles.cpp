/*
 * Wraps the resource store so that callers name a file by number instead of switching the current
 * file themselves. Adding, reading and counting share one pattern: reject -1, make the file
 * current with a scoped ResourceHelper, then check that the switch took effect before using the
 * store. Early returns therefore restore the previous file too.
 */
#include "app/base/ResourceFiles.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/ResourceStore.h"

using platform::ResourceStore;

short open_resource_file(const std::string& path, short permission) {
  return ResourceStore::Instance().OpenFile(path, static_cast<platform::ResourcePermission>(permission));
}

short open_resource_file(const std::string& folder, const std::string& name, short permission) {
  if (name.empty() || name.find('/') != std::string::npos) return -1;
  return open_resource_file(folder + "/" + name, permission);
}

short create_resource_file(const std::string& path) { return ResourceStore::Instance().CreateFile(path); }

bool add_resource(short file, std::vector<std::uint8_t>& data, ResType type, short& id, const char* name,
                  bool replace) {
  if (file == -1) return false;
  ResourceStore& store = ResourceStore::Instance();
  ResourceHelper keep(file);
  if (store.CurrentFile() != file) return false;
  if (id < 0) {
    id = store.UniqueOneID(type);
    if (id < 0) return false;
  } else if (platform::ResourceHandle old = store.GetOne(type, id)) {
    if (!replace) return false;
    if (store.Remove(old) != platform::kResOK) return false;
  }
  std::optional<std::string> resName;
  if (name) resName = name;
  platform::ResourceHandle res = store.Add(std::move(data), type, id, resName);
  // The vector was handed over as an rvalue, so clear() gives it a definite empty state, also when
  // the add failed.
  data.clear();
  if (!res) return false;
  const bool written = store.Write(res) == platform::kResOK;
  store.Detach(res);
  return written;
}

bool add_resource(short file, long size, const void* bytes, ResType type, short& id, const char* name,
                  bool replace) {
  // No bytes with a null pointer is allowed and gives an empty resource; a null pointer with a
  // positive size would be read from below.
  if (size < 0 || (size > 0 && !bytes)) return false;
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  std::vector<std::uint8_t> data(p, p + size);
  return add_resource(file, data, type, id, name, replace);
}

bool _read_resource(short file, long size, void* bytes, ResType type, const char* byName, int id,
                    std::string* name, bool useName) {
  if (file == -1 || size < 0) return false;
  ResourceStore& store = ResourceStore::Instance();
  ResourceHelper keep(file);
  if (store.CurrentFile() != file) return false;
  platform::ResourceHandle res = useName ? (byName ? store.GetOneNamed(type, byName) : nullptr)
                                         : store.GetOne(type, static_cast<std::int16_t>(id));
  if (!res) return false;
  // Filled in before the size check, so the name can be set even when the call returns false.
  if (name) *name = res->name();
  // A resource shorter than asked for would leave the caller's record half
  // filled: refuse it.
  const bool ok = res->data.size() >= static_cast<std::size_t>(size);
  // A size of 0 copies nothing: `bytes` may then be null, and the call only tests that the
  // resource exists.
  if (ok && size > 0) std::memcpy(bytes, res->data.data(), static_cast<std::size_t>(size));
  store.Release(res);
  return ok;
}

bool read_resource(short file, long size, void* bytes, ResType type, int id, std::string* name) {
  return _read_resource(file, size, bytes, type, nullptr, id, name, false);
}

short count_resources(short file, ResType type) {
  if (file == -1) return 0;
  ResourceStore& store = ResourceStore::Instance();
  ResourceHelper keep(file);
  if (store.CurrentFile() != file) return 0;
  // Capped because a larger count does not fit a short: 40000 is returned as 32767.
  return static_cast<short>(std::min(store.Count(type), 32767));
}
