// Save and Save As of a single document through the save dialog, and the files the system hands
// the program to open.
#pragma once

#include "kvcore/strings/KVStringUTF8.h"

class canvas;
class SaveDlgOptions;

// The save dialog's custom pop-up of JPEG quality.
constexpr int kJpegQualityPopup = 200;
constexpr char const* kSaveImageTitleKey = "SaveOpen Dialog|Save Image Title";

// Runs the save dialog for `options`; true when the user confirmed (the reply then holds the
// chosen name, folder and save type, and a JPEG choice has set the quality).
bool get_save_file(bool, SaveDlgOptions& options);
// Save As: 1 when the document was saved, 0 when the user cancelled.
short save_as(canvas* doc);
// Save: in place when the document has a file and always-ask is off, else Save As; 1 when saved.
short write_file(canvas* doc, bool alwaysAsk, bool saveAlpha, bool nativeOption);
// A file the system asks the program to open: an image file of a type the program reads (a PICT
// picture too) becomes a page of the sketchbook. False for a file that is not there, cannot be
// read or is of no type the program reads: nothing is imported, and the caller says so.
bool auto_open_file(TKVStringUTF8 const& path);

// Reads an image file into a new document for the sketchbook to keep as a page: the file at
// `path`, or with none the one the user picks. Files of other formats than the native one get the
// paper colour of new pictures; layers this program cannot edit are locked. The dialog offers
// "Browse…", the folder's pictures by their previews. None on cancel or
// when the file cannot be read (the reader has said why).
canvas* import_page(TKVStringUTF8 const* path);
constexpr char const* kImportPageTitleKey = "SaveOpen Dialog|Import Page Title";
constexpr char const* kBrowseButtonKey = "SaveOpen Dialog|Browse Button";

// What these commands call of the levels above: the script recorder and the sketchbook.
struct SaveCommandHooks {
  // Records the "save" and "save_as" tokens.
  void (*record_save)() = nullptr;
  void (*record_save_as)(TKVStringUTF8 const& path, short saveType, short flags) = nullptr;
  // Adds the image file as a new page of the open book.
  void (*import_page)(TKVStringUTF8 const& path) = nullptr;
};
SaveCommandHooks& save_command_hooks();
