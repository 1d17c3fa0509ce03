// What the paper and gradient libraries share about their resource files: telling one file by two
// paths, the first free item id, and icons whose item went.
#pragma once

#include <cstdint>
#include <string>

#include "base/ResourceMap.h"
#include "materials/MaterialSelectorHooks.h"

// Whether `a` and `b` name one file (the same file, or paths that resolve to the same place).
bool same_library_path(const std::string& a, const std::string& b);
// The first id from `first` that no `type` resource of the current file holds; -1 when none is free.
std::int16_t first_free_item_id(platform::ResType type, std::int16_t first);
// Removes, last first, the `icon_type` resources of the current file whose `item_type` item is gone.
void remove_icons_without_items(platform::ResType icon_type, platform::ResType item_type);
// Reads the selector of `kind` again, keeping its selected key and applying the selection.
void reload_material_selector(MaterialKind kind);
