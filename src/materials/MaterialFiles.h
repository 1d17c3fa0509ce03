// What the paper and gradient libraries share about their resource files: telling one file by two
// paths, the first free item id, and icons whose item went.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ResourceMap.h"
#include "materials/MaterialSelectorHooks.h"

// Whether `a` and `b` name one file (the same file, or paths that resolve to the same place).
bool same_library_path(const std::string& a, const std::string& b);
// The first id from `first` that no `type` resource of the current file holds; -1 when none is free.
std::int16_t first_free_item_id(platform::ResType type, std::int16_t first);
// Removes, last first, the `icon_type` resources of the current file whose `item_type` item is gone.
void remove_icons_without_items(platform::ResType icon_type, platform::ResType item_type);
// The item `name` of `type` in the library file at `path`, added from `record` with the first free
// id from `first_id` when it is not there under that name or its legacy one (`legacy` turns a name
// into that, false when it has none). `open_file` is the library's file when it is the one open
// (its selector is then read again through `reload_open` after an addition), else -1: the file is
// opened here, created when missing if `may_create` says so, and closed again. `may_add` says
// whether a missing item may be added. Answers whether the item is there afterwards.
bool assure_library_item(const std::string& path, std::int16_t open_file,
                         const std::function<bool()>& may_create, platform::ResType type,
                         const std::string& name, bool (*legacy)(std::string& name),
                         const std::function<bool()>& may_add, const std::vector<std::uint8_t>& record,
                         std::int16_t first_id, void (*reload_open)());
// Reads the selector of `kind` again, keeping its selected key and applying the selection.
void reload_material_selector(MaterialKind kind);
