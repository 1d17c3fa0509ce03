// Entries of the numbered string lists as the workspace reads them.
#pragma once

#include <string>

// Entry `index` of string list `list` (UTF-8); empty when the list has no such entry.
std::string IndexEntry(short list, short index);
// The same, or `shipped` when the entry is missing (the string tables not found, say).
std::string IndexEntryOr(short list, short index, const char* shipped);
