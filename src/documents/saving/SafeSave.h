// Saving one document in any format without risking its old file: the writer writes under a
// temporary name in the document's folder, and only a complete file then takes the document's
// name, the old file either replaced or kept as a backup. The JPEG quality choice of the save
// dialog lives here too.
#pragma once

#include <cstdint>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// Results of write_out_file besides 0 (saved) and a writer's own failure code.
constexpr short kSaveFailed = -1;    // no document, no temporary name, or the final steps failed
constexpr short kSaveDeclined = -2;  // the user declined a warning
// set_tmp_filename when every temporary name is taken.
constexpr short kNoTemporaryName = -36;

// String-table entries (list 4000): the temporary-name prefix and the backup suffix.
constexpr short kSaveNamesList = 4000;
constexpr short kTemporaryPrefixEntry = 1;
constexpr short kBackupSuffixEntry = 2;
// The warnings before a save loses layers or mosaic tiles.
constexpr char const* kLayersFlattenedKey = "Str#|1_336";
constexpr char const* kMosaicLostKey = "Str#|1_542";
// A save whose final steps failed: the file's name (^1) and why (^2).
constexpr char const* kNotSavedKey = "Error Messages|Document not saved";

// Writes the document in its save type (its folder, its file name) through a temporary file;
// 0 saved, kSaveFailed, kSaveDeclined, or the writer's failure code (the old file untouched).
// Final steps that fail are said (kNotSavedKey) and leave no temporary; stale temporaries of
// killed saves in the folder are removed first.
short write_out_file(canvas* doc, short saveAlpha, bool interactive, bool keepBackup, bool nativeOption,
                     bool confirm);
// Gives the document a free temporary name (its name remembered as the original); 0, or
// kNoTemporaryName with the name unchanged.
short set_tmp_filename(canvas* doc);
// After a complete write under the temporary name: the document takes `finalName`, the old file
// of that name is replaced (kept as a backup with `keepBackup`) and the new file takes its name.
// 0, or the error number of the step that failed. A failed step never costs the old file: when
// the backup cannot be made the target is left as it was and the new data stays under the
// temporary name.
int backup_oldfile_rename_tmpfile(canvas* doc, TKVStringUTF8 const& finalName, bool keepBackup);

// The file system calls of the final steps, replaceable by tests (none: the system's).
struct SafeSaveIO {
  int (*rename)(char const* from, char const* to);
  int (*link)(char const* from, char const* to);
  int (*unlink)(char const* path);
};
void SetSafeSaveIO(SafeSaveIO const* io);

// The quality levels of the JPEG pop-up of the save dialog.
struct JpegQualityLevel {
  short value;
  char const* labelKey;
  float quality;
  float smoothing;
};
inline constexpr JpegQualityLevel kJpegQualityLevels[] = {
    {0, "SaveOpen Dialog|JPEG Best Quality", 1.0f, 1.0f},
    {1, "SaveOpen Dialog|JPEG Better Quality", 0.8f, 0.8f},
    {2, "SaveOpen Dialog|JPEG Good Quality", 0.65f, 0.65f},
    {3, "SaveOpen Dialog|JPEG Average Quality", 0.5f, 0.5f},
    {4, "SaveOpen Dialog|JPEG Low Quality", 0.3f, 0.3f},
};
constexpr char const* kJpegQualitySourceName = "Datasources/Export Page/JPEG Quality";
// The check boxes shown with JPEG in the save dialog: which image maps are written beside it.
struct ImageMapChoice {
  int id;
  char const* dataSource;
  char const* labelKey;
};
inline constexpr ImageMapChoice kImageMapChoices[] = {
    {201, "Datasources/Export Page/NCSA Map", "SaveOpen Dialog|NCSA Image Map"},
    {202, "Datasources/Export Page/CERN Map", "SaveOpen Dialog|CERN Image Map"},
    {203, "Datasources/Export Page/Client Side Map", "SaveOpen Dialog|Client Side Image Map"},
};
// The check box shown with TIFF in the save dialog: the save-alpha setting.
struct SaveAlphaChoice {
  int id;
  char const* dataSource;
  char const* labelKey;
};
inline constexpr SaveAlphaChoice kSaveAlphaChoice{204, "Datasources/Export Page/Save Alpha",
                                                  "SaveOpen Dialog|Save Mask As Alpha"};
// Sets the JPEG writer's quality and smoothing from a level; any other value changes nothing.
void apply_jpeg_quality(short value);
