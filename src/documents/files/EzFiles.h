// Simple data-file access for the frame stacks and the mixer's scratch file: make, open, position,
// read, write, truncate and close a file named in a folder. The open file's block is its handle.
// Results are the classic file-system codes (0, -34 disk full, -43 not found, -49 busy, -54 no
// permission...).
#pragma once

#include <cstdint>
#include <string>

inline constexpr short kEzNoErr = 0;
inline constexpr short kEzDiskFull = -34;
inline constexpr short kEzIOErr = -36;
inline constexpr short kEzBadName = -37;
inline constexpr short kEzEOF = -39;
inline constexpr short kEzNotFound = -43;
inline constexpr short kEzBusy = -49;
inline constexpr short kEzPermission = -54;
// Permissions of ezopen.
inline constexpr short kEzRead = 1;
inline constexpr short kEzWrite = 2;
inline constexpr short kEzReadWrite = 3;

struct EzFile {
  int fd = -1;
  std::string path;
  long position = 0;
};

// The classic code of an errno value.
short ez_error(int error);

// `name` is length-prefixed and names a file of `folder` (a name holding '/' is refused: -37).
// An existing file is made anew with its old type and creator.
short ezmake(const unsigned char* name, const std::string& folder, std::uint32_t fileType,
             std::uint32_t creator);
// None when it cannot be opened. A missing file is made (type 'TEXT', creator 'QLRD') unless the
// permission is read only.
EzFile* ezopen(const unsigned char* name, const std::string& folder, short permission);
void ezseek(EzFile* block, long offset);
short ezwrite(EzFile* block, const void* buffer, long count);
short ezread(EzFile* block, void* buffer, long count);
// Closes, flushes and frees the block; on an error the block stays.
short ezclose(EzFile* block);
short ezseteof(EzFile* block, long length);

// Writes the file (or folder) and the folder that holds it to the disk; 0 or an error code.
short flush_volume(const std::string& path);
