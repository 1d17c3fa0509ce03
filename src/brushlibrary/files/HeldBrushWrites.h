// Writes of the brush library's files that start-up hands to idle: the brush cache of a variant
// start-up passes through is no reason to wait for the disk before the program is ready. A held
// write keeps the bytes it was given, so it writes what an immediate one would have written.
#pragma once

#include <functional>
#include <string>
#include <vector>

// While a deferral is given, hold_brush_write queues its write and hands the deferral one task
// that does every write waiting; null writes at once again (what is queued stays queued).
using HeldBrushWriteDeferral = void (*)(char const* name, void (*task)());
void hold_brush_writes(HeldBrushWriteDeferral defer);
bool brush_writes_held();

// Queues `write`, which makes the files at `paths`; without a deferral it runs now. A later write of
// the same files replaces the earlier in its place: each write replaces its files whole.
void hold_brush_write(std::vector<std::string> paths, std::function<void()> write);

// Every waiting write, in order.
void write_held_brush_files();
// The first use of a file whose write waits: every waiting write is done before `path` (a file, or
// a folder when `folder`) is read, listed or written again.
void write_held_brush_files_before(std::string const& path, bool folder = false);

// What interrupted writes left in the user's library (remove_library_leftovers) is removed the
// same way: while a deferral is given, remove_leftovers_in queues the removal, which lists the
// library again when it runs; otherwise it removes them now from `entries`, the library's listing.
struct LibraryEntry;
void hold_leftover_removals(HeldBrushWriteDeferral defer);
void remove_leftovers_in(std::string const& libraryPath, std::vector<LibraryEntry> const& entries);
// Every waiting removal, in order.
void remove_held_leftovers();
