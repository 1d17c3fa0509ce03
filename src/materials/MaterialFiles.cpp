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
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::int16_t first_free_item_id(platform::ResType type, std::int16_t first) {
  for (int id = first; id <= 32767; ++id)
    if (!ResourceStore::Instance().GetOne(type, std::int16_t(id))) return std::int16_t(id);
  return -1;
}

void remove_icons_without_items(platform::ResType icon_type, platform::ResType item_type) {
  ResourceStore& store = ResourceStore::Instance();
  for (int i = store.CountOne(icon_type); i >= 1; --i) {
    ResourceHandle icon = store.GetOneIndexed(icon_type, i);
    if (icon && !store.GetOne(item_type, icon->id())) store.Remove(icon);
  }
}

void reload_material_selector(MaterialKind kind) {
  const MaterialSelectorHooks& selectors = material_selector_hooks();
  if (!selectors.reload) return;
  const std::string kept = selectors.selected_key ? selectors.selected_key(kind) : std::string();
  selectors.reload(kind);
  if (!kept.empty() && selectors.select_by_key) selectors.select_by_key(kind, kept);
  if (selectors.on_selection_changed) selectors.on_selection_changed(kind);
}
