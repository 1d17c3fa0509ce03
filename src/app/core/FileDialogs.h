// Opening and saving through the program's file dialog: the open dialog lists the files whose
// type (from the extension) is asked for, the save dialog shortens a name that is too long, and
// both remember the folder of the file chosen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/FileDialog.h"

#include "documents/files/SavedSFState.h"

// The longest save name the dialog keeps.
inline constexpr std::size_t kSaveNameLimit = 31;

// A save name cut to the limit: characters just before the extension go when the last dot stands
// at position 18 or later and the excess does not reach past it; otherwise the end goes.
std::string ShortenSaveName(const std::string& name, std::size_t limit = kSaveNameLimit);

// Whether the open dialog lists an item: folders yes, hidden names no, every file without a type
// list, else a file whose type (known by its extension) is in the list.
bool POpenNavFileFilter(const std::string& path, bool folder, int type_count, const std::uint32_t* types);

// Whether a library dialog lists an item: folders yes, hidden names no, a file whose type is one
// of `types`, else one whose name ends in either extension of one of them (any case).
bool LibraryFileFilter(const std::string& path, bool folder, int type_count, const std::uint32_t* types);

// What an open dialog may show besides its listing: buttons of its own (the one pressed, from 0,
// is told and the dialog ends without a file), a preview pane of the file selected, and the
// library filter in place of the type filter.
struct OpenDialogExtras {
  std::vector<platform::FileDialogButton> buttons;
  std::function<void(int button)> buttonPressed;
  std::function<void(cairo_t* cr, const platform::Rect& pane, const std::string& path)> preview;
  int previewWidth = 0;
  bool libraryFilter = false;
};

// True when a file was chosen: its path in `result`, its type in `type_out` (0 when its extension
// is not known) and its folder in `folder`. Cancelled: false, nothing changed.
bool POpenFileDialog(std::string* result, std::uint32_t& type_out, const std::string& title, int type_count,
                     const std::uint32_t* types, SFDirectory* folder,
                     const OpenDialogExtras* extras = nullptr);
// True when a place was chosen: the path in `result`, its folder in `folder`.
bool PSaveFileDialog(std::string* result, const std::string& title, const std::string& default_name,
                     std::uint32_t file_type, SFDirectory* folder);
