// Turning a file on disk into an open document: the one reader behind File > Open of a picture,
// Revert, Open Recent, Clone with Option and the "open" script lines. It asks with the open
// dialog when it is given no file, brings forward a document that is already open, reads the
// file by its type and finishes the new (or reverted) document; open_file adds the window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// What read_file gives in choose-only mode once a file was chosen (the file itself is not read).
inline canvas* const kFileChosenOnly = reinterpret_cast<canvas*>(std::intptr_t(-1));

// The open dialog's type lists: pictures, and image hoses (native files only).
inline constexpr std::uint32_t kOpenPictureTypes[] = {0x52494646, 0x54494646, 0x38425053, 0x4A504547,
                                                      0x504E4766};  // RIFF TIFF 8BPS JPEG PNGf
inline constexpr std::uint32_t kOpenImageHoseTypes[] = {0x52494646};
inline constexpr std::size_t kMostOpenTypes = 15;
inline constexpr std::uint32_t kAnyListedType = 0x2A2A2A2A;  // '****'
// The prompt of the open dialog when the caller gives none.
inline constexpr short kOpenPromptList = 1;
inline constexpr short kOpenPromptEntry = 8;

// The open dialog's type list: at most 15 types, and none added once frozen.
class GetFilePrivateData {
 public:
  // False when the list is frozen or full.
  bool AddType(std::uint32_t type);
  void Freeze() { frozen_ = true; }
  std::span<std::uint32_t const> types() const { return {types_.data(), types_.size()}; }

 private:
  std::vector<std::uint32_t> types_;
  bool frozen_ = false;
};

// Whether the open dialog lists an item: folders yes, hidden names never; a file when the type its
// first bytes show is in `types` (or `filter_type` is that type or '****' with it listed), else
// when the type its name's extension gives passes the same test.
bool NavFileFilter(std::string const& path, bool folder, std::span<std::uint32_t const> types,
                   std::uint32_t filter_type);

// The folder the file dialogs start in when nothing else is remembered (a path ending in "/").
void set_stdfile_location(std::string const& folder);
std::string get_stdfile_location();

// Disposes of a half-opened document and drops the entry being opened from the recent list.
void clean_up(canvas* doc);

// Reads a document. `file`: the file to read (a full path), or null or empty for the open dialog;
// in choose-only mode the chosen path is written back into it (and its leaf into `name`) and the
// result is kFileChosenOnly. Revert re-reads the current document in place; image_hose opens from
// the image hoses' folder and lists native files only. Returns the document, or null when nothing
// was opened (cancelled, unreadable, or already open: that window comes forward).
canvas* read_file(TKVStringUTF8* file, bool revert, bool image_hose, bool choose_only, bool ask_convert,
                  bool reuse_answer, bool strip_top_byte, bool show_errors, bool add_to_recent,
                  TKVStringUTF8* name, TKVStringUTF8 const* prompt);

// read_file for a new document, then its window; true when a document was opened.
bool open_file(TKVStringUTF8* file, bool reuse_answer, bool show_errors, bool add_to_recent,
               TKVStringUTF8* name);
// The same from a path; an empty path shows the open dialog.
bool open_file(TKVStringUTF8 const& path, bool reuse_answer, bool show_errors, bool add_to_recent);

// What opening reaches of the levels above: the document windows and the recent-documents list.
struct OpenFileHooks {
  // The documents that have an edit window.
  std::vector<canvas*> (*documents_with_windows)() = nullptr;
  // Makes a document with a window the active one (its window in front).
  void (*make_active)(canvas* doc) = nullptr;
  // Opens the edit window of a new document; false when it could not (it is then disposed of).
  bool (*make_edit_window)(canvas* doc) = nullptr;
  // A new document has its window, its mask list and its layer controls: the menus follow.
  void (*document_opened)(canvas* doc, bool has_selection) = nullptr;
  // The current document was read again, its mask list and layer controls reset: the window's
  // title, the picture on screen and the menus follow.
  void (*document_reverted)(canvas* doc) = nullptr;
  // The recent-documents list: a file read (not moved up when listed), the entry being opened
  // dropped after a failure.
  void (*add_to_recent)(TKVStringUTF8 const& path, TKVStringUTF8 const& title) = nullptr;
  void (*remove_current_from_recent)() = nullptr;
};
OpenFileHooks& open_file_hooks();
