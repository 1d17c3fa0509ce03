// The remembered folders of the file dialogs: seeding from the Documents folder, the settings
// record they are kept in (its slots, its paths beside it, a damaged or short record), folders
// that have gone, and the library kinds' entries.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDataHome.h"
#include "base/ResourceStore.h"
#include "documents/files/SavedSFState.h"

namespace {

namespace fs = std::filesystem;
using platform::ResourceStore;

constexpr platform::ResType kRecord = 0x53565346, kPaths = 0x53565350;  // 'SVSF', 'SVSP'

// Plays several runs of the program inside one test, against a settings file in a temporary home.
// The state is a single shared object, so it is finalized before and after each test. Folders pass
// from one run to the next only through the open settings file.
class SavedFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedSFState::finalize();
    documents_ = home_.root() + "/home/Documents/";
    settings_ = home_.root() + "/Settings.rsrc";
    ASSERT_EQ(store().CreateFile(settings_), 0);
    file_ = store().OpenFile(settings_);
    ASSERT_NE(file_, -1);
  }
  void TearDown() override {
    store().CloseFile(file_);
    SavedSFState::finalize();
  }
  static ResourceStore& store() { return ResourceStore::Instance(); }

  // A new run: a fresh state seeded and read from the settings.
  static SavedSFState& NextRun() {
    // Finalizing drops what is in memory; otherwise a folder could seem restored without having
    // been read. Initialize seeds the entries, then ReadLocations replaces them with what was
    // stored, so the two keep this order.
    SavedSFState::finalize();
    SavedSFState& state = SavedSFState::GetInstance();
    state.Initialize();
    state.ReadLocations();
    return state;
  }
  // The folder is really created, since a stored folder that no longer exists is not restored.
  // Stored paths end in a slash, and so does this one.
  std::string Folder(const std::string& name) {
    const std::string path = home_.root() + "/" + name + "/";
    fs::create_directories(path);
    return path;
  }
  // Returns a copy and releases the handle. An empty result means there is no record.
  std::vector<uint8_t> Record() {
    platform::ResourceHandle r = store().GetOne(kRecord, 0);
    if (!r) return {};
    std::vector<uint8_t> bytes = r->data;
    store().Release(r);
    return bytes;
  }
  void PutRecord(std::vector<uint8_t> bytes) {
    // The old record goes first, so that GetOne cannot find it in place of the new one.
    if (platform::ResourceHandle old = store().GetOne(kRecord, 0)) store().Remove(old);
    ASSERT_NE(store().Add(std::move(bytes), kRecord, 0, "Saved SF State"), nullptr);
  }

  TempDataHome home_;
  std::string documents_, settings_;
  short file_ = -1;
};

TEST_F(SavedFolders, AFirstRunStartsEveryEntryButTheColourSetsAtDocuments) {
  NextRun();
  EXPECT_TRUE(fs::is_directory(documents_)) << "made when missing";
  EXPECT_EQ(SavedSFState::Tessary()->path, documents_);
  EXPECT_EQ(SavedSFState::Papers()->path, documents_);
  EXPECT_EQ(SavedSFState::WorkspaceArchives()->path, documents_);
  EXPECT_EQ(SavedSFState::ColorSets()->path, "");
  EXPECT_TRUE(Record().empty()) << "reading writes nothing";
}

TEST_F(SavedFolders, FoldersComeBackInTheNextRunInTheirSlots) {
  const std::string sets = Folder("sets"), keys = Folder("keys"), pads = Folder("pads");
  SavedSFState& state = NextRun();
  *SavedSFState::ColorSets() = {sets};
  *SavedSFState::KeySets() = {keys};
  *SavedSFState::ColorMixerPad() = {pads};
  *SavedSFState::Weavings() = {sets};  // lives for one run only
  state.SaveLocations();

  const std::vector<uint8_t> record = Record();
  // Four bytes of magic and 25 slots of 36 bytes make 904.
  ASSERT_EQ(record.size(), 904u);
  EXPECT_EQ(std::memcmp(record.data(), "MMMM", 4), 0);
  struct Slot {
    int slot;
    bool used;
  } const slots[] = {{0, true}, {1, true}, {2, false}, {8, false}, {13, false}, {14, true}, {24, true}};
  // Slots 0, 1, 14 and 24 hold folders; 2, 8 and 13 are reserved and stay zero. A used slot's
  // dirID is its number plus one, so slot 14 holds 15.
  for (const Slot& s : slots) {
    SavedDirectory saved;
    std::memcpy(&saved, record.data() + 4 + 36 * s.slot, sizeof saved);
    EXPECT_EQ(saved.name[0], s.used ? 2 : 0) << s.slot;
    EXPECT_EQ(saved.dirID, s.used ? s.slot + 1 : 0) << s.slot;
  }

  NextRun();
  EXPECT_EQ(SavedSFState::ColorSets()->path, sets);
  EXPECT_EQ(SavedSFState::KeySets()->path, keys);
  EXPECT_EQ(SavedSFState::ColorMixerPad()->path, pads);
  // Weavings was set to the sets folder but is not stored, so the new run has only the seed.
  EXPECT_EQ(SavedSFState::Weavings()->path, documents_);
}

TEST_F(SavedFolders, FoldersThatHaveGoneLeaveTheirEntriesEmpty) {
  const std::string gone = Folder("gone");
  SavedSFState& state = NextRun();
  *SavedSFState::Papers() = {gone};
  *SavedSFState::Libraries() = {gone};
  *SavedSFState::ColorMixerColors() = {gone};
  state.SaveLocations();
  // Removed after saving, so the settings still name a folder that the next run cannot find.
  fs::remove(gone);
  NextRun();
  EXPECT_EQ(SavedSFState::Papers()->path, "") << "not the seeded Documents folder";
  EXPECT_EQ(SavedSFState::Libraries()->path, documents_) << "falls back to the documents' entry";
  EXPECT_EQ(SavedSFState::ColorMixerColors()->path, documents_);
}

TEST_F(SavedFolders, AColourSetSlotWithoutDirectoryIdIsNotRead) {
  const std::string sets = Folder("sets");
  SavedSFState& state = NextRun();
  *SavedSFState::ColorSets() = {sets};
  state.SaveLocations();
  std::vector<uint8_t> record = Record();
  // The id is the last four bytes of the 36-byte slot. For slot 14 it starts at 4 + 504 + 32 =
  // 540.
  std::memset(record.data() + 4 + 36 * 14 + 32, 0, 4);  // the name stays
  PutRecord(record);
  NextRun();
  EXPECT_EQ(SavedSFState::ColorSets()->path, "");
}

TEST_F(SavedFolders, AShortRecordGrowsAndKeepsItsReservedBytes) {
  // Slot 24 starts at 4 + 36 * 24 = 868 and needs 36 bytes, so 900 ends just before its dirID.
  std::vector<uint8_t> record(900, 0);
  std::memcpy(record.data(), "MMMM", 4);
  // Each reserved slot gets its own byte, 0xA2, 0xA8 or 0xAD, so a slot that was moved or cleared
  // would show.
  for (int slot : {2, 8, 13}) std::memset(record.data() + 4 + 36 * slot, 0xA0 + slot, 36);
  PutRecord(record);
  SavedSFState& state = NextRun();
  EXPECT_EQ(SavedSFState::Papers()->path, "") << "an empty slot reads as no folder";
  *SavedSFState::KeySets() = {documents_};
  state.SaveLocations();
  const std::vector<uint8_t> saved = Record();
  ASSERT_EQ(saved.size(), 904u);
  for (int slot : {2, 8, 13})
    for (int i = 0; i < 36; ++i) ASSERT_EQ(saved[4 + 36 * slot + i], 0xA0 + slot) << slot << " " << i;
  // The record's last slot, beyond the old 900 bytes, is written whole.
  SavedDirectory last;
  std::memcpy(&last, saved.data() + 4 + 36 * 24, sizeof last);
  EXPECT_EQ(last.dirID, 25);
}

TEST_F(SavedFolders, ARecordWithAnotherMagicIsRemoved) {
  // The size is right, so only the magic can be the reason for the removal.
  std::vector<uint8_t> record(904, 0x11);
  PutRecord(record);
  NextRun();
  EXPECT_TRUE(Record().empty());
  EXPECT_EQ(SavedSFState::Open()->path, documents_) << "the seeded folder stays";
}

TEST_F(SavedFolders, ADamagedPathListLeavesTheMissingPathsEmpty) {
  const std::string first = Folder("first");
  SavedSFState& state = NextRun();
  *SavedSFState::Open() = {first};
  state.SaveLocations();
  platform::ResourceHandle list = store().GetOne(kPaths, 0);
  ASSERT_NE(list, nullptr);
  // SaveAs was seeded with the Documents folder, so its empty path below shows that a path cut off
  // in the list also clears the seed.
  list->data.resize(2 + first.size() + 3);  // slot 0 whole, slot 1 cut short
  store().MarkChanged(list);
  store().Write(list);
  store().Release(list);
  NextRun();
  EXPECT_EQ(SavedSFState::Open()->path, first);
  EXPECT_EQ(SavedSFState::SaveAs()->path, "");
}

TEST_F(SavedFolders, LibraryKindsNameTheirEntries) {
  // The table compares pointers, not paths, because many entries share the Documents path after
  // seeding. The run must start first, so that the pointers belong to the current state. Kinds
  // outside 1 to 10 give null.
  NextRun();
  struct Case {
    short kind;
    SFDirectory* entry;
  } const cases[] = {
      {0, nullptr},
      {1, SavedSFState::Papers()},
      {2, SavedSFState::Friskets()},
      {3, SavedSFState::BrushLooks()},
      {4, SavedSFState::Sessions()},
      {5, SavedSFState::ImagePortfolio()},
      {6, SavedSFState::Gradations()},
      {7, SavedSFState::Weavings()},
      {8, SavedSFState::Lightings()},
      {9, SavedSFState::Patterns()},
      {10, SavedSFState::Nozzles()},
      {11, nullptr},
      {-1, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedSFState::GetDefaultFolder(c.kind), c.entry) << c.kind;
}

}  // namespace
