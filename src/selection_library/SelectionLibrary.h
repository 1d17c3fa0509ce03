// The selection library: a resource file in which every stored selection is a 'QZKT' item (a
// packed path block, or in older files a bare list of 16.16 points) with a 30 x 30 'QZPI' preview
// of the same id and name. The current library is the contents manager's selections file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Bounds.h"
#include "base/ResourceMap.h"

class canvas;

constexpr platform::ResType kStoredSelectionType = platform::ResType(0x515A4B54);   // 'QZKT'
constexpr platform::ResType kSelectionPreviewType = platform::ResType(0x515A5049);  // 'QZPI'
constexpr platform::ResType kSelectionFileType = platform::ResType(0x515A5046);     // 'QZPF'
constexpr int kSelectionPreviewSize = 30;
// Names typed in the name dialog are shorter than this.
constexpr int kSelectionNameLimit = 32;
// Items that script playback adds take ids from here on.
constexpr std::int16_t kFirstPlayedSelectionId = 1024;
// The string-substitution list of the stored selections' older names.
constexpr short kLegacySelectionList = 17600;
// Undo text of placing a stored selection.
constexpr short kPlaceSelectionUndoText = 233;

constexpr short kAlertSelectionNoMemory = 11;
constexpr short kAlertSelectionExists = 25;
constexpr short kAlertSelectionLibraryNotOpened = 119;
constexpr short kAlertSelectionNameTooLong = 335;
constexpr short kAlertSelectionLibraryMissing = 120;

// Where the current library lives and which item is current.
struct SelectionLibraryState {
  std::string frisket_file_name;  // the file's name
  std::string folder;             // its folder
  std::int16_t cur_path_res = 0;
  std::string cur_path_name;
};
SelectionLibraryState& selection_library();

std::int16_t GetFrisketRsrcid();  // -1 when no library is open
std::string GetFrisketFileName();
std::string GetFrisketFileFolder();

// Opens `path` read-write, else read-only, as the current library (the previous one is closed)
// and repairs its previews. Without a current library a file that cannot be opened shows stop
// alert 119; with one it stays current silently. False when nothing was opened.
bool open_frisket_file(const std::string& path);
// Brings the current library's previews up to date: a missing one is made, one whose name differs
// from its item's is made again, one without an item is removed.
void friskets_to_fspi_this();
// The preview of an item of the current resource file: the item's interior black on white fitted
// into the square, replacing any preview of that name. An older bare point list has a white one.
void make_a_fspi(std::int16_t id, const std::string& name, const std::vector<std::uint8_t>& item);
// The preview picture as it is stored: its bounds, then 30 rows of 30 pixels.
std::vector<std::uint8_t> selection_preview_bytes(const std::vector<std::uint8_t>& item);

// Makes the item with this id current; nothing when the library has none.
void set_path(std::int16_t id);
// The names of the current library's items, in file order.
std::vector<std::string> stored_selection_names();
// The id of the named item of the current library; -1 when it has none.
std::int16_t stored_selection_id(const std::string& name);
// The named item's data; empty when the library has none.
std::vector<std::uint8_t> read_stored_selection(const std::string& name);

// The bounds (16.16) of the paths of item `id`; false for a missing item or one with no points.
bool stored_selection_bounds(std::int16_t id, Bounds* out);

// Places item `id` into `doc`, moved by `position` (16.16 x, y), in place of its selection, as one
// undo step. An older item becomes one path from its points; one of fewer than 8 bytes places
// nothing. False when nothing was placed.
bool install_frisket(canvas* doc, const std::int32_t position[2], std::int16_t id);

// Stores the selected paths of `doc` under `name` in the current library, in place of an item of
// that name (caution alert 25 asks first when `confirm`; Cancel stores nothing). False when
// nothing was stored.
bool store_selection(canvas* doc, const std::string& name, bool confirm);
// The name the dialog proposes: the first selected top-level path with a name, else string 6 of
// list 1. `from_path` says which.
std::string proposed_selection_name(canvas* doc, bool* from_path);
// Stores the selected paths under a name the user gives in dialog 24; a path that proposed the
// name takes the one given.
bool save_frisket(canvas* doc);

// Makes sure library `library` (common form) in `folder` holds item `name`: found (under a legacy
// name's key too, `name` then replaced by the key) gives true; with `check_only` a missing item
// or library gives false; otherwise the item is added from `data` with an id of 1024 or more, a
// missing library made first when the user agrees. Names that are no plain file names are refused.
bool assure_frisket(bool check_only, const std::string& library, const std::string& folder, std::string& name,
                    const std::vector<std::uint8_t>& data);
// An older item name of list 17600 becomes its substitution key.
bool is_legacy_frisket(std::string& name);
void Mac2Common_frisket_library(std::string& name);
void Common2Mac_frisket_library(std::string& name);
