// Writing a document in the native format: the document record with its planes, mask channels and
// settings, then one record per item of the layer list (layer masks, reference sources and plug-in
// pixels as records of their own after their item). Into a caller's stream, or into the
// document's own file through a temporary file beside it that replaces the old file only once the
// whole document has been written and flushed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

class canvas;
class cruiser;
class shape;
class text_cruiser;
class picture;
class TKViostream;
class SaveFileStream;
struct RIFF_IO_Block;

// Alerts of the writer.
constexpr short kAlertWriteNoMemory = 11;
constexpr short kAlertDiskFull = 20;
constexpr short kAlertOldFileKept = 22;
// Texts of the progress display (string list 1).
constexpr short kProgressSaving = 2;
constexpr short kProgressPreparing = 16;
constexpr char const* kFileNotCreatedKey = "Error Messages|File could not be created";

constexpr std::uint32_t kNativeFileType = 0x52494646;  // 'RIFF'
constexpr std::uint32_t kAnyCreator = 0x3F3F3F3F;      // '????'

// False on success, true on failure (after its alert). With no stream the document's own file
// (its folder and file name) is written.
bool write_RIFF(TKViostream* stream, canvas* doc, bool with_settings, bool finder_thumbnail,
                bool with_previews);
bool save_data(canvas* doc, bool with_settings, bool finder_thumbnail);
// The document-level settings resources; with no record nothing is written. False when a block the
// document has could not be made (the write then fails).
bool write_resources(canvas* doc, RIFF_IO_Block* record, bool finder_thumbnail, bool with_previews);
// The record of an item's layer mask, at the stream's position; true when it was written.
bool write_layer_mask(TKViostream* stream, cruiser* item, bool raw, bool more_follow);
// The Huffman dictionary of a record from the statistics of its colour rows, written at the
// stream's position; sets header fields 14, 26 and 34 and returns the entry count.
short compute_huffman(RIFF_IO_Block* record, picture* p, std::uint32_t* row_buffer, bool show_progress);
short compute_huffman_for_layer_mask(RIFF_IO_Block* record, cruiser* item, std::uint8_t* byte_buffer,
                                     std::uint32_t* pixel_buffer, bool show_progress);
// The rows the picture's layers add to a write (modulo 65536, signed).
short get_group_rows(picture* p);
// A zero-terminated string of at most 32767 characters, then a carriage return.
void putstr(std::ostream& out, char const* text);
// The document's file can be written: its folder exists and can be written, and its volume has
// room for `size` bytes (absolute value) beyond what the old file takes. Alert 20 when the volume is
// too full, the "File could not be created" message when the folder cannot take the file; nothing
// on disk changes either way.
bool validate_file(canvas* doc, long size, std::uint32_t file_type, std::uint32_t creator);
// validate_file, then a stream into a temporary file beside the document's file, which replaces
// the file only through SaveFileStream::Commit; none (after the alert or message) when the file
// cannot be written. Writers of every format that save a document's own file use it.
std::unique_ptr<SaveFileStream> hsave_open(canvas* doc, long size, std::uint32_t file_type,
                                           std::uint32_t creator);
