/*
 * Moves weaves between resource files and records in memory, and keeps an icon beside each. A
 * weave and its icon share a resource id; write_weaving keeps that pairing up and
 * build_weaving_icons repairs it. Reading goes from read_weaving_resource, which hands out a copy
 * of the stored bytes, through weaving_from_bytes to a record. The functions that touch a file
 * make it current first, because the store's lookups are not told which file to use.
 */
#include "materials/weaves/WeaveStore.h"

#include <cstring>

#include "base/ResourceStore.h"
#include "materials/MaterialFiles.h"
#include "materials/weaves/WeaveRender.h"
#include "picture/pixels/PicBuffers.h"

namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

ResourceStore& Store() { return ResourceStore::Instance(); }

// The mean of each square of source pixels that lands on a destination pixel.
void Shrink(const uint32_t* from, int n, uint32_t* to, int m) {
  for (int y = 0; y < m; ++y)
    for (int x = 0; x < m; ++x) {
      // From 64 to 30, destination 0 takes source 0 up to 2 and destination 7 takes 14 up to 17,
      // so spans are 2 or 3 pixels. max gives at least one source pixel, which keeps count above
      // zero.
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

std::vector<std::string> weaving_names(std::int16_t file) {
  std::vector<std::string> names;
  platform::CurrentResourceFileScope use(file);
  if (!use.ok()) return names;
  for (int i = 1;; ++i) {
    // Indexes start at 1, and the first null ends the list.
    ResourceHandle res = Store().GetOneIndexed(kWeaveItemType, i);
    if (!res) break;
    names.push_back(res->name());
  }
  return names;
}

std::vector<std::uint8_t> read_weaving_resource(std::int16_t file, const std::string& name,
                                                std::string* why) {
  platform::CurrentResourceFileScope use(file);
  if (!use.ok()) return {};
  ResourceHandle res = Store().GetOneNamed(kWeaveItemType, name);
  if (!res) return {};
  std::vector<std::uint8_t> data = res->data;
  Store().Release(res);
  // `why` is left alone when the file or the weave is missing, so a text in it means a wrong size.
  if (long(data.size()) != kPackedWeavingSize) {
    if (why) *why = "a stored weave of " + std::to_string(data.size()) + " bytes";
    return {};
  }
  return data;
}

WeavingPtr weaving_from_bytes(const std::vector<std::uint8_t>& data, const std::string& name) {
  if (long(data.size()) != kPackedWeavingSize) return nullptr;
  WeavingPtr w = new_weaving();
  if (!w) return nullptr;
  w->name = name.substr(0, kWeaveNameLimit);
  if (!unpack_weaving(data.data(), long(data.size()), *w)) return nullptr;
  return w;
}

WeavingPtr open_weaving(std::int16_t file, const std::string& name) {
  return weaving_from_bytes(read_weaving_resource(file, name), name);
}

std::vector<std::uint8_t> weaving_icon(weaving& w) {
  // White to begin with, so a weave that cannot be rendered gets a white icon.
  std::vector<uint32_t> big(size_t(kWeaveIconRender) * kWeaveIconRender, 0xFFFFFFFFu);
  const Rect whole{0, 0, kWeaveIconRender, kWeaveIconRender};
  // The record's own drawdown is kept as it was.
  weaving copy = w;
  renderweaving(copy, whole, big.data(), kWeaveIconRender, kWeaveIconRender, whole);
  // 8 + 30 * 30 * 4 = 3608 bytes.
  std::vector<std::uint8_t> icon(size_t(kPicHeaderBytes) + size_t(kWeaveIconSize) * kWeaveIconSize * 4, 0);
  const std::int16_t bounds[4] = {0, 0, kWeaveIconSize, kWeaveIconSize};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  std::vector<uint32_t> small(size_t(kWeaveIconSize) * kWeaveIconSize);
  Shrink(big.data(), kWeaveIconRender, small.data(), kWeaveIconSize);
  std::memcpy(icon.data() + kPicHeaderBytes, small.data(), small.size() * 4);
  return icon;
}

bool write_weaving(std::int16_t file, const weaving& w, const std::string& name) {
  if (file == -1 || name.empty() || name.size() > size_t(kWeaveNameLimit)) return false;
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(file);
  if (!use.ok()) return false;
  // Looked up before the new one is added: afterwards two weaves have this name and the lookup
  // could find the new one.
  ResourceHandle old = store.GetOneNamed(kWeaveItemType, name);
  const std::int16_t id = store.UniqueOneID(kWeaveItemType);
  ResourceHandle added = store.Add(pack_weaving(w), kWeaveItemType, id, name);
  if (!added || store.Write(added) != platform::kResOK) {
    // The old weave has not been touched yet, so only the new one has to be taken out again.
    if (added) store.Remove(added);
    return false;
  }
  if (old) {
    if (ResourceHandle oldIcon = store.GetOne(kWeaveIconType, old->id())) store.Remove(oldIcon);
    store.Remove(old);
  }
  weaving copy = w;
  // Stored under the weave's id, by which build_weaving_icons and a later replacement find it.
  store.Add(weaving_icon(copy), kWeaveIconType, id, name);
  store.UpdateFile(file);
  return true;
}

void build_weaving_icons(std::int16_t file) {
  ResourceStore& store = Store();
  platform::CurrentResourceFileScope use(file);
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
    // Adding an icon does not shift this loop's indexes, which count weaves alone.
    store.Add(weaving_icon(*w), kWeaveIconType, id, name);
    changed = true;
    set_global_weaving(std::move(w), name);
  }
  const int icons = store.CountOne(kWeaveIconType);
  remove_icons_without_items(kWeaveIconType, kWeaveItemType);
  // The file is updated when an icon was added or when the count shows that some were removed.
  if (changed || store.CountOne(kWeaveIconType) != icons) store.UpdateFile(file);
}
