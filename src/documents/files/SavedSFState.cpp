/*
 * Keeps one remembered folder per entry in a singleton made on first use, and moves those with a
 * slot to and from two resources: a fixed record of slots and a list of paths. Initialize must run
 * before ReadLocations, since it would overwrite what was read. Reading and saving both go through
 * kPersisted, which keeps each entry paired with its slot. A slot holds only a marker name and a
 * number; the number less one picks the path in the list.
 */
#include "documents/files/SavedSFState.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/ResourceStore.h"
#include "documents/files/DocumentFolder.h"

namespace {

constexpr platform::ResType kRecordType = 0x53565346;  // 'SVSF'
constexpr platform::ResType kPathsType = 0x53565350;   // 'SVSP'
constexpr uint8_t kMagic[4] = {'M', 'M', 'M', 'M'};
constexpr short kFolderGone = -120;
// Counted like the slot's name field: the leading 2 is the length of the two characters after it.
constexpr unsigned char kPathName[] = {2, '/', ':'};

// Entry index and persisted slot of every entry that persists, in entry order.
struct PersistedEntry {
  int entry, slot;
};
// Entries 0, 8, 9, 10 and 22 have no slot, so a new run does not bring them back. Slots 2 and 8 to
// 13 belong to no entry.
constexpr PersistedEntry kPersisted[] = {
    {1, 0},   {2, 1},   {3, 6},   {4, 7},   {5, 3},   {6, 4},   {7, 5},   {11, 14}, {12, 15},
    {13, 16}, {14, 17}, {15, 18}, {16, 19}, {17, 20}, {18, 21}, {19, 22}, {20, 23}, {21, 24},
};
constexpr int kColorSetsSlot = 14;

// Library kinds 1 to 10 and their entries.
constexpr int kLibraryKindEntries[] = {19, 6, 16, 7, 18, 9, 8, 10, 20, 17};

std::unique_ptr<SavedSFState>& instance() {
  static std::unique_ptr<SavedSFState> state;
  return state;
}

bool is_folder(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

SavedPaths read_paths(const std::vector<uint8_t>& data) {
  SavedPaths paths;
  std::size_t at = 0;
  for (std::string& path : paths) {
    if (at + 2 > data.size()) break;
    // The bytes 0x01 0x02 give a length of 258.
    const std::size_t length = std::size_t(data[at]) << 8 | data[at + 1];
    at += 2;
    if (at + length > data.size()) break;  // a damaged list: what is missing stays empty
    path.assign(reinterpret_cast<const char*>(data.data() + at), length);
    at += length;
  }
  return paths;
}

std::vector<uint8_t> write_paths(const SavedPaths& paths) {
  std::vector<uint8_t> out;
  for (const std::string& path : paths) {
    // The length field has 16 bits, so a longer path is cut to 65535 bytes; otherwise the length
    // would not match and the entries after it would be misread.
    const std::size_t length = std::min<std::size_t>(path.size(), 0xFFFF);
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(length));
    out.insert(out.end(), path.begin(), path.begin() + std::ptrdiff_t(length));
  }
  return out;
}

SavedDirectory slot_of(const std::vector<uint8_t>& record, int slot) {
  SavedDirectory saved;
  // Slot n begins at 4 + 36n, past the magic: slot 14 at byte 508. The record must already have
  // its full size, as no bound is checked here.
  std::memcpy(&saved, record.data() + 4 + 36 * slot, sizeof saved);
  return saved;
}

}  // namespace

short get_saved_directory(SFDirectory* out, const SavedDirectory* saved, const SavedPaths& paths) {
  if (!out) return 0;
  out->path.clear();
  if (!saved || saved->name[0] == 0) return 0;
  const bool ours = std::memcmp(saved->name, kPathName, sizeof kPathName) == 0;
  // Valid ids run from 1 to 25 and are checked before they index the list, where id 1 is path 0.
  if (!ours || saved->dirID < 1 || saved->dirID > kSavedSlotCount) return kFolderGone;
  const std::string& path = paths[std::size_t(saved->dirID - 1)];
  if (!is_folder(path)) return kFolderGone;
  out->path = path.back() == '/' ? path : path + "/";
  return 0;
}

void put_saved_directory(const SFDirectory* in, SavedDirectory* saved, short slot, SavedPaths& paths) {
  if (!saved) return;
  *saved = SavedDirectory{};
  if (slot < 0 || slot >= kSavedSlotCount) return;
  // The old path goes before the folder is tested, so a folder that is gone leaves neither a slot
  // nor a stale path.
  paths[std::size_t(slot)].clear();
  if (!in || !is_folder(in->path)) return;
  std::memcpy(saved->name, kPathName, sizeof kPathName);
  // Stored one higher than the slot, so that 0 stays the mark of an unused one.
  saved->dirID = slot + 1;
  paths[std::size_t(slot)] = in->path;
}

SavedSFState& SavedSFState::GetInstance() {
  if (!instance()) instance().reset(new SavedSFState);
  return *instance();
}

// Pointers handed out by the accessors dangle after this; the next GetInstance starts again with
// empty entries.
void SavedSFState::finalize() { instance().reset(); }

int SavedSFState::GetDocumentFolderLocation(std::string& path) {
  TKVStringUTF8 found;
  // The leading :: picks the free function; the bare name would find this member instead.
  const int status = ::GetDocumentFolderLocation(found);
  if (status == 0) path = found.ToUTF8();
  return status;
}

short SavedSFState::Initialize() {
  std::string documents;
  if (GetDocumentFolderLocation(documents) != 0) return 0;
  for (int i = 0; i < kEntryCount; ++i)
    if (i != 11) entries_[std::size_t(i)].path = documents;
  return 0;
}

void SavedSFState::ReadLocations() {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (platform::ResourceHandle record = store.GetOne(kRecordType, 0)) {
    if (record->data.size() >= 4 && std::memcmp(record->data.data(), kMagic, 4) == 0) {
      std::vector<uint8_t> bytes = record->data;
      bytes.resize(kSavedSFRecordSize, 0);  // a short record reads as empty slots
      SavedPaths paths;
      if (platform::ResourceHandle list = store.GetOne(kPathsType, 0)) {
        paths = read_paths(list->data);
        store.Release(list);
      }
      for (const PersistedEntry& p : kPersisted) {
        const SavedDirectory saved = slot_of(bytes, p.slot);
        // An unused colour sets slot leaves its entry as it was, where any other empty slot clears
        // its entry.
        if (p.slot == kColorSetsSlot && saved.dirID == 0) continue;
        get_saved_directory(&entries_[std::size_t(p.entry)], &saved, paths);
      }
      store.Release(record);
    } else {
      store.Remove(record);
    }
  }
  // Entry 0 has no slot, so it still holds what Initialize gave it and can stand in for these two,
  // even when there was no record at all.
  if (entries_[5].path.empty()) entries_[5] = entries_[0];
  if (entries_[13].path.empty()) entries_[13] = entries_[0];
}

void SavedSFState::SaveLocations() {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::ResourceHandle record = store.GetOne(kRecordType, 0);
  if (!record)
    record = store.Add(std::vector<uint8_t>(kSavedSFRecordSize, 0), kRecordType, 0, "Saved SF State");
  if (!record) return;
  record->data.resize(kSavedSFRecordSize, 0);  // reserved slots keep what they held
  platform::ResourceHandle list = store.GetOne(kPathsType, 0);
  // Starting from the stored list keeps the paths of slots that no entry owns; the loop below
  // replaces only its own.
  SavedPaths paths = list ? read_paths(list->data) : SavedPaths{};
  std::memcpy(record->data.data(), kMagic, 4);
  for (const PersistedEntry& p : kPersisted) {
    SavedDirectory saved;
    put_saved_directory(&entries_[std::size_t(p.entry)], &saved, short(p.slot), paths);
    std::memcpy(record->data.data() + 4 + 36 * p.slot, &saved, sizeof saved);
  }
  store.MarkChanged(record);
  store.Write(record);
  store.Release(record);
  if (!list) list = store.Add(write_paths(paths), kPathsType, 0, "Saved SF Paths");
  else list->data = write_paths(paths);
  if (!list) return;
  store.MarkChanged(list);
  store.Write(list);
  store.Release(list);
}

SFDirectory* SavedSFState::GetDefaultFolder(short kind) {
  // The table counts from 0 and kinds from 1: kind 3 reads index 2 and gives entry 16.
  if (kind < 1 || kind > 10) return nullptr;
  return At(kLibraryKindEntries[kind - 1]);
}
