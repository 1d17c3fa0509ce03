// Making a brush library current: the checks of its folders in both domains (each failure with
// its alert), the remembered category of the last run ('MRUB' 1 of the settings file) and the
// brush drawer's two commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Why a library did not open, with the stop alert each shows and its parameter.
enum class LibraryOpenFailure {
  none,
  no_brushes_folder,     // a domain has no brushes folder: ^1 its default name
  library_missing,       // the library is in neither domain: ^1 the library
  user_folders,          // the user's library or category folders cannot be made
  no_categories,         // no category in either domain
  empty_first_category,  // the category found first holds no variant: ^3 its folder
  dialog_not_made,       // the library dialog cannot be made
  not_enumerated,        // the libraries cannot be listed (memory)
};
struct LibraryOpenAlertRow {
  LibraryOpenFailure failure;
  short alert;
  short parameter;  // which of ^1..^3 carries the text; 0 none
};
inline constexpr LibraryOpenAlertRow kLibraryOpenAlerts[] = {
    {LibraryOpenFailure::no_brushes_folder, 117, 1},    {LibraryOpenFailure::library_missing, 198, 1},
    {LibraryOpenFailure::user_folders, 152, 0},         {LibraryOpenFailure::no_categories, 143, 0},
    {LibraryOpenFailure::empty_first_category, 628, 3}, {LibraryOpenFailure::dialog_not_made, 217, 0},
    {LibraryOpenFailure::not_enumerated, 11, 0},
};
// The row of `failure`; null for none.
LibraryOpenAlertRow const* library_open_alert(LibraryOpenFailure failure);
// Shows the failure's stop alert with `text` as its parameter (through the switch's alert hook).
void show_library_open_alert(LibraryOpenFailure failure, std::string const& text);

// The folder checks of opening `directory` (a library's directory name): the user's library and
// category folders are made where only the application's exist. `text` receives the alert's
// parameter.
LibraryOpenFailure check_library_folders(std::string const& directory, std::string& text);

// Makes `name` (a library file or directory name) the current library; `refresh` rebuilds the
// selectors, `alerts` shows a failure. The previous library stays on failure.
bool open_brush_library(std::string const& name, bool refresh, bool alerts);
// Script playback: the library the preferences name is made current when it is not.
bool assure_tessary6_brush_file();

// The remembered category: its resource bytes (a length byte and the key) and back. A key
// longer than 255 is cut; bytes that are empty or shorter than their length byte give "".
std::vector<std::uint8_t> encode_MRUB(std::string const& key);
std::string decode_MRUB(std::vector<std::uint8_t> const& bytes);
constexpr std::uint32_t kMRUBType = 0x4D525542;  // 'MRUB'
constexpr short kMRUBId = 1;

// The brush drawer: open, and open or closed by turns ("drawer-state").
void CMDOpenBrushDrawer();
void toggle_brush_drawer();
