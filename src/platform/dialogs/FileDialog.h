// The program's file dialog: a folder's listing filtered by the caller (folders always, files the
// caller accepts, names starting with a dot never), a name field when saving. On a screen with
// someone at it the dialog runs as a modal window; where dialogs are answered automatically
// (tests, unattended runs) the dialog script answers with a path (a bare name is one in the folder
// shown): the typed text of item 1 and a hit of item 1 (Open / Save) or 2 (Cancel); no answer
// cancels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "base/Geometry.h"

namespace platform {

// The template ids the dialog recorder files them under.
inline constexpr std::int16_t kOpenFileDialogId = -6000;
inline constexpr std::int16_t kSaveFileDialogId = -6001;
inline constexpr int kFileDialogChoose = 1;
inline constexpr int kFileDialogCancel = 2;
inline constexpr int kFileDialogPath = 1;  // the edit item that holds the path (or name) typed
// Entries of the listing are recorded as static texts from this item number on ("name/" folders).
inline constexpr int kFileDialogFirstEntry = 10;
// An open dialog's extra button (recorded as a static text with its caption); a scripted hit of it
// runs its action, whose own dialogs take the next scripted answers.
inline constexpr int kFileDialogExtra = 3;
// A save dialog's format pop-up and the controls of its custom area below the listing (from
// kFileDialogFirstControl on, in order), recorded as the record's controls; a script chooses in
// them with DialogAnswer::choose (the format pop-up's value is its entry from 1).
inline constexpr int kFileDialogFormat = 4;
inline constexpr int kFileDialogFirstControl = 5;
// The custom area's width, as wide as the listing.
inline constexpr int kFileDialogCustomWidth = 428;
// An open dialog's buttons of its own (recorded as controls with their captions, from this item
// on); a scripted hit of one presses it.
inline constexpr int kFileDialogFirstButton = 20;

// A control of the custom area: a pop-up (its value the item shown, from 1) or a check box (0 or
// 1). An inactive one is greyed and keeps its value. Placed in the area's own coordinates.
struct FileDialogControl {
  bool popup = true;
  std::string title;               // a check box's title
  std::vector<std::string> items;  // a pop-up's items
  int value = 1;
  bool active = true;
  int left = 0, top = 0, width = 150, height = 20;
};

// A button of an open dialog's custom area; pressing it ends the dialog as Cancel would.
struct FileDialogButton {
  std::string caption;
  bool enabled = true;
};

struct FileDialogEntry {
  std::string name;
  bool folder = false;
  bool operator==(const FileDialogEntry&) const = default;
};

// Whether an item (full path) is listed; folders are asked too.
using FileDialogFilter = std::function<bool(const std::string& path, bool folder)>;

// What the dialog shows of `folder`: its folders and the files `show` accepts (every file without
// a filter), never a name starting with '.'; folders first, each group by name.
std::vector<FileDialogEntry> FileDialogListing(const std::string& folder, const FileDialogFilter& show);

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string folder;    // where it opens; empty: the user's home folder
  std::string saveName;  // the name field's first text
  FileDialogFilter show;
  // How the name field shows a name typed (a save name too long is shortened); none: as typed.
  std::function<std::string(const std::string&)> editName;
  // An open dialog may give several files; answered by a script, one path a line.
  bool multiple = false;
  // An open dialog's extra button (a caption, none when empty): pressed, its action gets the
  // folder shown and answers a file to choose, or nothing to stay in the dialog.
  std::string extraButton;
  std::function<std::string(const std::string& folder)> extraAction;
  // A save dialog's format pop-up (none when empty) and the entry shown first (from 0).
  std::vector<std::string> formats;
  int format = 0;
  // The window the dialog belongs to (screen coordinates): it stands centred over it, as a
  // sheet would; empty: centred on the screen.
  Rect over{};
  // Another format chosen: the name field's new text made from its present one; it may also
  // change which custom controls are active.
  std::function<std::string(int format, const std::string& name, std::vector<FileDialogControl>& controls)>
      formatChosen;
  // The custom area below the listing and its width (0: as wide as its controls need).
  std::vector<FileDialogControl> controls;
  int customWidth = 0;
  // On Save, before the dialog returns: the format and the controls as the user left them.
  std::function<void(int format, const std::vector<FileDialogControl>& controls)> accepted;
  // An open dialog's own buttons below the listing; the one pressed (from 0) is told before the
  // dialog ends without a file.
  std::vector<FileDialogButton> buttons;
  std::function<void(int button)> buttonPressed;
  // A preview pane of `previewWidth` beside the listing, drawn for the file selected (an empty
  // path when none is); `cr` is clipped to the pane.
  std::function<void(cairo_t* cr, const Rect& pane, const std::string& path)> preview;
  int previewWidth = 0;
};

// The folder a dialog with none given starts in: $HOME, else "/".
std::string FileDialogHomeFolder();

// Whether a path may be the dialog's answer: when saving, a plain name in a folder that exists;
// when opening, a file that exists, is not hidden and that the request's filter shows.
bool FileDialogAccepts(const FileDialogRequest& request, const std::string& path);

// The chosen file's path, or empty after Cancel. An open answer that names no listed file (gone,
// a folder, hidden or filtered out) is refused like Cancel.
std::string RunFileDialog(const FileDialogRequest& request);
// The chosen files in the order given (one unless the request allows several), or none after
// Cancel; when any of them names no listed file the whole answer is refused like Cancel.
std::vector<std::string> RunFileDialogSelection(const FileDialogRequest& request);

}  // namespace platform
