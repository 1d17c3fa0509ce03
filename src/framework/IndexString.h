// The numbered string lists of the older code: entry `index` (from 1) of list
// `list` is the string "<list>_<index>" of section "Str#" of the application's
// string table. A missing entry reads as its key between tildes (~128_3~).
#pragma once

#include <string>

class TKVStringUTF8;

void GetIndexString(std::wstring& out, short list, short index);
void GetIndexString(TKVStringUTF8& out, short list, short index);
// Length-prefixed, in the system encoding, at most 255 bytes (a 256-byte buffer).
void GetIndexString(unsigned char* out, short list, short index);

// Tests may answer the lists themselves: while a source is installed it alone
// answers, giving entry `index` of list `list` as a length-prefixed string, or
// none for an empty entry. A null source goes back to the string table.
using IndexStringSource = unsigned char const* (*)(short list, short index);
void SetIndexStringSource(IndexStringSource source);
