// A frame stack written out as numbered files: one document file per frame, the last run of
// digits in the file name counted up from frame to frame without ever widening it.
#pragma once

class canvas;

// A name whose number cannot count every frame of the stack.
inline constexpr short kAlertNumberedNameTooShort = 261;
// String 165 of list 1: the progress title while the frames are written.
inline constexpr char const* kSavingNumberedFilesKey = "Str#|1_165";
inline constexpr char const* kSaveNumberedTitleKey = "SaveOpen Dialog|Save Numbered Title";

// `name` is length-prefixed. Adds one to its last digit run in place; false (the name unchanged)
// when it has no digits or the run is all nines.
bool increment_filename(unsigned char* name);
// The last digit run can number `count` names (v … v + count − 1) in its width; false without digits.
bool test_numbered_filename(unsigned char const* name, long count);
// Writes every frame of frame_chan as a document, the name chosen in the save dialog counting up;
// false on cancel, alert 261 for a name too short, a failed write or a stop in the progress display
// (files already written stay). The document keeps the name of the last file written and shows
// the frame it showed before.
bool save_numbered_files();
