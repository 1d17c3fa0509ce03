// What the rest of the program calls for JPEG: the process-wide export settings and the entry
// points that guard the reader and writer with a memory check (2 MiB, stop alert 11 when the raster
// engine cannot make it available).
#pragma once

#include <iosfwd>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;

constexpr unsigned long long kJpegMemoryNeeded = 2 * 1024 * 1024;
constexpr short kAlertNoMemory = 11;
constexpr unsigned kJpegFileType = 0x4A504547;  // 'JPEG'

// Sets quality, smoothing and progressive, and turns the three image-map flags off.
void set_JPEG_options(float quality, float smoothing, bool progressive);

// Reads the file into a new document, or with `revert` into the current one; none on failure.
canvas* open_JPEG(TKVStringUTF8 const& path, bool revert, bool zeroFrisket);
// Codes the document's composite into `out`: 0, the writer's failure code, or 1 when memory is short.
short create_JPEG(std::ostream& out, canvas* doc, float quality, float smoothing);
// Writes the document's composite to its own file with the global settings, after the document
// writer's file check and through a temporary file beside it; 0 on success, 1 when the file could
// not be written (after its alert or message; the old file stays whole).
short create_JPEG(canvas* doc, bool ask, TKVStringUTF8 const& priorName);
// The picture's size from the file's header; both left unchanged when it cannot be read or memory
// is short (silently).
void read_JPEG_size(TKVStringUTF8 const& path, short* height, short* width);
