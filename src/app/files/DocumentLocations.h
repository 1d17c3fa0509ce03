// Where a document lives on disk, as paths: its file, its folder, and the file a save would
// write (which need not exist yet); setting its folder; deleting its file. Results are 0 or the
// classic file-system codes of EzFiles.h; a null document or result gives -50.
#pragma once

#include <string>

struct canvas;

inline constexpr short kLocationBadParam = -50;
inline constexpr short kLocationNoFolder = -120;

// The document's full path when the file is there; -43 when it is not.
short getCanvasFSRef(const canvas* doc, std::string* path);
// The full path, whether or not the file is there (at most 5000 bytes, else -37).
short getCanvasFSSpecUsingPath(const canvas* doc, std::string* path);
// The document's folder when it is a folder; -120 when it is not.
short getCanvasParentFSRef(const canvas* doc, std::string* folder);
// The file a save would write: the folder (which must be there, else -120) and the document's
// name. -43 when no file is there yet (a document never saved); the path is still given.
short getCanvasFSSpec(const canvas* doc, std::string* path);
// Makes `folder` (which must be a folder, else -120) the document's folder.
short setCanvasParentFromFSSpec(canvas* doc, const std::string& folder);
// Deletes the document's file and writes its folder to the disk; -43 when there is no file.
short delete_canvas_file(canvas& doc);
