// The file dialog as a modal window on the screen: the folder's listing, a button to the enclosing
// folder, a name field, and Open (or Save) and Cancel. A click on a file puts its name in the
// field; a double click opens a folder or chooses a file; Return chooses what the field names.
#pragma once

#include <string>

#include "base/Geometry.h"
#include "platform/dialogs/FileDialog.h"

namespace platform {

class DialogHost;

// Item numbers of the window.
inline constexpr int kLiveFileChoose = 1;
inline constexpr int kLiveFileCancel = 2;
inline constexpr int kLiveFileFolder = 3;  // the folder shown, as text
inline constexpr int kLiveFileUp = 4;
inline constexpr int kLiveFileList = 5;
inline constexpr int kLiveFileName = 7;
inline constexpr int kLiveFileExtra = 8;  // the request's extra button, when it has one
// A save dialog's format pop-up and its label, and the custom controls from
// kLiveFileFirstControl on, in the request's order.
inline constexpr int kLiveFileFormat = 9;
inline constexpr int kLiveFileFormatLabel = 10;
inline constexpr int kLiveFileFirstControl = 11;
// An open dialog's own buttons from here on, then its preview pane (a user item).
inline constexpr int kLiveFileFirstButton = 9;

// Where the window's content starts: centred across the screen, a third of the way down (a window
// widened by a preview pane stands half the pane's width further left).
Point LiveFileDialogOrigin(int screenWidth, int screenHeight);
// Over a window (not empty): centred across it, 24 points below its top, kept on the screen.
Point LiveFileDialogOrigin(const Rect& over, int height, int screenWidth, int screenHeight);
// The window's content height for a request: taller by the format row and the custom area.
int LiveFileDialogHeight(const FileDialogRequest& request);

// The chosen path, or empty after Cancel.
std::string RunLiveFileDialog(DialogHost& host, const FileDialogRequest& request);

}  // namespace platform
