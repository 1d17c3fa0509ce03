// Brush looks: the brush and material state recorded as a small session in the brush-looks file,
// or a script text file read into one, named by the user. Both point the session file at the
// looks file while they record, and put it back on every path.
#pragma once

#include <cstdio>

constexpr short kDialogLookName = 94;
constexpr short kAlertLookNameTaken = 95;  // item 1 replaces the look of that name

// The naming dialog: with `quiet` true at once with `result` 1 and `name` unchanged. Otherwise
// `result` 1 with the name typed (length-prefixed, under 32 characters) or 2 when cancelled;
// false only when the dialog cannot be shown.
bool get_new_look_name(unsigned char* name, short& result, bool quiet);
// Records the current state as a new look named by the user (`name` is the proposal); its
// resource id in `id`. False when cancelled or when nothing could be recorded.
bool record_brush_look(unsigned char* name, short* id);
// Reads the script text file at `path` into a new look named `name` (asked for unless `quiet`);
// a quiet import replaces a look of the same name. False, with no look left behind, when the
// text cannot be read or the user cancels.
bool import_brush_look(unsigned char* name, const char* path, bool quiet);
// Writes look `id` of the looks file as script text to `file` (opened by the caller).
void brush_look_to_text_file(short id, std::FILE* file);
// Removes look `id` (its first chunk and those that continue it).
void delete_brush_look(short id);
// The id of the look named `name` in the looks file, or -1.
short brush_look_named(const unsigned char* name);
