#include "documents/saving/SafeSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/DocumentsHooks.h"
#include "documents/DocumentsState.h"
#include "documents/jpeg/JpegEntry.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/pict/PictFiles.h"
#include "documents/png/PngFiles.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveOptions.h"
#include "documents/saving/StaleTemporaries.h"
#include "documents/files/ShortenFileName.h"
#include "documents/tiff/TiffFiles.h"
#include "base/ParamText.h"
#include "framework/IndexString.h"
#include "picture/model/Canvas.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/TemporaryRasters.h"

namespace {

constexpr int kCursorBusy = 4;

constexpr SafeSaveIO kSystemIO{::rename, ::link, ::unlink};
SafeSaveIO const* g_io = &kSystemIO;

// Temporary names and backups carry three decimal digits.
constexpr int kMostNumbers = 999;
// Longer temporary names are shortened.
constexpr std::size_t kLongestTemporaryName = 100;

bool Exists(std::string const& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string Utf8(TKVStringUTF8 const& s) { return s.ToUTF8(); }

// A name split at its last dot: "Picture" and ".rif"; no dot, no extension.
struct NameParts {
  std::u16string base;
  std::u16string ext;
};
NameParts Split(TKVStringUTF8 const& name) {
  std::u16string const& units = name.GetUTF16();
  std::size_t const dot = units.rfind(u'.');
  if (dot == std::u16string::npos || dot == 0) return {units, {}};
  return {units.substr(0, dot), units.substr(dot)};
}

std::u16string Entry(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kSaveNamesList, index);
  return text.GetUTF16();
}

std::u16string ThreeDigits(int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", n);
  return std::u16string(digits, digits + 3);
}

TKVStringUTF8 Units(std::u16string const& units) {
  TKVStringUTF8 out;
  out.FromUTF16(units);
  return out;
}

// Makes a rename in the folder last across a power cut.
void SyncFolder(std::string const& folder) {
  int const fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The backup's name for `target` ("Picture.rif"): "Picture" + suffix (+ "_001"…) + ".rif". An old
// backup is removed first; one that cannot be removed is passed over for a numbered name.
int ChooseBackup(std::string const& folder, TKVStringUTF8 const& targetName, std::string& backup) {
  NameParts const parts = Split(targetName);
  std::u16string base = parts.base + Entry(kBackupSuffixEntry);
  backup = folder + Utf8(Units(base + parts.ext));
  if (!Exists(backup)) return 0;
  if (g_io->unlink(backup.c_str()) == 0) return 0;
  for (int retry = 1; retry <= kMostNumbers; ++retry) {
    base += u"_" + ThreeDigits(retry);
    backup = folder + Utf8(Units(base + parts.ext));
    if (!Exists(backup) || g_io->unlink(backup.c_str()) == 0) return 0;
  }
  return errno ? errno : EEXIST;
}

// The final steps failed: the new data goes (the old file or its backup is still there), and the
// user learns which file was not saved and why.
void ReportNotSaved(std::string const& temp, TKVStringUTF8 const& name, int error) {
  if (Exists(temp)) g_io->unlink(temp.c_str());
  platform::setParamText(1, name.ToUTF8());
  platform::setParamText(2, std::strerror(error ? error : EIO));
  show_message_box(kNotSavedKey, kMessageInformation);
}

short WriteInFormat(canvas* doc, short saveType, short saveAlpha, bool interactive, bool nativeOption,
                    bool confirm, TKVStringUTF8 const& rememberedName) {
  switch (saveType) {
    case kSaveNative:
      return write_RIFF(nullptr, doc, true, nativeOption, true) ? 1 : 0;
    case kSaveTiff:
      return create_TIFF(doc, saveAlpha != 0, interactive, confirm);
    case kSavePng:
      return create_PNG(doc, interactive);
    case kSaveJpeg:
      return create_JPEG(doc, interactive && confirm, rememberedName);
    case kSavePict:
      return save_PICT(doc, interactive);
    case kSavePhotoshop:
      return create_PhotoShop(doc, saveAlpha, interactive, confirm);
    default:
      return saveType >= -4 && saveType <= -1 ? 1 : kSaveFailed;
  }
}

}  // namespace

void SetSafeSaveIO(SafeSaveIO const* io) { g_io = io ? io : &kSystemIO; }

void apply_jpeg_quality(short value) {
  for (JpegQualityLevel const& level : kJpegQualityLevels)
    if (level.value == value) {
      documents_state.jpeg.quality = level.quality;
      documents_state.jpeg.smoothing = level.smoothing;
    }
}

short set_tmp_filename(canvas* doc) {
  TKVStringUTF8 const prior = doc->getFileName();
  doc->setOriginalFileName(prior);
  NameParts const parts = Split(prior);
  std::u16string const prefix = Entry(kTemporaryPrefixEntry);
  std::string const folder = Utf8(doc->getPathPOSIX());
  for (int n = 1; n <= kMostNumbers; ++n) {
    TKVStringUTF8 candidate = Units(parts.base + prefix + ThreeDigits(n));
    if (candidate.Length() > kLongestTemporaryName)
      shortenFileName(candidate, parts.ext.size() + kLongestTemporaryName + 1);
    if (!Exists(folder + Utf8(candidate))) {
      doc->setFileName(candidate);
      return 0;
    }
  }
  doc->setFileName(prior);
  return kNoTemporaryName;
}

int backup_oldfile_rename_tmpfile(canvas* doc, TKVStringUTF8 const& finalName, bool keepBackup) {
  std::string const folder = Utf8(doc->getPathPOSIX());
  std::string const temp = folder + Utf8(doc->getFileName());
  doc->setFileName(finalName);
  doc->setOriginalFileName(TKVStringUTF8());
  std::string const target = folder + Utf8(finalName);
  // A writer that reported success without leaving its file behind must not cost the old file.
  if (!Exists(temp)) return ENOENT;
  if (keepBackup && Exists(target)) {
    std::string backup;
    if (int const error = ChooseBackup(folder, finalName, backup)) return error;
    // The backup is a second name of the old file, so the target never goes missing; where the
    // file system has no hard links the old file is moved and put back when the new one cannot
    // take its place.
    if (g_io->link(target.c_str(), backup.c_str()) != 0) {
      if (g_io->rename(target.c_str(), backup.c_str()) != 0) return errno;
      if (g_io->rename(temp.c_str(), target.c_str()) != 0) {
        int const error = errno;
        g_io->rename(backup.c_str(), target.c_str());
        return error;
      }
      SyncFolder(folder);
      return 0;
    }
  }
  // One rename replaces the old file: there is no moment without a file of that name.
  if (g_io->rename(temp.c_str(), target.c_str()) != 0) return errno;
  SyncFolder(folder);
  return 0;
}

short write_out_file(canvas* doc, short saveAlpha, bool interactive, bool keepBackup, bool nativeOption,
                     bool confirm) {
  if (!doc) return kSaveFailed;
  short const saveType = document_save_type(doc);
  if (interactive && confirm) {
    if (saveType != kSaveNative && saveType != kSavePhotoshop && !emptyqueue(&doc->members) &&
        show_message_box(kLayersFlattenedKey, kMessageQuestion) != 1)
      return kSaveDeclined;
    if (saveType != kSaveNative && !emptyqueue(&doc->mosaic_tiles) &&
        show_message_box(kMosaicLostKey, kMessageQuestion) != 1)
      return kSaveDeclined;
  }
  host_set_cursor(kCursorBusy);
  TKVStringUTF8 const remembered = doc->getFileName();
  std::string const folder = Utf8(doc->getPathPOSIX());
  std::string const prefix = Utf8(Units(Entry(kTemporaryPrefixEntry)));
  // Saves killed half-way left their temporaries here; this save's own stay safe from others.
  FolderSaveLock const folderLock(folder.empty() ? "." : folder, [&prefix](std::string_view name) {
    return IsSaveTemporaryName(name, prefix);
  });
  if (set_tmp_filename(doc) != 0) return kSaveFailed;
  std::string const temp = folder + Utf8(doc->getFileName());
  // Only the native file keeps shapes as outlines; every other format gets their drawn pixels.
  bool const rasterise = saveType != kSaveNative;
  if (rasterise) rasterize_all_shapes_temporary(doc, false);
  short const result =
      WriteInFormat(doc, saveType, saveAlpha, interactive, nativeOption, confirm, remembered);
  if (rasterise) release_all_shapes_temporary(doc);
  if (result != 0) {
    // The writers remove what they were writing; the old file was never touched.
    doc->setFileName(remembered);
    doc->setOriginalFileName(TKVStringUTF8());
    return result;
  }
  int const error = backup_oldfile_rename_tmpfile(doc, remembered, keepBackup);
  if (error == 0) return 0;
  ReportNotSaved(temp, remembered, error);
  return kSaveFailed;
}
