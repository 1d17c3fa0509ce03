// The folder each kind of file was last opened from or saved to, one for every file dialog of the
// legacy core. The run starts them at the user's Documents folder, the workspace's settings file
// keeps them between runs, and quitting writes them back.
//
// The settings keep a fixed 904-byte record 'SVSF' 0: the magic 'MMMM' and 25 slots of 36 bytes
// (a counted name and a directory id). A slot in use holds the name "/:" and its slot number + 1
// as directory id; its folder's path is entry (slot) of 'SVSP' 0, "Saved SF Paths": 25 paths,
// each a 16-bit length (most significant byte first) and that many UTF-8 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A remembered folder: its path ending in "/", empty for none.
struct SFDirectory {
  std::string path;
};

// One slot of the persisted record.
struct SavedDirectory {
  unsigned char name[32] = {};  // counted; 0 length for no folder
  int32_t dirID = 0;
};
static_assert(sizeof(SavedDirectory) == 36);

constexpr int kSavedSlotCount = 25;
constexpr std::size_t kSavedSFRecordSize = 4 + 36 * kSavedSlotCount;  // 904
using SavedPaths = std::array<std::string, kSavedSlotCount>;

// The folder of a slot, made current again: 0, or -120 with `out` empty when the folder is gone.
// An empty slot gives an empty folder and 0.
short get_saved_directory(SFDirectory* out, const SavedDirectory* saved, const SavedPaths& paths);
// A folder into slot `slot`: a folder that is empty or gone becomes 36 zero bytes.
void put_saved_directory(const SFDirectory* in, SavedDirectory* saved, short slot, SavedPaths& paths);

class SavedSFState {
 public:
  static constexpr int kEntryCount = 23;

  static SavedSFState& GetInstance();
  static void finalize();

  // Every entry but the colour sets' becomes the Documents folder; 0.
  short Initialize();
  // From the record of the current resource file; a record with another magic is removed.
  void ReadLocations();
  // Into the record of the current resource file, made or resized when needed.
  void SaveLocations();

  static SFDirectory* Tessary() { return At(0); }
  static SFDirectory* Open() { return At(1); }
  static SFDirectory* SaveAs() { return At(2); }
  static SFDirectory* Movies() { return At(3); }
  static SFDirectory* ImageHose() { return At(4); }
  static SFDirectory* Libraries() { return At(5); }
  static SFDirectory* Friskets() { return At(6); }
  static SFDirectory* Sessions() { return At(7); }
  static SFDirectory* Weavings() { return At(8); }
  static SFDirectory* Gradations() { return At(9); }
  static SFDirectory* Lightings() { return At(10); }
  static SFDirectory* ColorSets() { return At(11); }
  static SFDirectory* BrushLibrary() { return At(12); }
  static SFDirectory* ColorMixerColors() { return At(13); }
  static SFDirectory* ColorMixerPad() { return At(14); }
  static SFDirectory* CustomPalettes() { return At(15); }
  static SFDirectory* BrushLooks() { return At(16); }
  static SFDirectory* Nozzles() { return At(17); }
  static SFDirectory* ImagePortfolio() { return At(18); }
  static SFDirectory* Papers() { return At(19); }
  static SFDirectory* Patterns() { return At(20); }
  static SFDirectory* KeySets() { return At(21); }
  static SFDirectory* WorkspaceArchives() { return At(22); }

  // The entry of a library kind (1 papers ... 10 nozzles); null for any other number.
  static SFDirectory* GetDefaultFolder(short kind);
  // The user's Documents folder as a path ending in "/"; 0, or non-zero with `path` unchanged.
  static int GetDocumentFolderLocation(std::string& path);

  virtual ~SavedSFState() = default;

 private:
  static SFDirectory* At(int index) { return &GetInstance().entries_[std::size_t(index)]; }
  std::array<SFDirectory, kEntryCount> entries_{};
};
