// The styles file's plain text layer: lines read from a file of sections and keys, the lookup
// of one key in one section, and the small string helpers the style list is built on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads a text file into lines: carriage returns and line feeds separate lines, empty lines are
// skipped. A line is cut after 400 characters, the character after the cut is lost and the rest
// reads as further lines. 0 on success, 1 when the path is null or the file cannot be opened
// or read (errno tells why).
int read_ini_file(char const* path, std::vector<std::string>& lines);

// The value of `key` in section `section` (both ignoring case): a pointer into the line just
// after '=', or null. The search after the first matching header runs to the end of the lines.
char const* find_ini_entry(char const* section, char const* key, std::vector<std::string> const& lines);

void free_ini_list(std::vector<std::string>& lines);

// Lower-cases as signed bytes and compares until a string ends or a pair differs; the result is
// the difference of the last pair.
int LocalStricmp(char const* a, char const* b);
// Index of the first string equal to name, or -1 (also for a null or empty name).
int find_string_index(char const* name, std::vector<std::string> const& list);
bool CToPascalStr(unsigned char* dst, std::size_t size, char const* src);
bool PascalToCStr(char* dst, std::size_t size, unsigned char const* src);
// Copies at most size - 1 characters and always terminates.
bool LocalStrncpy(char* dst, std::size_t size, char const* src);
