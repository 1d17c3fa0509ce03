// The registry of the process-wide hooks records, read from HooksTable.def: for each record the
// library that declares it and the start-up row that fills it, and the slots that nothing fills
// yet with the capability that will. The records stay declared in their own libraries; each
// defines its accessor with JOT_HOOKS_RECORD, which refuses a record the table does not list.
// The start-up check (app/hooks/HooksCheck.h) holds the records to the table.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace hooks_registry {

struct Record {
  std::string_view type;         // the record's struct, with its namespace
  std::string_view accessor;     // the function that returns the one record of the process
  std::string_view library;      // the library that declares it
  std::string_view startup_row;  // the row of the subsystem table whose step fills it
};

struct NotBuilt {
  std::string_view type;
  std::string_view slot;
  std::string_view capability;  // what will fill it
};

inline constexpr Record kRecords[] = {
#define HOOKS(type, accessor, library, startup_row) {#type, #accessor, #library, startup_row},
#define NOT_BUILT(type, slot, capability)
#include "base/hooks/HooksTable.def"
#undef HOOKS
#undef NOT_BUILT
};

inline constexpr NotBuilt kNotBuilt[] = {
#define HOOKS(type, accessor, library, startup_row)
#define NOT_BUILT(type, slot, capability) {#type, #slot, capability},
#include "base/hooks/HooksTable.def"
#undef HOOKS
#undef NOT_BUILT
};

// A type's name without its namespace.
constexpr std::string_view unqualified(std::string_view name) {
  const std::size_t colons = name.rfind("::");
  return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

// Where the row of the record whose struct is `type` (with or without its namespace) stands in
// kRecords; std::size(kRecords) when it has none.
constexpr std::size_t record_index(std::string_view type) {
  std::size_t at = 0;
  while (at < std::size(kRecords) && unqualified(kRecords[at].type) != unqualified(type)) ++at;
  return at;
}

// How many slots are listed as not built: of record `type`, or of all records.
constexpr std::size_t not_built_count(std::string_view type = {}) {
  std::size_t count = 0;
  for (const NotBuilt& row : kNotBuilt)
    if (type.empty() || unqualified(row.type) == unqualified(type)) ++count;
  return count;
}

// `type` has its row, and `accessor` is the row's.
constexpr bool listed(std::string_view type, std::string_view accessor) {
  const std::size_t at = record_index(type);
  return at < std::size(kRecords) && unqualified(kRecords[at].accessor) == accessor;
}

}  // namespace hooks_registry

// Defines `accessor`, which returns the one `Type` record of the process, all slots null until
// start-up fills them. Use it where the record is declared, in the record's own namespace.
#define JOT_HOOKS_RECORD(Type, accessor)                              \
  static_assert(::hooks_registry::listed(#Type, #accessor),           \
                #Type " needs its row in base/hooks/HooksTable.def"); \
  Type& accessor() {                                                  \
    static Type record;                                               \
    return record;                                                    \
  }
