// The numbers of the string lists and entries the shell names, from
// app/dialogs/StringTableIds.def.
#pragma once

#include <span>

#define STRING_LIST(constant, list) constexpr short constant = list;
#define STRING_ENTRY(constant, listConstant, entry) constexpr short constant = entry;
#include "app/dialogs/StringTableIds.def"
#undef STRING_LIST
#undef STRING_ENTRY

// One entry of the .def: its list, its number and its constant's name.
struct StringTableEntry {
  short list;
  short entry;
  const char* name;
};

// Every entry of the .def, in its order.
std::span<const StringTableEntry> stringTableEntries();
