// What the save commands carry between a document and the save dialog: the save types the dialog
// offers (`TypeList`), the options a save starts from and the answer it gets (`SaveDlgOptions`),
// and the file-save settings kept in the settings file ('QZVE').
#pragma once

#include <cstdint>
#include <span>

#include "base/BigEndian.h"
#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// A document's save type: 1 native, 2 TIFF, 3 PNG, 4 Photoshop, 5 JPEG; -7 a picture file.
constexpr short kSaveNative = 1;
constexpr short kSaveTiff = 2;
constexpr short kSavePng = 3;
constexpr short kSavePhotoshop = 4;
constexpr short kSaveJpeg = 5;
constexpr short kSavePict = -7;

struct TypeListEntry {
  std::uint32_t fileType;
  short saveType;
};

// Every save type with its file type, in the order the save dialog lists them.
inline constexpr TypeListEntry kTypeList[] = {
    {platform::fourCharCode("RIFF"), kSaveNative}, {platform::fourCharCode("TIFF"), kSaveTiff},
    {platform::fourCharCode("PNGf"), kSavePng},    {platform::fourCharCode("8BPS"), kSavePhotoshop},
    {platform::fourCharCode("JPEG"), kSaveJpeg},
};

// Whether this program can write files of the save type.
bool has_save_writer(short saveType);

// The entries of kTypeList the save and import dialogs offer: those with a writer.
class TypeList {
 public:
  static TypeList const& instance();
  std::span<TypeListEntry const> entries() const { return {entries_, std::size_t(count_)}; }
  short count() const { return count_; }
  // The first entry of the file type, or of the save type; none when not offered.
  TypeListEntry const* byFileType(std::uint32_t fileType) const;
  TypeListEntry const* bySaveType(short saveType) const;

 private:
  TypeList();
  TypeListEntry entries_[20]{};
  short count_ = 0;
};

// The save type of a document (1 when it has no type record) and setting it.
short document_save_type(canvas const* doc);
void set_document_save_type(canvas* doc, short saveType);

class SaveDlgOptions {
 public:
  struct DlgData {
    short saveType = kSaveNative;
    short saveUncompressed = 0;
    TKVStringUTF8 fileName;
    TKVStringUTF8 folder;  // POSIX, ending in "/"
  };

  // Both records from the document; the title is the interface string of `titleKey`.
  SaveDlgOptions(canvas* doc, char const* titleKey);

  void apply(canvas* doc, DlgData const& data) const;
  // The initial record, and the document's changed state as it was (a cancelled or failed save).
  void applyInitial(canvas* doc) const;
  void applyReply(canvas* doc) const { apply(doc, reply); }
  void setFileName(TKVStringUTF8 const& name) { reply.fileName = name; }

  TKVStringUTF8 title;
  std::uint8_t flags = 0;
  bool changedAtStart = false;
  DlgData initial;
  DlgData reply;
};

// The file-save settings; the sixth value switches the backup of the old file on a save.
struct file_save_settings {
  short values[6] = {3, 1, 3, 3, 0, 1};
  short keepBackup() const { return values[5]; }
};
constexpr std::uint32_t kFileSaveSettingsType = platform::fourCharCode("QZVE");

// Fills `settings` from the first 'QZVE' of the settings file, or with the defaults when there is
// none (or it is too short); nothing for none. The file holds the first four values big-endian and
// the last two in the writing machine's order; the settings file's byte-order rule for 'QZVE'
// turns the first four into this machine's order as the resource is read.
void read_filesave_settings(file_save_settings* settings);
// The same from the resource's data in this machine's order (too short: the defaults).
file_save_settings filesave_settings_from(std::span<std::uint8_t const> bytes);
