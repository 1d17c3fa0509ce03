// Reading a document file of any format the program opens: what a file is (from its first bytes,
// a known name extension taking precedence), the reader of that format, and the document read.
#pragma once

#include <cstdint>
#include <span>

#include "kvcore/strings/KVStringUTF8.h"

class canvas;

// Alerts: a file of a type no reader takes (or the temp file overflowed), too many open files.
constexpr short kAlertNoReader = 19;
constexpr short kAlertTooManyFiles = 18;
// Bytes the type sniffer looks at.
constexpr std::size_t kSniffBytes = 16;

// The file type the first bytes show: 'RIFF' for a native document, 'TIFF', 'PNGf', 'JPEG',
// '8BPS'; 0 when they show none of these.
std::uint32_t sniff_file_type(std::span<std::uint8_t const> head);
// The type of the file at `path` by its first bytes, replaced by the type a known extension of
// its name gives; 0 when neither says anything.
std::uint32_t file_type_of(TKVStringUTF8 const& path, std::span<std::uint8_t const> head);

// Whether the file can be opened for reading, and its type (by file_type_of). With show_errors a
// file that cannot be opened is reported (alert 18 when too many files are open).
bool get_cfs_type(TKVStringUTF8 const& path, std::uint32_t* type_out, bool show_errors);

// Reads the file at `path` with the reader of its type: true with the new document (or the
// reverted current one) in canvas_out and its save type in save_type_out. An empty path reads
// nothing; a type without a reader gives alert 19; a file that cannot be opened, with
// show_errors, the message "File could not be opened".
bool open_and_read_buffer(TKVStringUTF8 const& path, bool revert, bool read_settings, canvas** canvas_out,
                          short* save_type_out, bool ask_convert, bool reuse_answer, bool strip_top_byte,
                          bool show_errors);

// Locks (flag bit 0x40000) every item of the layer list, groups included, that is not an image
// layer: layers this program cannot edit stay as they were read.
void lock_unsupported_floaters(canvas* doc);
