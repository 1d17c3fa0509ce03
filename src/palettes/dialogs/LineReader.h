// Reads a whole text file into memory at once and hands it out line by line; one file is open for
// line reading at a time. Lines end at CR, LF or CR LF; the line ends after a line are skipped
// together, so empty lines are never handed out, except one for line ends that start the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SFDirectory;

namespace palettes {

inline constexpr std::uint32_t kTextFileType = 0x54455854;  // 'TEXT'

enum TextFileResult : short {
  kTextFileOk = 0,
  kTextFileCancelled = 1,  // the user cancelled the open-file dialog
  kTextFileNoMemory = 2,
  kTextFileCannotOpen = 3,
};

// With a prompt the user picks the file (starting in `folder`; files of `type` alone when
// `exact_type`, every file for type 0 then; else text files and those of `type`) and `path`
// receives it; without one `path` is read. Starting a file ends the one before.
short text_file_start(std::string& path, const char* prompt, std::uint32_t type, SFDirectory* folder,
                      bool exact_type);
short text_file_start(std::string& path, const char* prompt, SFDirectory* folder);

// The next line into `line` (at most `capacity` - 1 bytes and a terminating zero; a longer line
// is cut there and its rest skipped): 0, or 1 at the end of the file.
short get_next_line(char* line, std::size_t capacity);
void text_file_restart();
void text_file_end();

// Opens a file for reading: 0, or the system's error number.
int fs_open(const std::string& path, int* descriptor);
// The file's size in bytes; 0 when it cannot be found or read.
std::int64_t filesize(const std::string& path);
std::int64_t filesize(int descriptor);

}  // namespace palettes
