/*
 * Finds, adds and tidies the items of library resource files, and refreshes the selectors that
 * list them. The id and icon functions work on whichever file is current in the shared
 * ResourceStore, so the library must be made current first, as assure_library_item does with
 * UseFile.
 */
#include "materials/MaterialFiles.h"

#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"

namespace fs = std::filesystem;
using platform::ResourceHandle;
using platform::ResourceStore;

bool same_library_path(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  // This comparison needs existing files; for others the resolved paths are compared, so "/b/./x"
  // and "/b/x" still match.
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::int16_t first_free_item_id(platform::ResType type, std::int16_t first) {
  // Counts in an int because a 16-bit id could never exceed 32767 and end the loop.
  for (int id = first; id <= 32767; ++id)
    if (!ResourceStore::Instance().GetOne(type, std::int16_t(id))) return std::int16_t(id);
  return -1;
}

void remove_icons_without_items(platform::ResType icon_type, platform::ResType item_type) {
  ResourceStore& store = ResourceStore::Instance();
  // Indexes start at 1, and going down keeps a removal from shifting the icons still to be
  // visited.
  for (int i = store.CountOne(icon_type); i >= 1; --i) {
    ResourceHandle icon = store.GetOneIndexed(icon_type, i);
    if (icon && !store.GetOne(item_type, icon->id())) store.Remove(icon);
  }
}

bool assure_library_item(const std::string& path, std::int16_t open_file,
                         const std::function<bool()>& may_create, platform::ResType type,
                         const std::string& name, bool (*legacy)(std::string& name),
                         const std::function<bool()>& may_add, const std::vector<std::uint8_t>& record,
                         std::int16_t first_id, void (*reload_open)()) {
  ResourceStore& store = ResourceStore::Instance();
  std::int16_t file = open_file;
  const bool openedHere = file == -1;
  if (openedHere) {
    std::error_code ec;
    if (fs::exists(path, ec)) file = store.OpenFile(path, platform::kResPermReadWrite);
    if (file == -1) {
      if (!may_create()) return false;
      if (store.CreateFile(path) != platform::kResOK) return false;
      file = store.OpenFile(path, platform::kResPermReadWrite);
      if (file == -1) return false;
    }
  }
  auto finish = [&](bool result) {
    if (openedHere) store.CloseFile(file);
    return result;
  };
  store.UseFile(file);
  // A copy, because legacy rewrites its argument while an added item must still get the original
  // name.
  std::string wanted = name;
  if (store.GetOneNamed(type, wanted)) return finish(true);
  if (legacy(wanted) && store.GetOneNamed(type, wanted)) return finish(true);
  if (!may_add()) return finish(false);
  const std::int16_t id = first_free_item_id(type, first_id);
  ResourceHandle added = id == -1 ? nullptr : store.Add(record, type, id, name);
  if (!added || store.Write(added) != platform::kResOK) {
    // Takes back an item that could not be written, so the store does not go on listing it.
    if (added) store.Remove(added);
    return finish(false);
  }
  store.UpdateFile(file);
  // Only a library that was open already has a selector to bring up to date.
  if (!openedHere) reload_open();
  return finish(true);
}

void reload_material_selector(MaterialKind kind) {
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  if (!selectors.reload) return;
  // The key must be read before the reload, which may lose the selection. The change is announced
  // even when there was no key to select again.
  const std::string kept = selectors.selected_key ? selectors.selected_key(kind) : std::string();
  selectors.reload(kind);
  if (!kept.empty() && selectors.select_by_key) selectors.select_by_key(kind, kept);
  if (selectors.on_selection_changed) selectors.on_selection_changed(kind);
}
