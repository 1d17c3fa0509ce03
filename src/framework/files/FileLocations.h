// Where each kind of file dialog last pointed, kept across runs in the preferences file: opening
// and saving documents, opening and saving sketchbooks, each under its own key, each starting at
// the user's Documents folder.
#pragma once

#include <string>

#include "kvcore/strings/KVStringUTF8.h"

namespace Vonti::Tessary::Framework {

class IFileDialogLocations {
 public:
  virtual ~IFileDialogLocations() = default;
  // The remembered folder (ending in "/"), or the Documents folder while none is remembered.
  virtual std::wstring get() = 0;
  virtual void set(const std::wstring& path) = 0;
};

// Keeps its folder as a persistent wide-string value under `key`; holds nothing in memory.
class FileDialogLocation_DefaultsToDocumentFolder : public IFileDialogLocations {
 public:
  explicit FileDialogLocation_DefaultsToDocumentFolder(TKVStringUTF8 preferenceKey)
      : key(std::move(preferenceKey)) {}
  std::wstring get() override;
  void set(const std::wstring& path) override;

 private:
  TKVStringUTF8 key;
};

class FileLocationMgr {
 public:
  // Each the one location of its kind, made on first use.
  static IFileDialogLocations* FileOpen();
  static IFileDialogLocations* FileSaveAs();
  static IFileDialogLocations* SketchbookOpen();
  static IFileDialogLocations* SketchbookSaveAs();

  // The same four by number, and their folders as UTF-8 paths ending in "/".
  enum Location { kFileOpen, kFileSaveAs, kSketchbookOpen, kSketchbookSaveAs, kLocationCount };
  static IFileDialogLocations* of(Location where);
  static std::string get(Location where);
  // Remembers a folder (one without a trailing "/" gets it); an empty one is not remembered.
  static void remember(Location where, std::string const& folder);

  // The user's Documents folder as the program found it (ending in "/"); empty until it is set,
  // while the locations fall back on the home folder.
  static void setDefaultFolder(std::string const& folder);
  static std::string defaultFolder();
  // Forgets the four remembered folders and the default.
  static void reset();
};

}  // namespace Vonti::Tessary::Framework
