#include "materials/weaves/WeaveLibrary.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialStrings.h"
#include "materials/papers/PaperLibrary.h"
#include "materials/weaves/WeaveHooks.h"
#include "materials/weaves/WeaveRender.h"
#include "picture/pixels/PicBuffers.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceHandle;
using platform::ResourceStore;

ResourceStore& Store() { return ResourceStore::Instance(); }

std::string DefaultLibraryName() { return material_string(1003, 5, "Weaves"); }

// The mean of each square of source pixels that lands on a destination pixel.
void Shrink(const uint32_t* from, int n, uint32_t* to, int m) {
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      const int y0 = y * n / m, y1 = std::max(y0 + 1, (y + 1) * n / m);
      const int x0 = x * n / m, x1 = std::max(x0 + 1, (x + 1) * n / m);
      uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const uint32_t p = from[sy * n + sx];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFFu;
        }
      const uint32_t count = uint32_t((y1 - y0) * (x1 - x0));
      uint32_t p = 0;
      for (int c = 0; c < 4; ++c) p |= (sum[c] / count) << (8 * c);
      to[y * m + x] = p;
    }
}

}  // namespace

WeavingLibraryState& weaving_library() {
  static WeavingLibraryState state;
  return state;
}

bool open_weaving_file(const std::string& path) {
  WeavingLibraryState& lib = weaving_library();
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  if (lib.file != -1 && same_library_path(path, lib.path)) return true;
  std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  if (file == -1) file = store.OpenFile(path, platform::kResPermRead);
  if (file == -1) {
    material_stop_alert(kAlertWeaveLibraryNotOpened, fs::path(path).filename().string());
    return false;
  }
  const std::int16_t previous = lib.file;
  const bool previousShared = lib.shared;
  lib.file = file;
  lib.path = store.FilePath(file);
  lib.shared = false;
  if (previous != -1 && previous != file && !previousShared) store.CloseFile(previous);
  return true;
}

void adopt_weaving_file(std::int16_t file, const std::string& path) {
  WeavingLibraryState& lib = weaving_library();
  if (lib.file != -1 && lib.file != file && !lib.shared) Store().CloseFile(lib.file);
  lib.file = file;
  lib.path = path;
  lib.shared = true;
}

std::int16_t GetWeavingRsrcid() { return weaving_library().file; }

std::string GetWeavingFileName() { return fs::path(weaving_library().path).filename().string(); }

std::string GetWeavingFolder() { return fs::path(weaving_library().path).parent_path().string(); }

std::vector<std::string> weaving_names() {
  std::vector<std::string> names;
  platform::CurrentResourceFileScope use(weaving_library().file);
  if (!use.ok()) return names;
  for (int i = 1;; ++i) {
    ResourceHandle res = Store().GetOneIndexed(kWeaveItemType, i);
    if (!res) break;
    names.push_back(res->name());
  }
  return names;
}

std::vector<std::uint8_t> read_weaving_resource(const std::string& name, std::string* why) {
  platform::CurrentResourceFileScope use(weaving_library().file);
  if (!use.ok()) return {};
  ResourceHandle res = Store().GetOneNamed(kWeaveItemType, name);
  if (!res) return {};
  std::vector<std::uint8_t> data = res->data;
  Store().Release(res);
  if (long(data.size()) != kPackedWeavingSize) {
    if (why) *why = "a stored weave of " + std::to_string(data.size()) + " bytes";
    return {};
  }
  return data;
}

WeavingPtr open_weaving(const std::string& name) {
  const std::vector<std::uint8_t> data = read_weaving_resource(name);
  if (data.empty()) return nullptr;
  WeavingPtr w = new_weaving();
  if (!w) return nullptr;
  w->name = name.substr(0, kWeaveNameLimit);
  if (!unpack_weaving(data.data(), long(data.size()), *w)) return nullptr;
  return w;
}

std::vector<std::uint8_t> weaving_icon(weaving& w) {
  std::vector<uint32_t> big(size_t(kWeaveIconRender) * kWeaveIconRender, 0xFFFFFFFFu);
  const Rect whole{0, 0, kWeaveIconRender, kWeaveIconRender};
  // The record's own drawdown is kept as it was.
  weaving copy = w;
  renderweaving(copy, whole, big.data(), kWeaveIconRender, kWeaveIconRender, whole);
  std::vector<std::uint8_t> icon(size_t(kPicHeaderBytes) + size_t(kWeaveIconSize) * kWeaveIconSize * 4, 0);
  const std::int16_t bounds[4] = {0, 0, kWeaveIconSize, kWeaveIconSize};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  std::vector<uint32_t> small(size_t(kWeaveIconSize) * kWeaveIconSize);
  Shrink(big.data(), kWeaveIconRender, small.data(), kWeaveIconSize);
  std::memcpy(icon.data() + kPicHeaderBytes, small.data(), small.size() * 4);
  return icon;
}

bool write_weaving(const weaving& w, const std::string& name) {
  WeavingLibraryState& lib = weaving_library();
  if (lib.file == -1 || name.empty() || name.size() > size_t(kWeaveNameLimit)) return false;
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(lib.file);
  if (!use.ok()) return false;
  ResourceHandle old = store.GetOneNamed(kWeaveItemType, name);
  const std::int16_t id = store.UniqueOneID(kWeaveItemType);
  ResourceHandle added = store.Add(pack_weaving(w), kWeaveItemType, id, name);
  if (!added || store.Write(added) != platform::kResOK) {
    if (added) store.Remove(added);
    return false;
  }
  if (old) {
    if (ResourceHandle oldIcon = store.GetOne(kWeaveIconType, old->id())) store.Remove(oldIcon);
    store.Remove(old);
  }
  weaving copy = w;
  store.Add(weaving_icon(copy), kWeaveIconType, id, name);
  store.UpdateFile(lib.file);
  return true;
}

bool remove_weaving(const std::string& name) {
  WeavingLibraryState& lib = weaving_library();
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(lib.file);
  if (!use.ok()) return false;
  ResourceHandle item = store.GetOneNamed(kWeaveItemType, name);
  if (!item) return false;
  if (ResourceHandle icon = store.GetOne(kWeaveIconType, item->id())) store.Remove(icon);
  store.Remove(item);
  store.UpdateFile(lib.file);
  return true;
}

void build_weaving_icons() {
  WeavingLibraryState& lib = weaving_library();
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(lib.file);
  if (!use.ok()) return;
  bool changed = false;
  for (int i = 1;; ++i) {
    ResourceHandle item = store.GetOneIndexed(kWeaveItemType, i);
    if (!item) break;
    const std::string name = item->name();
    const std::int16_t id = item->id();
    std::vector<std::uint8_t> data = item->data;
    store.Release(item);
    if (store.GetOne(kWeaveIconType, id)) continue;
    WeavingPtr w = new_weaving();
    if (!w) continue;
    w->name = name.substr(0, kWeaveNameLimit);
    if (!unpack_weaving(data.data(), long(data.size()), *w)) continue;  // damaged: no icon
    store.Add(weaving_icon(*w), kWeaveIconType, id, name);
    changed = true;
    set_global_weaving(std::move(w), name);
  }
  const int icons = store.CountOne(kWeaveIconType);
  remove_icons_without_items(kWeaveIconType, kWeaveItemType);
  if (changed || store.CountOne(kWeaveIconType) != icons) store.UpdateFile(lib.file);
}

void Preprocess_weaving_library(std::string& name) {
  if (name == material_string(3, 1, "Brushes") || name == "Presets.prs") name = DefaultLibraryName();
}

void Mac2Common_weaving_library(std::string& name) {
  if (name == DefaultLibraryName()) return;
  if (name == material_string(3, 34, "More Weaves")) name = material_string(3, 35, "More Weaves.wvs");
  else if (name == material_string(3, 36, "Tartans")) name = material_string(3, 37, "Tartans.wvs");
}

void Common2Mac_weaving_library(std::string& name) {
  if (name == material_string(3, 35, "More Weaves.wvs")) name = material_string(3, 34, "More Weaves");
  else if (name == material_string(3, 37, "Tartans.wvs")) name = material_string(3, 36, "Tartans");
}

bool is_legacy_weaving(std::string& name) {
  std::string key;
  if (!material_legacy_key(kLegacyWeaveGroup, name, key) || key.empty()) return false;
  name = key;
  return true;
}

bool assure_weaving(bool checkOnly, const std::string& library, const std::string& folder,
                    const std::string& name, const std::vector<std::uint8_t>& data) {
  std::string common = library;
  Preprocess_weaving_library(common);
  Mac2Common_weaving_library(common);
  if (!library_name_is_safe(library) || !library_name_is_safe(common) || name.empty() ||
      name.size() > size_t(kWeaveNameLimit))
    return false;
  WeavingLibraryState& lib = weaving_library();
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope keep;
  const std::string path = folder + "/" + common;
  std::int16_t file = lib.file != -1 && same_library_path(path, lib.path) ? lib.file : -1;
  const bool openedHere = file == -1;
  if (openedHere) {
    std::error_code ec;
    if (fs::exists(path, ec)) file = store.OpenFile(path, platform::kResPermReadWrite);
    if (file == -1) {
      if (checkOnly) return false;
      if (long(data.size()) != kPackedWeavingSize) return false;
      if (store.CreateFile(path) != platform::kResOK) return false;
      file = store.OpenFile(path, platform::kResPermReadWrite);
      if (file == -1) return false;
    }
  }
  auto finish = [&](bool result) {
    if (openedHere) store.CloseFile(file);
    return result;
  };
  store.UseFile(file);
  std::string wanted = name;
  if (store.GetOneNamed(kWeaveItemType, wanted)) return finish(true);
  if (is_legacy_weaving(wanted) && store.GetOneNamed(kWeaveItemType, wanted)) return finish(true);
  if (checkOnly) return finish(false);
  if (long(data.size()) != kPackedWeavingSize) return finish(false);
  const std::int16_t id = first_free_item_id(kWeaveItemType, kFirstScriptItemId);
  ResourceHandle added = id == -1 ? nullptr : store.Add(data, kWeaveItemType, id, name);
  if (!added || store.Write(added) != platform::kResOK) {
    if (added) store.Remove(added);
    return finish(false);
  }
  store.UpdateFile(file);
  if (!openedHere) update_weave_selector();
  return finish(true);
}
