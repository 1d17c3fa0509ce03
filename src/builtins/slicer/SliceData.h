// One slice of the image slicer's grid (or the master of a group of cells): its number, its group,
// its names and link, and the file type with that type's export options.
#pragma once

#include <cstdint>
#include <string>

namespace ImageSlicer {

// The automatic name and the rollover state suffixes.
constexpr short kSliceNameStrings = 15405;

constexpr int16_t kNoImage = 1, kJpegFile = 2, kGifFile = 3, kTiffFile = 4;

struct JpegOptions {
  float quality = 0.65f;
  float smoothing = 0;
  int32_t progressive = 0;
};
static_assert(sizeof(JpegOptions) == 12);

struct GifOptions {
  int16_t depth_code = 5;
  uint8_t option[4] = {0, 0, 0, 0};
  uint8_t use_global_table = 0;
  uint8_t reserved = 0;
  int32_t value = 0;
};
static_assert(sizeof(GifOptions) == 12);

// The extension of a file type, with its dot.
const char* file_extension(int16_t type);

class SliceData {
 public:
  SliceData() { Initialize(); }
  // A new slice numbered `index` with the source's ALT text, link, type (its options copied),
  // rollovers and master.
  SliceData(SliceData const& source, int16_t index);
  ~SliceData();
  SliceData(SliceData const&) = delete;
  SliceData& operator=(SliceData const&) = delete;

  void Initialize();
  void SetSliceIndex(int16_t n);
  void SetSliceFileType(int16_t type);
  int16_t GetSliceFileType() const { return fileType; }
  bool IsMaster() const { return master == 0 || master == index; }
  void SetMasterDirty() { masterDirty = true; }
  void SetMasterClean() { masterDirty = false; }
  bool IsMasterDirty() const { return masterDirty; }
  std::string GetFileName() const { return name; }
  // With rollovers and JavaScript on, the state's suffix follows the name.
  std::string GetFileNameWithState(int16_t state, bool use_javascript) const;
  std::string GetCompleteFileName(int16_t state, bool use_javascript) const;

  int16_t index = 1;
  int16_t master = 0;
  void* options = nullptr;  // the current type's options record
  int16_t rollovers = 0;
  bool autoName = true;
  std::string name, altText, url;  // at most 255 bytes each
  bool masterDirty = false;
  int16_t fileType = kNoImage;
  JpegOptions* jpegOptions = nullptr;
  GifOptions* gifOptions = nullptr;

 private:
  void FreeOptions();
};

}  // namespace ImageSlicer
