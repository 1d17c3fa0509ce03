// The names of the update categories, as palette resources, custom-palette commands and the
// named procedures of controls carry them; the rest of the program uses the numbers. Names match
// exactly: case, spaces and all.
#pragma once

#include <span>

struct LegacyName {
  const char* name;
  short number;
};

std::span<const LegacyName> legacy_category_names();

// The category of the name, or -1 for a name the table does not hold (and for null).
int NameToCategory(const char* name);
