/*
 * Builds a table from the .def by expanding each STRING_ENTRY into a row, with #constant supplying
 * the name as text.
 */
#include "app/dialogs/StringTableIds.h"

namespace {

constexpr StringTableEntry kEntries[] = {
#define STRING_LIST(constant, list)
#define STRING_ENTRY(constant, listConstant, entry) {listConstant, entry, #constant},
#include "app/dialogs/StringTableIds.def"
#undef STRING_LIST
#undef STRING_ENTRY
};

}  // namespace

std::span<const StringTableEntry> stringTableEntries() { return kEntries; }
