#include "brushlibrary/variants/VariantManagement.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/BrushStyleCapture.h"
#include "brushlibrary/variants/CurrentBrushSources.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "brushlibrary/variants/VariantTokens.h"

namespace fs = std::filesystem;

VariantManagementHooks& variant_management_hooks() {
  static VariantManagementHooks hooks;
  return hooks;
}

namespace {

constexpr int32_t kCapturedDab = 3;

std::string text_of(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

// Length-prefixed copy of `text`; false when it is not a key that may be joined into a path.
bool to_key(std::string const& text, unsigned char* out /* 256 */) {
  if (text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return is_valid_brush_key(out);
}

bool exists(std::string const& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

void remove_file(std::string const& path) {
  std::error_code error;
  if (!path.empty()) fs::remove(path, error);
}

// `from` copied to `to` through a temporary file beside it (the name the library's leftover
// sweep knows), renamed over `to` only once whole: a failed copy leaves `to` as it was.
bool copy_whole(std::string const& from, std::string const& to) {
  fs::path const target(to);
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  int const fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  ::close(fd);
  if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, error) ||
      (fs::rename(temp, to, error), error)) {
    remove_file(temp);
    return false;
  }
  return true;
}

void reset_workspace_brushes() {
  if (auto reset = variant_management_hooks().reset_workspace_brushes) reset();
}

void update_brush_cache() {
  if (auto update = variant_switch_hooks().update_brush_cache) update();
}

// Lists `list` again into `selector`, keeping the selected key where it still stands.
template <typename List>
void relist(BrushSelectorList& selector, List list) {
  std::string const kept = selector.selected_cell() ? selector.selected_cell()->key : std::string();
  BrushSelectorList fresh;
  if (!list(fresh.cells)) return;
  if (kept.empty() || !fresh.select_key(kept)) fresh.selected = fresh.cells.empty() ? -1 : 0;
  selector = std::move(fresh);
}

}  // namespace

void list_current_category() {
  std::string const current = text_of(CurrentBrushSelection::getCategoryKey());
  SelectorCell const* shown = brush_selector.selected_cell();
  auto list = variant_switch_hooks().list_variants;
  if (!shown || shown->key == current || !list) return;
  BrushSelectorList fresh;
  std::string remembered;
  if (!list(text_of(brush_library_name), current, fresh.cells, remembered)) return;
  brush_selector.select_key(current);
  bool const found = installed_category == current && fresh.select_key(installed_variant);
  variant_index = found ? static_cast<short>(fresh.selected + 1) : 0;
  variant_selector = std::move(fresh);
}

void update_brush_selector() {
  auto list = variant_switch_hooks().list_categories;
  if (!list) return;
  std::string const library = text_of(brush_library_name);
  relist(brush_selector, [&](std::vector<SelectorCell>& cells) { return list(library, cells); });
}

void update_variant_selector() {
  auto list = variant_switch_hooks().list_variants;
  if (!list) return;
  std::string const library = text_of(brush_library_name);
  std::string const category = text_of(CurrentBrushSelection::getCategoryKey());
  std::string remembered;
  relist(variant_selector,
         [&](std::vector<SelectorCell>& cells) { return list(library, category, cells, remembered); });
}

bool copy_variant(std::string const& category) {
  list_current_category();
  if (get_variant_count() == 0) return false;
  set_selection_variant(variant_index);
  unsigned char const* library = brush_library_name;
  unsigned char const* current = CurrentBrushSelection::getCategoryKey();
  unsigned char const* variant = CurrentBrushSelection::getVariantKey();
  unsigned char target[256];
  // A copy onto itself would remove its own source first.
  if (!to_key(category, target) || category == text_of(current)) return false;

  ContentDomain const domain = GetBrushDomain(library, current, variant, false);
  std::string source_base, source_cached, source_picture, base, cached, picture;
  if (!compute_library_base_variant_path(library, current, variant, source_base, domain) ||
      !compute_library_base_variant_path(library, target, variant, base, kUserDomain) ||
      !compute_library_cached_variant_path(library, target, variant, cached) ||
      !compute_library_pen_picture_path(library, target, variant, picture, kUserDomain))
    return false;
  compute_library_cached_variant_path(library, current, variant, source_cached);
  compute_library_pen_picture_path(library, current, variant, source_picture, domain);
  if (!exists(source_base)) return false;

  if (exists(base)) {
    auto confirm = variant_management_hooks().confirm_replace;
    if (!confirm || !confirm()) return false;
  }
  // The base file first: when it cannot be copied, the target keeps what it had.
  if (!copy_whole(source_base, base)) return false;
  remove_file(cached);
  remove_file(picture);
  if (exists(source_cached)) copy_whole(source_cached, cached);
  if (exists(source_picture)) copy_whole(source_picture, picture);

  update_brush_selector();
  reset_workspace_brushes();
  return true;
}

bool delete_current_variant(bool ask) {
  list_current_category();
  if (get_variant_count() == 0) return false;
  set_selection_variant(variant_index);
  unsigned char const* library = brush_library_name;
  unsigned char const* category = CurrentBrushSelection::getCategoryKey();
  unsigned char const* variant = CurrentBrushSelection::getVariantKey();
  std::string base, shipped, cached, nib, stroke, picture;
  if (!compute_library_base_variant_path(library, category, variant, base, kUserDomain)) return false;
  compute_library_base_variant_path(library, category, variant, shipped, kApplicationDomain);

  if (exists(base) && ask) {
    auto confirm = variant_management_hooks().confirm_delete;
    if (!confirm || !confirm(text_of(variant), text_of(category), exists(shipped))) return false;
  }
  std::error_code error;
  bool const removed = fs::remove(base, error) && !error;
  compute_library_cached_variant_path(library, category, variant, cached);
  compute_library_variant_nib_path(library, category, variant, nib, kUserDomain);
  compute_library_variant_stroke_path(library, category, variant, stroke, kUserDomain);
  remove_file(cached);
  remove_file(nib);
  remove_file(stroke);
  if (bdef.dab_type == kCapturedDab &&
      compute_library_pen_picture_path(library, category, variant, picture, kUserDomain))
    remove_file(picture);

  // The list is read again first: a variant that lived only in the user's folder is gone from it.
  update_variant_selector();
  if (get_variant_count() > 0) {
    variant_index = -1;  // so that the deleted variant is not written back to the brush cache
    if (install_current_variant(1)) variant_selector.selected = 0;
    update_brush_datasources();
  }
  update_variant_selector();
  return removed;
}

bool save_variant(unsigned char const* /*library*/, unsigned char const* variant, bool mark_save_colours,
                  bool ask, bool clear_substitution) {
  unsigned char const* category = CurrentBrushSelection::getCategoryKey();
  std::string base, cached, data;
  // A name of the library's own files would overwrite them (another variant's cached copy, the
  // category data) and never be listed.
  if (!is_savable_variant_key(variant)) return false;
  if (!compute_base_variant_path(category, variant, base, kUserDomain) ||
      !compute_cached_variant_path(category, variant, cached) || !compute_category_data_path(category, data))
    return false;
  if (exists(base) && ask) {
    auto confirm = variant_management_hooks().confirm_replace;
    if (!confirm || !confirm()) return false;
  }
  BrushDefinition saved = bdef;
  if (mark_save_colours) saved.pen_control_flags |= kPenSaveColors;
  if (clear_substitution) saved.substitution_table = saved.substitution_index = -1;
  // The old base file stays until the new one is whole (the writer renames it over).
  std::error_code error;
  fs::create_directories(fs::path(base).parent_path(), error);
  if (!save_variant_file(saved, base)) return false;
  bdef = saved;
  remove_file(cached);

  std::string picture;
  BrushLibraryState& state = brush_library_state;
  if (bdef.dab_type == kCapturedDab && state.penpic_body &&
      compute_pen_picture_path(category, variant, picture, kUserDomain))
    save_JPEG_pen_picture_from_memory(state.penpic_nrows, state.penpic_ncols, state.penpic_body, picture);

  save_category_data_file(variant, data);
  update_brush_cache();
  update_variant_selector();
  return true;
}

bool save_current_variant_as(std::string const& name) {
  unsigned char key[256];
  if (get_variant_count() == 0 || !to_key(name, key)) return false;
  std::string const category = text_of(CurrentBrushSelection::getCategoryKey());
  // The changes go with the new variant: the one in use stays as its cache last kept it. Its cache
  // is not written from `bdef` (which would also name it its category's current again).
  short const kept = variant_index;
  variant_index = -1;
  if (!save_variant(brush_library_name, key, false, true, true)) {
    variant_index = kept;
    return false;
  }
  goto_brush_by_key(category, name);
  return true;
}

namespace {

// Drops the cached copies of every category of the current library in the user's folder.
bool restore_all_categories() {
  auto confirm = variant_management_hooks().confirm_restore_all;
  if (!confirm || !confirm()) return false;
  std::string library;
  if (!compute_library_path(brush_library_name, library, kUserDomain)) return false;
  for (LibraryEntry const& entry : list_library_folder(library))
    if (entry.kind == LibraryEntry::Kind::folder)
      restore_category((fs::path(library) / entry.name).string(), false);
  return true;
}

// Drops the current variant's cached copy.
bool restore_one_variant() {
  list_current_category();
  if (get_variant_count() == 0) return false;
  if (variant_index == 0) variant_index = 1;
  set_selection_variant(variant_index);
  std::string cached;
  if (compute_library_cached_variant_path(brush_library_name, CurrentBrushSelection::getCategoryKey(),
                                          CurrentBrushSelection::getVariantKey(), cached))
    remove_file(cached);
  return true;
}

}  // namespace

bool remove_user_variant(short flags) {
  if (!((flags & kRestoreAllVariants) ? restore_all_categories() : restore_one_variant())) return false;
  restore_current_variant();
  update_brush_datasources();
  rec_restore_current_variant();
  return true;
}

bool save_brush_category(std::string const& name) {
  unsigned char key[256];
  if (!to_key(name, key) || !is_savable_variant_key(key) || !save_brush_style(key)) return false;
  // Kept to put back should the variant not be saved: the brush stays where it was.
  unsigned char category[256], category_name[256], variant[256], variant_name[256];
  std::copy_n(CurrentBrushSelection::getCategoryKey(), 256, category);
  std::copy_n(CurrentBrushSelection::getCategoryDisplayName(), 256, category_name);
  std::copy_n(CurrentBrushSelection::getVariantKey(), 256, variant);
  std::copy_n(CurrentBrushSelection::getVariantDisplayName(), 256, variant_name);
  CurrentBrushSelection::setCategory(key);
  CurrentBrushSelection::setVariant(key);
  if (!save_variant(brush_library_name, key, false, true, true)) {
    CurrentBrushSelection::setCategory(category, category_name);
    CurrentBrushSelection::setVariant(variant, variant_name);
    return false;
  }
  reset_workspace_brushes();
  update_brush_selector();
  goto_brush_by_key(name);
  update_variant_selector();
  return true;
}
