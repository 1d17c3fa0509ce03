#include "app/core/WaitingList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/core/Volumes.h"
#include "app/base/ShellGlobals.h"
#include "raster/RIP.h"
#include "workspace/ContentsManager.h"

namespace {

const platform::ResType kIconRecord = platform::MakeResType("QZBI");
const platform::ResType kDefaultIconType = platform::MakeResType("PICH");
constexpr std::int16_t kDefaultIconId = 1;

std::vector<std::uint8_t> default_icon() {
  platform::CurrentResourceFileScope app(application_rsrcid);
  if (!app.ok()) return {};
  platform::ResourceHandle res = platform::ResourceStore::Instance().GetOne(kDefaultIconType, kDefaultIconId);
  if (!res) return {};
  std::vector<std::uint8_t> bytes = res->data;
  platform::ResourceStore::Instance().Release(res);
  return bytes;
}

// The records added while the plug-ins register, written together when the last has come.
struct IconRecordBatch {
  int depth = 0;
  std::vector<std::pair<std::int16_t, platform::ResourceHandle>> added;
};
IconRecordBatch& icon_record_batch() {
  static IconRecordBatch batch;
  return batch;
}

void write_icon_record(std::int16_t file, const platform::ResourceHandle& res) {
  platform::CurrentResourceFileScope settings(file);
  if (!settings.ok()) return;
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  store.Write(res);  // the whole file, this record with what else waited in it
  // Held at start-up, the bytes reach the disk, flushed, when the hold ends.
  if (!store.WriteWaits(file)) flush_volume(store.FilePath(file));
  store.Release(res);
}

}  // namespace

IconRecordsTogether::IconRecordsTogether() { ++icon_record_batch().depth; }

IconRecordsTogether::~IconRecordsTogether() {
  if (--icon_record_batch().depth > 0 || later_) return;
  write_waiting_icon_records();
}

void write_waiting_icon_records() {
  IconRecordBatch& batch = icon_record_batch();
  std::vector<std::pair<std::int16_t, platform::ResourceHandle>> added = std::move(batch.added);
  batch.added.clear();
  // One write of each file carries every record added to it; the others are then unchanged.
  for (const auto& [file, res] : added) write_icon_record(file, res);
}

std::vector<waiting_entry>& waiting_list() {
  static std::vector<waiting_entry> list;
  return list;
}

void init_waiting_list() { waiting_list().clear(); }

void add_icon_to_waiting_list(std::int16_t file, const std::vector<std::uint8_t>* icon, bool flag,
                              const unsigned char* name) {
  waiting_entry entry;
  entry.icon = icon ? *icon : default_icon();
  entry.flag = flag;
  const std::size_t n = name ? std::min<std::size_t>(name[0], 63) : 0;
  entry.name[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(entry.name + 1, name + 1, n);
  {
    platform::CurrentResourceFileScope settings(file);
    if (settings.ok()) {
      platform::ResourceStore& store = platform::ResourceStore::Instance();
      const auto number = static_cast<std::int16_t>(waiting_list().size() + 1);
      std::string record_name(reinterpret_cast<const char*>(entry.name + 1), n);
      platform::ResourceHandle old = store.GetOne(kIconRecord, number);
      // The plug-ins register alike every run: a record that holds this icon already stays as it
      // is, and the settings file is not written again for it.
      const bool kept = old && old->hasName() && old->name() == record_name && old->data == entry.icon;
      if (kept) {
        store.Release(old);
        store.UpdateFile(file);  // what else waits in the file goes to disk now, as before
      } else if (old) {
        store.Remove(old);
      }
      platform::ResourceHandle res =
          kept ? nullptr : store.Add(entry.icon, kIconRecord, number, std::move(record_name));
      if (res && icon_record_batch().depth > 0) icon_record_batch().added.emplace_back(file, res);
      else if (res) write_icon_record(file, res);
    }
  }
  waiting_list().push_back(std::move(entry));
}

void add_icon_to_waiting_list(const std::vector<std::uint8_t>* icon, bool flag, const unsigned char* name) {
  add_icon_to_waiting_list(ContentsManager::GetInstance().GetTessarySettings().GetFRefNum(), icon, flag,
                           name);
}

platform::ResourceHandle BetterGet1Resource(platform::ResType type, std::int16_t id) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle res = store.GetOne(type, id);
  if (!res) return nullptr;
  const long size = store.SizeOnDisk(res);
  if (size > 0 && !RIP_memory_prep(static_cast<unsigned long long>(size))) {
    store.Release(res);
    return nullptr;
  }
  return res;
}
