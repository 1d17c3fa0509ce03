// Switching the current variant. What the switch needs of the subsystems above the brush library
// comes through variant_switch_hooks().

#include "brushlibrary/variants/VariantSwitch.h"

#include "brushlibrary/variants/CurrentBrushSources.h"

#include <algorithm>

#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/settings/BrushDrawerSources.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushMethods.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/BrushLibraryOpen.h"
#include "brushlibrary/variants/VariantTokens.h"
#include "base/hooks/HooksRegistry.h"
#include "scripting/tokens/TokenStream.h"

short variant_index = 0;
std::string installed_category;
std::string installed_variant;
std::string lastSelectedCategoryKey;
bool forceKeepCurrentVariant = false;
BrushSelectorList brush_selector;
BrushSelectorList variant_selector;

JOT_HOOKS_RECORD(VariantSwitchHooks, variant_switch_hooks)

bool BrushSelectorList::select_key(std::string const& key) {
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].key == key) {
      selected = static_cast<int>(i);
      return true;
    }
  return false;
}

SelectorCell const* BrushSelectorList::selected_cell() const {
  if (selected < 0 || selected >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<size_t>(selected)];
}

namespace {

std::string text_of(unsigned char const* name) {
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

// Length-prefixed copy of `text` into `out` of `size` bytes; false when it does not fit.
bool set_text(unsigned char* out, size_t size, std::string const& text) {
  if (text.size() >= size || text.size() > 255) return false;
  out[0] = static_cast<unsigned char>(text.size());
  std::copy(text.begin(), text.end(), out + 1);
  return true;
}

std::string library_name() { return text_of(brush_library_name); }
std::string category_key() { return text_of(CurrentBrushSelection::getCategoryKey()); }
std::string variant_key() { return text_of(CurrentBrushSelection::getVariantKey()); }

void set_selection_category(std::string const& key, std::string const& name) {
  unsigned char k[256], n[256];
  if (set_text(k, sizeof k, key) && set_text(n, sizeof n, name)) CurrentBrushSelection::setCategory(k, n);
}

}  // namespace

void set_selection_variant(int index) {
  if (index < 1 || index > static_cast<int>(variant_selector.cells.size())) return;
  SelectorCell const& cell = variant_selector.cells[static_cast<size_t>(index - 1)];
  unsigned char key[256], name[256];
  if (cell.key.empty() || !set_text(key, sizeof key, cell.key)) return;
  if (cell.name.empty() || !set_text(name, sizeof name, cell.name)) {
    CurrentBrushSelection::setVariant(key);
    return;
  }
  CurrentBrushSelection::setVariant(key, name);
}

namespace {

void alert(bool wanted, short number, std::string const& p1, std::string const& p2,
           std::string const& p3 = {}) {
  if (wanted && variant_switch_hooks().stop_alert) variant_switch_hooks().stop_alert(number, p1, p2, p3);
}

void update_brush_cache() {
  if (variant_switch_hooks().update_brush_cache) variant_switch_hooks().update_brush_cache();
}

bool open_variant(BrushDefinition& into, std::string const& variant) {
  auto open = variant_switch_hooks().open_variant_file;
  return open && open(into, library_name(), category_key(), variant);
}

void remember_installed() {
  installed_category = category_key();
  installed_variant = variant_key();
  if (auto told = variant_switch_hooks().variant_installed) told(installed_category, installed_variant);
}

void apply_clone_type() {
  if (auto f = variant_token_hooks().set_clone_type) f(bdef.clone_type);
}

bool is_plugin_brush(BrushDefinition const& definition) {
  return definition.stroke_type > 9 || definition.pen_type > 99;
}

// What a switch knows of the one under way.
struct SwitchUnderWay {
  // The variant open_default_brushes asks for: the category's switch installs it in place of the
  // remembered one, which is only cached on the way.
  std::string const* straight_to = nullptr;
  // Whether the last variant_selector_changed installed the selected variant whole, and nothing
  // was installed or changed in the brush since (the tool chosen for it may switch brushes).
  bool selector_installed = false;
  unsigned installs = 0;
  unsigned selector_install = 0;
  BrushDefinition selector_bdef;
};
SwitchUnderWay& under_way() {
  static SwitchUnderWay state;
  return state;
}

bool still_as_selector_installed() {
  SwitchUnderWay const& w = under_way();
  return w.selector_installed && w.installs == w.selector_install && !(bdef != w.selector_bdef);
}

// The brush selector's selection-changed handler.
void brush_selector_changed() {
  if (SelectorCell const* cell = brush_selector.selected_cell()) goto_brush_by_key(cell->key);
}

// The variant selector's selection-changed handler.
void variant_selector_changed() {
  under_way().selector_installed = false;
  if (variant_selector.selected >= 0) set_brush_variant(variant_selector.selected);
}

// Installs the selected variant's `incoming` definition, read from its file.
void restore_read_variant(BrushDefinition const& incoming);

// Refills the variant selector for the current category and installs its remembered variant.
void reset_variant_selector() {
  under_way().selector_installed = false;
  variant_selector = {};
  std::string remembered;
  if (auto list = variant_switch_hooks().list_variants)
    list(library_name(), category_key(), variant_selector.cells, remembered);
  if (variant_selector.cells.empty()) return;
  if (remembered.empty() || !variant_selector.select_key(remembered)) variant_selector.selected = 0;
  if (std::string const* straight_to = under_way().straight_to; straight_to && !forceKeepCurrentVariant) {
    SelectorCell const passed = *variant_selector.selected_cell();
    // Installed and left at once, the passed variant would leave its cached copy and nothing
    // else: only that copy is made. One that would leave more (or that cannot be read) is
    // installed on the way as before.
    auto cache = variant_switch_hooks().cache_passed_variant;
    if (passed.key != *straight_to && variant_selector.select_key(*straight_to) &&
        !(cache && cache(category_key(), passed.key)))
      variant_selector.select_key(passed.key);
  }
  variant_selector_changed();
}

}  // namespace

bool load_library_categories(std::string const& library) {
  std::vector<SelectorCell> categories;
  auto list = variant_switch_hooks().list_categories;
  unsigned char key[256];
  if (!set_text(key, sizeof brush_library_name, library) || !is_valid_brush_key(key) || !list ||
      !list(library, categories) || categories.empty())
    return false;
  set_text(brush_library_name, sizeof brush_library_name, library);
  brush_selector = {};
  brush_selector.cells = std::move(categories);
  variant_selector = {};
  variant_index = 0;
  return true;
}

bool select_library(std::string const& library, bool alerts) {
  std::string const directory = library_directory_name(library);
  if (directory == library_name() && !brush_selector.cells.empty()) return true;
  // A failed open changes nothing: the current library stays as it was.
  if (open_brush_library(directory, false, alerts)) {
    // The selectors' lists are built again when the next variant is installed; the switch that
    // follows (a script's, a command's) chooses the category, so nothing is switched here.
    if (auto forget = variant_switch_hooks().forget_lists) forget();
    return true;
  }
  alert(alerts, kAlertLibraryNotSwitched, directory, {});
  return false;
}

bool open_brush_library(std::string const& library) {
  if (!select_library(library, true)) return false;
  brush_selector.selected = 0;
  brush_selector_changed();
  if (auto creator = variant_switch_hooks().creator_selectors) creator(true);
  return true;
}

bool open_default_brushes(std::string const& library, std::string const& category,
                          std::string const& variant) {
  if (!select_library(library, true)) return false;
  // A known category is gone to with its variant at once: selecting it first would install its
  // remembered variant, which the variant then replaces.
  if (brush_selector.select_key(category)) {
    // Nor is the category's first (or remembered) variant installed on the way: it is cached.
    under_way().straight_to = &variant;
    goto_brush_by_key(category, variant);
    under_way().straight_to = nullptr;
  } else {
    select_category(category, false);
    goto_brush_by_key(category_key(), variant);
  }
  return !installed_variant.empty();
}

bool address_variant(std::string const& library, std::string const& category, std::string const& variant,
                     bool alerts) {
  if (!select_library(library, alerts)) return false;
  // The switches on the way would each record the variant: it is recorded once, below.
  bool const broadcasting = temp_suspend_broadcasting();
  select_category(category, alerts);
  bool const result = select_variant(category, variant, alerts);
  temp_resume_broadcasting(broadcasting);
  type_to_method(bdef.pen_type);
  apply_clone_type();
  inval_method_popup();
  // Not built: changed_mask and the Brush Creator's selectors.
  if (result) rec_current_variant_complete();
  remember_installed();
  return result;
}

bool select_category(std::string const& category, bool alerts) {
  bool const found = brush_selector.select_key(category);
  if (!found) {
    alert(alerts, kAlertUnknownCategory, category, library_name());
    // The second category stands in; with only one, the first; with none, nothing.
    int const count = static_cast<int>(brush_selector.cells.size());
    brush_selector.selected = count > 1 ? 1 : count - 1;
  }
  brush_selector_changed();
  return found;
}

bool select_variant(std::string const& category, std::string const& variant, bool alerts) {
  bool found = true;
  if (!variant.empty() && !variant_selector.select_key(variant)) {
    alert(alerts, kAlertUnknownVariant, category, library_name(), variant);
    found = false;
  }
  variant_selector_changed();
  restore_current_variant();
  return found;
}

void goto_brush_by_key(std::string const& category, std::string const& variant) {
  if (category.empty() || !brush_selector.select_key(category)) return;
  set_selection_category(category, brush_selector.selected_cell()->name);
  lastSelectedCategoryKey = category;
  set_brush_stuff();
  const bool there = under_way().straight_to && still_as_selector_installed() &&
                     installed_variant == variant && installed_category == category;
  if (variant.empty() || !variant_selector.select_key(variant))
    variant_selector.selected = variant_selector.cells.empty() ? -1 : 0;
  if (!there) variant_selector_changed();
  note_category_shown();
  // Not built: the variant label and update categories 363, 364 and 134.
}

void goto_brush_by_key(std::string const& category) {
  if (category.empty() || !brush_selector.select_key(category)) return;
  std::string const kept_key = category_key();
  std::string const kept_name = text_of(CurrentBrushSelection::getCategoryDisplayName());
  lastSelectedCategoryKey = category;
  set_selection_category(category, brush_selector.selected_cell()->name);
  set_brush_stuff();
  if (forceKeepCurrentVariant) set_selection_category(kept_key, kept_name);
  note_category_shown();
  // Not built: the variant label and update categories 363, 364 and 134.
}

void set_brush_stuff() {
  update_brush_cache();
  reset_variant_selector();
  if (forceKeepCurrentVariant) return;
  set_selection_variant(variant_index);
  // The selector's switch installed the variant from its file just now: reading and building
  // it again would change nothing.
  if (!still_as_selector_installed()) restore_current_variant();
  if (!variant_selector.cells.empty()) {
    if (variant_switch_hooks().tool_for_variant) variant_switch_hooks().tool_for_variant();
    // Not built: changed_mask.
    if (variant_switch_hooks().reset_interface) variant_switch_hooks().reset_interface();
    set_selection_variant(variant_index);
    rec_current_variant_complete();
    if (variant_switch_hooks().update_brush_prop_bar) variant_switch_hooks().update_brush_prop_bar();
  }
  apply_clone_type();
}

void set_brush_variant(int index) {
  if (forceKeepCurrentVariant) return;
  SwitchUnderWay& w = under_way();
  w.selector_installed = install_current_variant(index + 1);
  if (w.selector_installed) {
    variant_selector.selected = index;
    w.selector_install = w.installs;
    w.selector_bdef = bdef;
  }
  update_brush_datasources();
  // Not built: stop_update, the variant label, update categories 364 and 363.
}

bool install_current_variant(int index) {
  if (index <= 0 || index > get_variant_count()) return false;
  if (variant_index > 0) update_brush_cache();
  variant_index = static_cast<short>(index);
  std::string key;
  get_brush_variant_key(index, key);
  BrushDefinition incoming;
  if (!open_variant(incoming, key)) return false;
  if (is_plugin_brush(incoming)) {
    auto loaded = variant_switch_hooks().plugin_brush_is_loaded;
    if (!loaded || !loaded(incoming.identifier)) {
      alert(true, kAlertPluginBrushMissing, category_key(), library_name(), key);
      return false;
    }
  }
  if (auto save = variant_switch_hooks().save_current_variant) save(library_name(), category_key(), key);
  // The file just read is the one restoring would read again (saving wrote the category's data).
  if (!variant_selector.cells.empty() && !forceKeepCurrentVariant) {
    set_selection_variant(variant_index);
    restore_read_variant(incoming);
  }
  type_to_method(bdef.pen_type);
  apply_clone_type();
  if (variant_switch_hooks().tool_for_variant) variant_switch_hooks().tool_for_variant();
  if (variant_switch_hooks().update_brush_prop_bar) variant_switch_hooks().update_brush_prop_bar();
  set_selection_variant(variant_index);
  // Not built: changed_mask.
  rec_current_variant_complete();
  remember_installed();
  return true;
}

void restore_current_variant() {
  if (variant_selector.cells.empty() || forceKeepCurrentVariant) return;
  if (variant_index == 0) variant_index = 1;
  set_selection_variant(variant_index);
  // Read aside first: an unreadable file leaves bdef as it was.
  BrushDefinition incoming;
  if (!open_variant(incoming, variant_key())) return;
  restore_read_variant(incoming);
}

namespace {

void restore_read_variant(BrushDefinition const& incoming) {
  ++under_way().installs;
  bdef = incoming;
  if (is_plugin_brush(bdef))
    if (auto opened = variant_switch_hooks().plugin_brush_variant_opened) opened(&bdef);
  if (auto build = variant_switch_hooks().build_current_variant) build(true);
  remember_installed();
}

}  // namespace

int get_variant_count() { return static_cast<int>(variant_selector.cells.size()); }

int get_selected_variant_index() { return variant_selector.selected + 1; }

bool get_brush_variant_key(int index, std::string& key) {
  if (index < 1 || index > get_variant_count()) return false;
  key = variant_selector.cells[static_cast<size_t>(index - 1)].key;
  return !key.empty();
}
