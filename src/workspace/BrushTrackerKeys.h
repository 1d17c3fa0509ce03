// Digests of the brush variant files the program writes: each save stores the file's MD5 in the
// settings file as a 'PKEY' resource named after the file; a file whose digest no longer matches
// (edited outside the program) is deleted when next opened. A save stores the new digest before
// the file is replaced and keeps the old one accepted beside it until the next save, so a save
// cut short at any point leaves a file that passes: the old one or the new one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

using FileDigest = std::array<std::uint8_t, 16>;

// The bytes a digest reads at a time; a stride skips bytes after each such block.
constexpr std::size_t kKeyBlockLength = 4096;

// The MD5 of a file read in blocks, skipping `stride` bytes after each (0: the whole file);
// none when the file cannot be read.
std::optional<FileDigest> create_key_from_file(std::string const& path, std::int32_t stride);
// The same of a file open for reading, from where it stands.
std::optional<FileDigest> key_from_open_file(std::FILE* file, std::int32_t stride);
// The MD5 of bytes already read: the same key as create_key_from_file(path, 0) of a file holding them.
FileDigest create_key_from_bytes(std::string_view bytes);

// The key name of a variant file: its path below the user's contents folder (names alone would
// make the same file name in two categories share one digest); a path too long for a resource
// name is replaced by its own digest in hex.
std::string BrushTrackerKeyName(std::string const& path);

// True when the file is missing or matches a stored digest. A readable file that matches none is
// deleted: false. A file that cannot be read (not a plain file, say) is kept: false. A file
// without a stored digest is kept and its digest stored (the settings file may have been made
// afresh). Without a settings file nothing is checked: true.
bool CheckBrushTrackerKey(std::string const& path);
bool CheckBrushTrackerKey(std::string const& path, std::string const& key);
// Stores the file's digest under its key, replacing the old one; false when it cannot.
bool SaveBrushTrackerKey(std::string const& path);
bool SaveBrushTrackerKey(std::string const& path, std::string const& key);
// Before the file at `path` is replaced by `bytes`: stores their digest, keeping the digest of
// the file there now accepted too when it passes its check, and writes the settings file. False
// when that write fails: the file must then not be replaced. Without a settings file nothing is
// checked and nothing stored: true.
bool StoreBrushTrackerKeyBeforeSave(std::string const& path, std::string_view bytes);

// The same against the resource file `settings` (its reference number).
bool CheckBrushTrackerKeyIn(std::int16_t settings, std::string const& path, std::string const& key);
bool SaveBrushTrackerKeyIn(std::int16_t settings, std::string const& path, std::string const& key);
bool StoreBrushTrackerKeyBeforeSaveIn(std::int16_t settings, std::string const& path, std::string const& key,
                                      std::string_view bytes);
