/*
 * Turns the rows of UpdateRules.def into menu update functions and runs them. The rows are
 * expanded three times here: into a constexpr table of rules, into one function per rule, and into
 * a list of those functions in table order. A generated function hands its own table row to
 * run_rule, which runs the default step, then decides enabling, check mark, title and last
 * adjustment, in that order. Terms are parsed while compiling; category values are read afresh
 * from the program's state on each run.
 */
#include "app/menus/UpdateRules.h"

#include <iterator>
#include <string_view>

#include "app/brushes/PaperCommands.h"
#include "app/core/CommandsGeneric.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "app/core/ToggleTitles.h"
#include "app/edit/ClipboardHooks.h"
#include "app/files/FileCommands.h"
#include "app/menus/UpdateCategories.h"
#include "app/selection/ImagePortfolio.h"
#include "app/selection/SelectionLibraryCommands.h"
#include "app/strokes/SavedStrokeMenu.h"
#include "app/windows/CompositionGridCommands.h"
#include "app/commands/CommandsMenuState.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVString.h"
#include "materials_selectors/BrushLooks.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/windows/PaletteWindows.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/model/Canvas.h"
#include "picture/tree/LayerQueries.h"
#include "platform/menus/Menu.h"
#include "sketchbook/Sketchbook.h"

namespace update_rules {
namespace {

// State the rows read beyond the categories.
bool page_can_be_removed() {
  const Sketchbook* book = Sketchbook::getInstance();
  return book && book->isAllowedToRemoveCurrentPage();
}
bool brush_creator_area_current() {
  const TsryEditArea* area = TsryEditArea::GetCurrent();
  return area && area->IsBrushLab();
}
bool current_layer_is_wet_medium() {
  const canvas* doc = canvas::main_buffer;
  if (!doc || !doc->current_layer) return false;
  const LayerMedium medium = kind_of(doc->current_layer).medium;
  return medium == LayerMedium::kWatercolour || medium == LayerMedium::kLiquidInk;
}
bool document_is_movie() {
  const canvas* doc = canvas::main_buffer;
  return doc && doc->frame_stack;
}
// The property bar shows only the settings of a tool that has some: its item waits for one.
// Selected shapes or several selected layers keep Clear disabled, except under the direct selection
// tools when only shapes are selected (C47): it takes their selected points off, however many.
bool clear_held_back_by_layers() {
  const bool shapes = get_update_cat_value(46) == 1;
  if (shapes && get_update_cat_value(47) != 0 && app::direct_selection_current()) return false;
  // Only an exact 0 for C17 lets Clear through: 1 and 2 (no value) both hold it back. C46 is
  // stricter, as 2 there does not count as shapes.
  return shapes || get_update_cat_value(17) != 0;
}
bool property_bar_can_show() { return palettes::property_bar_has_state(); }
bool look_recording_built() { return brush_look_script_hooks().record_brush_look != nullptr; }
bool look_import_built() { return brush_look_script_hooks().import_brush_look != nullptr; }
bool look_text_built() { return brush_look_script_hooks().session_to_text_file != nullptr; }
bool look_editing_built() { return look_text_built() && look_import_built(); }
// This mark and the compact one test the same bits, so at most one is set; a masked value that is
// neither 0 nor 0x20 clears both.
int standard_colours_checked() { return (prefs.option_bits & kPrefPaletteStyleMask) == 0 ? 1 : 0; }
int compact_colours_checked() { return (prefs.option_bits & kPrefPaletteStyleMask) == 0x20 ? 1 : 0; }
// Without the recent brushes' list the mark stays as it is.
template <short mode>
int tracker_mode_checked() {
  // The -1 makes run_rule skip checkItem altogether.
  if (!*get_tracker_buddy("main")) return -1;
  return get_list_mode() == mode ? 1 : 0;
}
// The tracker's lock item says Unlock while the selected brush is locked.
void tracker_lock_wording(platform::Menu& menu, short item) {
  if (BLTrackerBuddy* tracker = *get_tracker_buddy("main")) tracker->AdjustLockVariantWording(&menu, item);
}
int tracing_paper_checked() {
  if (!tracing_paper_usable()) return 0;
  // The conditional applies to the whole "or": no document, or C86 at 1, gives a mark; C86 at 0 or
  // 2 gives none.
  return !canvas::main_buffer || get_update_cat_value(86) == 1 ? 1 : 0;
}

std::wstring general(const wchar_t* key) {
  return Vonti::Tessary::Framework::String::Table::instance().getString(L"General", key);
}
void layer_mask_title(std::wstring& title) {
  const canvas* doc = canvas::main_buffer;
  // Without a document or a current layer the title stays empty, and run_rule then keeps the
  // item's text.
  if (doc && doc->current_layer) reset_enable_disable_layer_mask(title, nullptr);
}
void palettes_title(std::wstring& title) {
  title = general(palettes::any_palette_visible() ? L"Hide Palettes" : L"Show Palettes");
}
void brush_creator_title(std::wstring& title) { title = general(L"Show Brush Creator"); }

enum : unsigned char { kFollowsModal = 0, kIgnoresModal = 1 };
constexpr Enabling kRule = Enabling::rule;
constexpr Enabling kGeneric = Enabling::generic;
constexpr Enabling kUnchanged = Enabling::unchanged;

// One table row before parsing. The defaults let a row stop after its first five columns; extras
// are named designators and must follow the order of these fields, as C++ requires.
struct RuleRow {
  const char* name = nullptr;
  Enabling enabling = Enabling::rule;
  const char* enabled_text = "";
  const char* disabled_text = "";
  unsigned char modal = kFollowsModal;
  bool (*enabled_by)() = nullptr;
  bool (*disabled_by)() = nullptr;
  const char* checked_when = "";
  int (*checked_by)() = nullptr;
  void (*title)(std::wstring&) = nullptr;
  void (*adjust_item)(platform::Menu&, short) = nullptr;
};

constexpr Rule to_rule(const RuleRow& row) {
  // Filled by position, so this list must match the field order of Rule. Some neighbours share a
  // type, such as enabled_by and disabled_by, and swapping them would still compile.
  return Rule{row.name,
              row.enabling,
              parse_terms(row.enabled_text),
              parse_terms(row.disabled_text),
              row.modal == kIgnoresModal,
              row.enabled_by,
              row.disabled_by,
              parse_terms(row.checked_when),
              row.checked_by,
              row.title,
              row.adjust_item};
}

// The comma before the extra designators appears only when a row has some; the comma at the end
// separates the elements of kRules.
#define UPDATE_RULE(fn, enabling_, enabled, disabled, modal_, ...) \
  to_rule(RuleRow{.name = #fn,                                     \
                  .enabling = enabling_,                           \
                  .enabled_text = enabled,                         \
                  .disabled_text = disabled,                       \
                  .modal = modal_ __VA_OPT__(, ) __VA_ARGS__}),
constexpr Rule kRules[] = {
#include "app/menus/UpdateRules.def"
};
#undef UPDATE_RULE
constexpr std::size_t kRuleCount = std::size(kRules);

short category_value(short category) { return get_update_cat_value(category); }

// An empty list holds, so a rule without enabling terms is not held back by that column.
bool all_hold(const Terms& terms, short (*value_of)(short) = category_value) {
  for (std::size_t i = 0; i < terms.count; ++i)
    if (!holds(terms.terms[i], value_of(terms.terms[i].category))) return false;
  return true;
}
// An empty list gives false, so a rule without disabling terms is never disabled by that column.
bool any_holds(const Terms& terms, short (*value_of)(short)) {
  for (std::size_t i = 0; i < terms.count; ++i)
    if (holds(terms.terms[i], value_of(terms.terms[i].category))) return true;
  return false;
}

// Compares the text of the names, not their addresses. A name that is not in the table gives
// kRuleCount, one past the last rule, so callers must pass a name taken from UpdateRules.def.
constexpr std::size_t rule_index(std::string_view name) {
  std::size_t at = 0;
  while (at < kRuleCount && name != kRules[at].name) ++at;
  return at;
}

}  // namespace
}  // namespace update_rules

// Expanded at global scope to match the declarations in the header. The index is a compile-time
// constant, so calling an update function costs no search.
#define UPDATE_RULE(fn, ...)                                   \
  void fn(const CMDUpdateParams& params) {                     \
    constexpr std::size_t kAt = update_rules::rule_index(#fn); \
    update_rules::run_rule(update_rules::kRules[kAt], params); \
  }
#include "app/menus/UpdateRules.def"
#undef UPDATE_RULE

namespace update_rules {
namespace {

// In the order of kRules.
constexpr CommandUpdate kFunctions[] = {
#define UPDATE_RULE(fn, ...) &::fn,
#include "app/menus/UpdateRules.def"
#undef UPDATE_RULE
};
// Checks the lengths only; the matching order comes from both arrays including the same rows.
static_assert(std::size(kFunctions) == kRuleCount);

}  // namespace

bool holds(const Term& term, short value) {
  // A value of 2 passes not_zero but fails zero and one. So "Cn!=0" accepts a category without a
  // value, whichever column it stands in.
  switch (term.test) {
    case Test::not_zero:
      return value != 0;
    case Test::zero:
      return value == 0;
    case Test::one:
      return value == 1;
  }
  return false;
}

std::span<const Rule> rules() { return kRules; }

bool categories_enable(const Rule& rule, short (*value_of)(short category)) {
  // With enabled_if "C5!=0" and disabled_if "C9=1", the values C5 = 2 and C9 = 0 enable the item;
  // C9 = 1 disables it whatever C5 is.
  return all_hold(rule.enabled_if, value_of) && !any_holds(rule.disabled_if, value_of);
}

const Rule* find_rule(const std::string& name) {
  for (const Rule& rule : kRules)
    if (name == rule.name) return &rule;
  return nullptr;
}

CommandUpdate update_function(const Rule& rule) {
  // The index is the rule's distance from the start of kRules, so the argument must be a reference
  // into that table, as rules() and find_rule give. A copied Rule would give a meaningless index.
  return kFunctions[static_cast<std::size_t>(&rule - kRules)];
}

void run_rule(const Rule& rule, const CMDUpdateParams& params) {
  CMDGenericUpdate(params);
  if (!params.flag) return;
  platform::Menu* menu = platform::MenuList::instance().find(params.menuID);
  if (!menu) return;
  // Leaving here skips the mark, title and adjustment as well as the enabling. Generic rules carry
  // on while modal, because their enabling is not decided below.
  if (in_modal_menu_state && !rule.ignores_modal && rule.enabling != Enabling::generic) return;
  if (rule.enabling == Enabling::rule) {
    // The state functions are asked last and only if the categories already allow the item.
    const bool enabled = categories_enable(rule, category_value) && (!rule.enabled_by || rule.enabled_by()) &&
                         (!rule.disabled_by || !rule.disabled_by());
    if (enabled) menu->enableItem(params.item);
    else menu->disableItem(params.item);
  }
  if (rule.checked_when.count > 0) {
    // A mark term without a value leaves the mark as it is.
    const short value = get_update_cat_value(rule.checked_when.terms[0].category);
    // Only the first term is checked for a missing value. With "C86=1" a value of 2 leaves the
    // mark alone; with "C86!=0" the same 2 goes on to all_hold and sets it.
    if (rule.checked_when.terms[0].test != Test::one || value != kNoCategoryValue)
      menu->checkItem(params.item, all_hold(rule.checked_when));
  }
  // Runs after the category mark, so a result of 0 or 1 here replaces it.
  if (rule.checked_by) {
    const int mark = rule.checked_by();
    if (mark >= 0) menu->checkItem(params.item, mark == 1);
  }
  if (rule.title) {
    std::wstring title;
    rule.title(title);
    if (!title.empty()) menu->setItemText(params.item, w_to_mb(title));
  }
  // Comes last so that it can override the enabling, mark or text set above.
  if (rule.adjust_item) rule.adjust_item(*menu, params.item);
}

}  // namespace update_rules
