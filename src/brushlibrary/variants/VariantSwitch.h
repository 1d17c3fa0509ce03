// The current variant (library, category, variant) and every switch of it: by key from commands
// and scripts, by position from the two selectors, and the install of a variant into `bdef`.
// The selectors are kept here as plain lists; drawing them belongs to the palettes above.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BrushDefinition;

// Alerts of switching; their parameters are ^1 category, ^2 library, ^3 variant.
constexpr short kAlertUnknownCategory = 199;
constexpr short kAlertUnknownVariant = 344;
constexpr short kAlertPluginBrushMissing = 566;
// A category icon that is not 30 x 30 pixels: ^1 the category, which is left out.
constexpr short kAlertCategoryIconSize = 630;
// Switching to another library failed (after the open's own alert): ^1 the library.
constexpr short kAlertLibraryNotSwitched = 198;

// One row of a selector: the file-system key and the name the user sees.
struct SelectorCell {
  std::string key;
  std::string name;
  // The category's icon as a pic buffer (bounds, then 32-bit pixels); empty when it has none. A
  // listed category's is read from `icon_file` at its first use (selector_icon).
  mutable std::vector<std::uint8_t> icon = {};
  mutable std::string icon_file = {};
};

// The cell's icon, read from its file the first time (a library lists every category's icon, most
// never shown); empty when it has none or the file does not decode.
std::vector<std::uint8_t> const& selector_icon(SelectorCell const& cell);
// Whether the cell's icon still waits in its file.
inline bool selector_icon_waits(SelectorCell const& cell) { return !cell.icon_file.empty(); }
// What reads that icon when it is first shown, the cell left as it is: a copy of the list made
// at start-up reads none of its icons before one is drawn.
std::function<std::vector<std::uint8_t>()> selector_icon_reader(SelectorCell const& cell);

// A selector without drawing: its rows and the selected one (-1 for none).
struct BrushSelectorList {
  std::vector<SelectorCell> cells;
  int selected = -1;

  // Selects the row holding `key`; false (selection unchanged) when none does.
  bool select_key(std::string const& key);
  SelectorCell const* selected_cell() const;
};

// CurrentBrushSelection takes key and name of 1-based row `index` of the variant selector, each
// only when the row has one.
void set_selection_variant(int index);

// What switching needs of the library on disk and of the program above it. Until installed a
// library lists nothing, no variant opens and no plug-in brush is loaded; start-up puts the
// disk's (variant_switch_disk) in.
struct VariantSwitchHooks {
  // The folder checks of opening a library (by its directory name): 0 when it may be opened, else
  // a LibraryOpenFailure with its alert's parameter in `text`. Unset: every library passes.
  int (*check_library)(std::string const& directory, std::string& text) = nullptr;
  // The library the preferences name (scripts play back in it).
  std::string (*preferred_library)() = nullptr;
  // A library was made current: the preferences keep its name.
  void (*library_opened)(std::string const& directory) = nullptr;
  // The selectors are built again for the current library, category and variant.
  void (*refresh_selectors)() = nullptr;
  // The lists the selectors keep of libraries and categories are forgotten.
  void (*forget_lists)() = nullptr;
  // The main category selector was made or reset: the category remembered from the last run is
  // selected in it.
  void (*load_remembered_category)() = nullptr;
  // The categories of `library`, the user's before the application's, each group in folder
  // order; false when it cannot be read.
  bool (*list_categories)(std::string const& library, std::vector<SelectorCell>& out) = nullptr;
  // The variants of a category and the key of its remembered current variant ("" for none).
  bool (*list_variants)(std::string const& library, std::string const& category,
                        std::vector<SelectorCell>& out, std::string& remembered) = nullptr;
  // Reads a variant into `into`, cached copy first, then the user's and the application's base.
  bool (*open_variant_file)(BrushDefinition& into, std::string const& library, std::string const& category,
                            std::string const& variant) = nullptr;
  // Remembers `variant` as the category's current variant.
  void (*save_current_variant)(std::string const& library, std::string const& category,
                               std::string const& variant) = nullptr;
  // The unsaved changes of the variant in use go to the brush cache.
  void (*update_brush_cache)() = nullptr;
  // The default brushes go past `variant` of `category` without installing it: its cached copy
  // is made as installing and leaving it would make it. False when that would do more (it is then
  // installed on the way); unset, every passed variant is installed.
  bool (*cache_passed_variant)(std::string const& category, std::string const& variant) = nullptr;
  // Builds the brush from `bdef` (pen picture, brush type, colours, brush objects).
  void (*build_current_variant)(bool rebuild) = nullptr;
  bool (*plugin_brush_is_loaded)(unsigned char const* identifier) = nullptr;
  // A variant of a plug-in brush was read into `d`: its brush numbered as registered now, locked,
  // and handed its data.
  void (*plugin_brush_variant_opened)(BrushDefinition* d) = nullptr;
  // Brings the brush controls and the brush globals up to date with `bdef`.
  void (*reset_interface)() = nullptr;
  // A variant was installed: the brush tool becomes current when the current tool allows it.
  void (*tool_for_variant)() = nullptr;
  // Rebuilds the property bar's brush row for the brush now current.
  void (*update_brush_prop_bar)() = nullptr;
  // The brush now holds that variant's settings (the controls that show the brush follow it).
  void (*variant_installed)(std::string const& category, std::string const& variant) = nullptr;
  // Caution alert 529 before the current variant becomes the user's default (its text says
  // whether it replaces a shipped variant); true for the first button. Unset: never confirmed.
  bool (*confirm_default)(bool application_brush) = nullptr;
  void (*stop_alert)(short alert, std::string const& p1, std::string const& p2,
                     std::string const& p3) = nullptr;
  // The engine's side of a setting change: the dab transform, the pen type and the store
  // procedures that follow `bdef`, the brush ghost drawn again at the next move, and a build of
  // the dab from `bdef` (0 or the engine's error code; `interactive` shows progress).
  void (*update_transform)() = nullptr;
  void (*set_pen_type)() = nullptr;
  void (*set_standard_store_level_procs)() = nullptr;
  void (*invalidate_brush_ghost)() = nullptr;
  short (*build_brush)(bool interactive) = nullptr;
  // The brush state's opacity and grain (16.16) once their sliders are let go.
  void (*set_brush_state_opacity)(int32_t opacity) = nullptr;
  void (*set_brush_state_grain)(int32_t grain) = nullptr;
  // Whether the engine samples the current variant through its pixel well; unset, it does not.
  bool (*use_pixel_well)() = nullptr;
  // The Brush Creator's visible selector row shows the current category and variant again
  // (`reset`: the categories are read again first); unset while there is no creator.
  void (*creator_selectors)(bool reset) = nullptr;
};

VariantSwitchHooks& variant_switch_hooks();

// The library on disk as the switch reads it: the entries of the same names in the hooks.
namespace variant_switch_disk {
bool list_categories(std::string const& library, std::vector<SelectorCell>& out);
bool list_variants(std::string const& library, std::string const& category, std::vector<SelectorCell>& out,
                   std::string& remembered);
bool open_variant(BrushDefinition& into, std::string const& library, std::string const& category,
                  std::string const& variant);
void save_current_variant(std::string const& library, std::string const& category,
                          std::string const& variant);
}  // namespace variant_switch_disk

// Global state of the current selection; the library's name is the disk code's
// `brush_library_name`, the category and variant are in CurrentBrushSelection.
extern short variant_index;  // 1-based row of the variant selector; 0 for none
// Keys are held whole (up to 255 letters), so they always name what `bdef` was loaded from.
extern std::string installed_category;
extern std::string installed_variant;
extern std::string lastSelectedCategoryKey;
extern bool forceKeepCurrentVariant;
extern BrushSelectorList brush_selector;
extern BrushSelectorList variant_selector;

// Libraries. `select_library` opens `library` (file or directory name) unless it is current,
// and with `alerts` says so when it cannot (the library stays as it was).
bool select_library(std::string const& library, bool alerts);
// Lists the categories of `library` into the brush selector and makes it the current library;
// false, nothing changed, when it has none.
bool load_library_categories(std::string const& library);
// "Oils.lib" → "Oils Brushes"; a directory name is its own.
std::string library_directory_name(std::string const& name);
bool open_brush_library(std::string const& library);
// Start-up: opens `library` with `category` and `variant` current (first run, nothing remembered).
bool open_default_brushes(std::string const& library, std::string const& category,
                          std::string const& variant);

// By key.
bool address_variant(std::string const& library, std::string const& category, std::string const& variant,
                     bool alerts);
bool select_category(std::string const& category, bool alerts);
bool select_variant(std::string const& category, std::string const& variant, bool alerts);
void goto_brush_by_key(std::string const& category, std::string const& variant);
void goto_brush_by_key(std::string const& category);

// By position.
void set_brush_variant(int index);        // 0-based
bool install_current_variant(int index);  // 1-based
void set_brush_stuff();
void restore_current_variant();
int get_variant_count();
int get_selected_variant_index();
bool get_brush_variant_key(int index, std::string& key);

// Saves `bdef` as the current variant's base file in the user's folder, replacing the old one only
// once the new one is written, and drops its cached copy; false when not confirmed or not saved.
bool set_default_variant();
