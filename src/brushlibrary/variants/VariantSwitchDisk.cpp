// The library on disk behind switching: categories are the library's folders and variants the
// variant files in them, shipped and user's together; a category's remembered variant is in its
// category data file. Making the current variant the user's default writes there too.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/files/HeldBrushWrites.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/BrushLibraryWorkspace.h"
#include "brushlibrary/variants/BrushStyleCapture.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"

namespace {

namespace fs = std::filesystem;

// Length-prefixed copy; false when the text is too long to be a key.
bool to_key(std::string const& text, unsigned char* out) {
  if (text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return is_valid_brush_key(out);
}

bool is_variant_file(std::string const& name) {
  return name.size() > 4 && name.ends_with(".xml") && !name.starts_with("c_") && name != "CategoryData.xml";
}

// Adds the `entries` of a folder that pass `keep` (named by `key_of`) to `out`, once each.
template <class Keep, class KeyOf>
void add_entries(std::vector<LibraryEntry> const& entries, std::vector<SelectorCell>& out, Keep keep,
                 KeyOf key_of) {
  for (LibraryEntry const& entry : entries) {
    if (!keep(entry)) continue;
    std::string const key = key_of(entry.name);
    unsigned char check[256];
    if (!to_key(key, check)) continue;  // never listed, so never joined into a path
    if (std::none_of(out.begin(), out.end(), [&](SelectorCell const& c) { return c.key == key; }))
      out.push_back({key, key});
  }
}

// The icon at `path` as a pic buffer when it decodes to 30 x 30; `rows` and `columns` receive the
// size decoded. False when it does not decode.
bool decode_category_icon(std::string const& path, short& rows, short& columns,
                          std::vector<std::uint8_t>& icon) {
  std::uint32_t* pixels = nullptr;
  if (open_JPEG_icon_to_memory(rows, columns, pixels, path, false) != 0 || !pixels) {
    std::free(pixels);
    return false;
  }
  if (rows == kCategoryIconSide && columns == kCategoryIconSide) {
    const std::int16_t bounds[4] = {0, 0, rows, columns};
    icon.resize(sizeof bounds + std::size_t(rows) * std::size_t(columns) * 4);
    std::memcpy(icon.data(), bounds, sizeof bounds);
    std::memcpy(icon.data() + sizeof bounds, pixels, icon.size() - sizeof bounds);
  }
  std::free(pixels);
  return true;
}

// The category's icon (the user's, else the shipped one) for `cell`; false when the icon is there
// but not 30 x 30 (stop alert 630). No icon, or one that cannot be read, keeps the cell. A header
// that says 30 x 30 keeps it either way: that icon is decoded when first shown. Any other is
// decoded now, since only one that decodes whole leaves its category out.
bool read_category_icon(unsigned char const* library, SelectorCell& cell) {
  unsigned char key[256];
  if (!to_key(cell.key, key)) return true;
  for (ContentDomain domain : {kUserDomain, kApplicationDomain}) {
    std::string path;
    std::error_code ec;
    if (!compute_library_category_icon_path(library, key, path, domain) || !fs::is_regular_file(path, ec))
      continue;
    short rows = 0, columns = 0;
    if (read_JPEG_icon_size(rows, columns, path) == 0 && rows == kCategoryIconSide &&
        columns == kCategoryIconSide) {
      cell.icon_file = path;
      return true;
    }
    if (!decode_category_icon(path, rows, columns, cell.icon)) return true;
    const bool fits = rows == kCategoryIconSide && columns == kCategoryIconSide;
    if (!fits && variant_switch_hooks().stop_alert)
      variant_switch_hooks().stop_alert(kAlertCategoryIconSize, cell.key, {}, {});
    return fits;
  }
  return true;
}

void sort_cells(std::vector<SelectorCell>& cells) {
  std::sort(cells.begin(), cells.end(),
            [](SelectorCell const& a, SelectorCell const& b) { return a.key < b.key; });
}

}  // namespace

std::vector<std::uint8_t> const& selector_icon(SelectorCell const& cell) {
  if (!cell.icon_file.empty()) {
    const std::string path = std::exchange(cell.icon_file, {});
    short rows = 0, columns = 0;
    decode_category_icon(path, rows, columns, cell.icon);
  }
  return cell.icon;
}

std::function<std::vector<std::uint8_t>()> selector_icon_reader(SelectorCell const& cell) {
  if (cell.icon_file.empty()) return [icon = cell.icon] { return icon; };
  return [path = cell.icon_file] {
    short rows = 0, columns = 0;
    std::vector<std::uint8_t> read;
    decode_category_icon(path, rows, columns, read);
    return read;
  };
}

namespace variant_switch_disk {

bool list_categories(std::string const& library, std::vector<SelectorCell>& out) {
  unsigned char name[256];
  if (library.size() > 255) return false;
  name[0] = static_cast<unsigned char>(library.size());
  std::copy(library.begin(), library.end(), name + 1);
  // The user's categories first, then the application's that the user's folder lacks.
  for (ContentDomain domain : {kUserDomain, kApplicationDomain}) {
    std::string path;
    if (!compute_library_path(name, path, domain)) return false;
    const std::vector<LibraryEntry> entries = list_library_folder(path);
    // Opening a library lists its categories: what interrupted writes left in the user's goes.
    if (domain == kUserDomain) remove_leftovers_in(path, entries);
    add_entries(
        entries, out, [](LibraryEntry const& e) { return e.kind == LibraryEntry::Kind::folder; },
        [](std::string const& file) { return file; });
  }
  // A category whose icon is there but of the wrong size is left out, with its alert.
  std::erase_if(out, [&](SelectorCell& cell) { return !read_category_icon(name, cell); });
  return true;
}

bool list_variants(std::string const& library, std::string const& category, std::vector<SelectorCell>& out,
                   std::string& remembered) {
  unsigned char lib[256], cat[256];
  if (library.size() > 255) return false;
  lib[0] = static_cast<unsigned char>(library.size());
  std::copy(library.begin(), library.end(), lib + 1);
  if (!to_key(category, cat)) return false;
  for (ContentDomain domain : {kApplicationDomain, kUserDomain}) {
    std::string path;
    if (!compute_library_category_path(lib, cat, path, domain)) return false;
    add_entries(
        list_library_folder(path), out,
        [](LibraryEntry const& e) { return e.kind == LibraryEntry::Kind::file && is_variant_file(e.name); },
        [](std::string const& file) { return file.substr(0, file.size() - 4); });
  }
  sort_cells(out);
  unsigned char variant[256] = {};
  remembered.clear();
  if (open_category_data_file(cat, variant))
    remembered.assign(reinterpret_cast<char const*>(variant + 1), variant[0]);
  return true;
}

// In the current library; an empty category is the current one.
bool open_variant(BrushDefinition& into, std::string const&, std::string const& category,
                  std::string const& variant) {
  unsigned char key[256], categoryKey[256];
  if (!to_key(variant, key)) return false;
  if (category.empty()) return open_variant_file(key, into);
  return to_key(category, categoryKey) && open_variant_file(categoryKey, key, into);
}

void save_current_variant(std::string const&, std::string const& category, std::string const& variant) {
  unsigned char cat[256], key[256];
  std::string path;
  if (to_key(category, cat) && to_key(variant, key) && compute_category_data_path(cat, path))
    save_category_data_file(key, path, platform::WriteDurability::kCache);
}

}  // namespace variant_switch_disk

bool set_default_variant() {
  if (get_variant_count() == 0) return false;
  VariantSwitchHooks const& host = variant_switch_hooks();
  if (!host.confirm_default || !host.confirm_default(is_application_brush())) return false;
  if (host.update_brush_cache) host.update_brush_cache();
  if (variant_index == 0) {
    variant_index = 1;
    set_selection_variant(1);
  }
  unsigned char const* category = CurrentBrushSelection::getCategoryKey();
  unsigned char const* variant = CurrentBrushSelection::getVariantKey();
  std::string base, cached;
  // The old base file goes only when the new one is whole: it is written aside and renamed over.
  if (!compute_base_variant_path(category, variant, base, kUserDomain) || !save_variant_file(bdef, base))
    return false;
  std::error_code error;
  if (compute_cached_variant_path(category, variant, cached)) fs::remove(cached, error);
  // Not built: a captured dab's pen picture saved beside it as JPEG.
  return true;
}

std::string CVariantWorkspacePath::Make(const std::string& library, const std::string& category) {
  return library + kSeparator + category;
}

bool CVariantWorkspacePath::Split(const std::string& path, std::string& library, std::string& category) {
  const std::size_t at = path.find(kSeparator);
  if (at == std::string::npos) {
    library.clear();
    category = path;
    return false;
  }
  library = path.substr(0, at);
  category = path.substr(at + std::char_traits<char>::length(kSeparator));
  return true;
}

bool EnumerateBrushLibraries(std::vector<std::string>& libraries) {
  std::vector<SelectorCell> cells;
  bool ok = true;
  for (ContentDomain domain : {kApplicationDomain, kUserDomain}) {
    std::string path;
    if (!compute_brushes_path(path, domain)) continue;
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) ok = false;
    add_entries(
        list_library_folder(path), cells,
        [](LibraryEntry const& e) { return e.kind == LibraryEntry::Kind::folder; },
        [](std::string const& folder) { return folder; });
  }
  sort_cells(cells);
  for (SelectorCell const& cell : cells) libraries.push_back(cell.key);
  return ok;
}

bool IterateThroughCategories(ContentDomain domain, std::vector<SelectorCell>& cells,
                              const std::string& library) {
  unsigned char name[256];
  if (!to_key(library, name)) return false;
  std::string path;
  if (!compute_library_path(name, path, domain)) return false;
  std::vector<SelectorCell> found;
  add_entries(
      list_library_folder(path), found,
      [](LibraryEntry const& e) { return e.kind == LibraryEntry::Kind::folder; },
      [](std::string const& folder) { return folder; });
  sort_cells(found);
  cells.insert(cells.end(), found.begin(), found.end());
  return true;
}

bool GetBrushVariantNames(std::set<BrushVariantName>& names, const std::string& category,
                          const std::string& library, ContentDomain domain, SubstitutionIndexReader reader) {
  unsigned char lib[256], cat[256];
  std::string path;
  if (!to_key(library, lib) || !to_key(category, cat) ||
      !compute_library_category_path(lib, cat, path, domain))
    return false;
  std::vector<SelectorCell> variants;
  add_entries(
      list_library_folder(path), variants,
      [](LibraryEntry const& e) { return e.kind == LibraryEntry::Kind::file && is_variant_file(e.name); },
      [](std::string const& file) { return file.substr(0, file.size() - 4); });
  for (SelectorCell const& variant : variants) {
    BrushVariantName entry;
    entry.name = variant.key;
    std::uint16_t table = 0, index = 0;
    if (reader && reader(path + variant.key + ".xml", table, index)) {
      entry.table = static_cast<std::int16_t>(table);
      entry.index = static_cast<std::int16_t>(index);
    }
    names.insert(entry);
  }
  return true;
}
