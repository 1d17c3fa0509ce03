/*
 * Holds a slice's settings and derives its file names from them. SetSliceFileType keeps the
 * options record in step with the type, and the slice owns that record. SetSliceIndex ties an
 * automatic name to the number, and the file name functions add the rollover suffix and the
 * extension to it.
 */
#include "builtins/slicer/SliceData.h"

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"

namespace ImageSlicer {

namespace {

std::string NameString(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kSliceNameStrings, index);
  return text.ToUTF8();
}

}  // namespace

const char* file_extension(int16_t type) {
  switch (type) {
    case kJpegFile:
      return ".jpg";
    case kGifFile:
      return ".gif";
    case kTiffFile:
      return ".tif";
    default:
      return ".err";
  }
}

void SliceData::Initialize() {
  name.clear();
  altText.clear();
  url.clear();
  FreeOptions();
  // Cleared first because SetSliceFileType returns at once for an unchanged type, which would
  // leave a GIF slice without options.
  fileType = kNoImage;
  SetSliceFileType(kGifFile);
  master = 0;
  rollovers = 0;
  autoName = true;
  masterDirty = false;
  SetSliceIndex(1);
}

// The name is not copied but made anew for `n`. Options are copied by value into the record
// SetSliceFileType has just created, so the slices never share one.
SliceData::SliceData(SliceData const& source, int16_t n) {
  Initialize();
  SetSliceIndex(n);
  altText = source.altText;
  url = source.url;
  SetSliceFileType(source.fileType);
  if (fileType == kJpegFile && source.jpegOptions) *jpegOptions = *source.jpegOptions;
  if (fileType == kGifFile && source.gifOptions) *gifOptions = *source.gifOptions;
  rollovers = source.rollovers;
  master = source.master;
}

SliceData::~SliceData() { FreeOptions(); }

void SliceData::FreeOptions() {
  delete jpegOptions;
  delete gifOptions;
  jpegOptions = nullptr;
  gifOptions = nullptr;
  // Only an alias of one of the two records, so it is cleared and not deleted.
  options = nullptr;
}

void SliceData::SetSliceIndex(int16_t n) {
  if (autoName) name = NameString(1) + std::to_string(n);
  index = n;
}

// A change of type discards the old options and starts from defaults; TIFF and no image leave
// `options` null.
void SliceData::SetSliceFileType(int16_t type) {
  if (type == fileType) return;
  if (fileType == kJpegFile || fileType == kGifFile) FreeOptions();
  fileType = type;
  if (type == kJpegFile) {
    jpegOptions = new JpegOptions{};
    options = jpegOptions;
  } else if (type == kGifFile) {
    gifOptions = new GifOptions{};
    options = gifOptions;
  }
}

std::string SliceData::GetFileNameWithState(int16_t state, bool use_javascript) const {
  std::string out = name;
  // States 0, 1, 2 and 3 use strings 3, 5, 7 and 9.
  if (rollovers > 0 && use_javascript && state >= 0 && state <= 3) out += NameString(short(3 + 2 * state));
  return out;
}

std::string SliceData::GetCompleteFileName(int16_t state, bool use_javascript) const {
  return GetFileNameWithState(state, use_javascript) + file_extension(fileType);
}

}  // namespace ImageSlicer
