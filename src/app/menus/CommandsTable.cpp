/*
 * Builds the command table from CommandsRows.def and runs, tests and rebinds commands through it.
 * A lookup by key uses a map made on first use, while a lookup by number or by function name scans
 * the rows in order. Running by key passes through CanExecute, which lets the row's update
 * function work on a hidden one-item menu and reads back whether the item stayed enabled; running
 * by number skips that test. The rows are the shared state: rebinding a function writes into them,
 * so later lookups of any sort see the change.
 */
#include "app/menus/CommandsTable.h"

#include <cstring>
#include <stdexcept>

#include "app/commands/CommandsMenuState.h"
#include "app/core/CommandsShortcuts.h"
#include "platform/menus/Menu.h"

// Every part of the program whose commands the rows name.
#include "app/brushes/BrushBuildCommands.h"
#include "app/colour/GradientCommands.h"
#include "app/menus/LastEffect.h"
#include "app/mosaic/MosaicDialog.h"
#include "app/mosaic/TessellationDialog.h"
#include "app/layers/LayerOptionsDialogs.h"
#include "app/commands/QuitCommand.h"
#include "app/windows/CompositionGridCommands.h"
#include "app/windows/ShortcutsDialog.h"
#include "app/menus/UpdateFunctions.h"
#include "app/menus/UpdateRules.h"
#include "app/windows/GridCommands.h"
#include "app/windows/InfoCommands.h"
#include "app/windows/AnnotationCommands.h"
#include "app/windows/ViewCommands.h"
#include "app/brushes/AlignToPathToggle.h"
#include "app/brushes/BrushLibraryDialog.h"
#include "app/brushes/BrushLibraryImport.h"
#include "app/looks/BrushLookCommands.h"
#include "app/brushes/BrushSizeCommands.h"
#include "app/brushes/CaptureDabCommand.h"
#include "app/brushes/clone/CloneColourCommand.h"
#include "app/brushes/clone/CloneCommands.h"
#include "app/brushes/MaterialLibraryCommands.h"
#include "app/brushes/MakePaperCommand.h"
#include "app/brushes/PaperCommands.h"
#include "app/brushes/PortfolioLibraryCommands.h"
#include "app/colour/PatternCommands.h"
#include "app/brushes/PortfolioLibraryCommands.h"
#include "app/files/portfolios/PortfolioCheckOut.h"
#include "app/brushes/PluginCommands.h"
#include "app/brushes/clone/SourceImageCommands.h"
#include "app/autopaint/UnderpaintingControls.h"
#include "app/strokes/SavedStrokeMenu.h"
#include "app/strokes/SavedStrokes.h"
#include "app/strokes/StrokePlaybackCommands.h"
#include "app/strokes/StrokeSelectionCommand.h"
#include "app/brushes/VariantCommands.h"
#include "app/brushes/WetMediaCommands.h"
#include "app/brushes/ImpastoLightingDialog.h"
#include "app/colour/ColorSetCommands.h"
#include "app/colour/ColorSetPaletteCommands.h"
#include "app/colour/ColourPaletteCommands.h"
#include "app/colour/GradientEditorDialog.h"
#include "app/colour/WeaveCommands.h"
#include "app/colour/WeaveEditorDialog.h"
#include "app/colour/MixerPaletteCommands.h"
#include "app/colour/SwatchSizeDialog.h"
#include "app/core/CommandsGeneric.h"
#include "app/dialogs/AlignDialog.h"
#include "app/edit/ArrowKeyCommands.h"
#include "app/edit/ClipboardCommands.h"
#include "app/edit/EditCommands.h"
#include "app/edit/GrabVideo.h"
#include "app/edit/PrefsCommands.h"
#include "app/edit/ToolCommands.h"
#include "app/edit/SetTransformDialog.h"
#include "app/effects/EffectCommands.h"
#include "app/effects/surface/LightingLibrary.h"
#include "app/files/FileCommands.h"
#include "app/files/FrameMovie.h"
#include "app/files/GoToFrameDialog.h"
#include "app/files/PrintCommands.h"
#include "app/files/GrainPositionDialog.h"
#include "app/files/HuemotiveMovie.h"
#include "app/files/MovieNozzle.h"
#include "app/files/MovieScript.h"
#include "app/files/MovieCommands.h"
#include "app/files/MovieStroke.h"
#include "app/layers/LayerCommands.h"
#include "app/layers/LayerMaskCommands.h"
#include "app/scripts/ScriptCommands.h"
#include "app/selection/ChannelCommands.h"
#include "app/selection/MaskAttributeDialogs.h"
#include "app/selection/LoadSaveSelectionDialogs.h"
#include "app/selection/SelectCommands.h"
#include "app/shapes/BlendDialog.h"
#include "app/shapes/DuplicateTransformDialog.h"
#include "app/shapes/PathCommands.h"
#include "app/selection/ImagePortfolio.h"
#include "app/selection/SelectionLibraryCommands.h"
#include "app/shapes/ShapeCommands.h"
#include "app/text/TextCommands.h"
#include "app/windows/CustomPaletteDialogs.h"
#include "app/windows/PaletteCommands.h"
#include "app/windows/PaletteLayoutCommands.h"
#include "app/windows/ThumbnailModeCommands.h"
#include "app/windows/AddWorkspaceDialog.h"
#include "app/windows/CustomizeWorkspaceDialog.h"
#include "app/windows/WorkspaceCommands.h"

// The row of the workspaces' menu keeps the name its command had as the workspace manager's.
namespace CWorkspaceManager {
using ::CMDExportWorkspace;
using ::CMDImportWorkspace;
using ::CMDNewWorkspace;
using ::CMDSelectWorkspace;
}  // namespace CWorkspaceManager

// A row names its handler and update function: both are part of the program. A NOT_BUILT row
// names a handler that is not yet (the row is not available; its update function still keeps
// its menu item); a NONE_BUILT row names neither function.
#define COMMAND_ROW(key, number, handler, update) \
  UIITEM_DATA(key, number, #handler, #update, handler, update),
// Both function names are kept as text even where the pointer is null, so binding by name can
// still find such a row and fill it in.
#define COMMAND_ROW_NOT_BUILT(key, number, handler, update) \
  UIITEM_DATA(key, number, #handler, #update, nullptr, update),
#define COMMAND_ROW_NONE_BUILT(key, number, handler, update) \
  UIITEM_DATA(key, number, #handler, #update, nullptr, nullptr),
// Constant initialisation fills the rows before the constructors of global objects run, so such
// code can already look commands up. The array is not const because binding by name overwrites the
// function pointers in it.
constinit UIITEM_DATA g_itemData[kCommandRowCount] = {
#include "app/menus/CommandsRows.def"
};
#undef COMMAND_ROW
#undef COMMAND_ROW_NOT_BUILT
#undef COMMAND_ROW_NONE_BUILT

// The same rows are read a second time, each one expanding to +1, so three rows would give 0 +1 +1
// +1 == 3. Too many rows would not fit the array anyway; too few could leave entries without a
// command at its end, which this count rules out.
#define COMMAND_ROW(key, number, handler, update) +1
#define COMMAND_ROW_NOT_BUILT(key, number, handler, update) +1
#define COMMAND_ROW_NONE_BUILT(key, number, handler, update) +1
static_assert(0
#include "app/menus/CommandsRows.def"
                  == kCommandRowCount,
              "CommandsRows.def and kCommandRowCount disagree");
#undef COMMAND_ROW
#undef COMMAND_ROW_NOT_BUILT
#undef COMMAND_ROW_NONE_BUILT

// The map holds pointers into the row array, not copies, so a function bound later shows through
// an entry made earlier. Binding leaves the keys alone, so the map never needs rebuilding.
const UIItemMap::Map& UIItemMap::map() const {
  std::call_once(made_, [this] {
    auto made = std::make_unique<Map>();
    for (std::size_t i = 0; i < count_; ++i) made->emplace(rows_[i].key, &rows_[i]);  // keeps the first
    // Stored only when complete: if building throws, call_once leaves its flag unset and the next
    // lookup starts over.
    map_ = std::move(made);
  });
  return *map_;
}

constinit const UIItemMap g_UIItemMap(g_itemData, kCommandRowCount);

namespace {

// When rows share a number, the earliest one stands for it. Null tells the callers that the number
// is unknown.
UIITEM_DATA* FirstRowWithNumber(unsigned number) {
  for (UIITEM_DATA& row : g_itemData)
    if (row.number == number) return &row;
  return nullptr;
}

// One routine serves handlers and update functions: the member pointers say which name to compare
// and which function field to write. The scan goes on after a match, so if three rows name the
// same function, all three change.
template <class Fn>
void BindByName(const std::string& name, const char* UIITEM_DATA::*nameField, Fn UIITEM_DATA::*fnField, Fn fn,
                const char* what) {
  bool found = false;
  for (UIITEM_DATA& row : g_itemData) {
    if (name == row.*nameField) {
      row.*fnField = fn;
      found = true;
    }
  }
  // Thrown after the scan and only when nothing matched, so a failed call has changed no row.
  if (!found)
    throw std::invalid_argument(std::string("no command row names the ") + what + " \"" + name + "\"");
}

// Answers with the first matching row's function. Null has two meanings here: no row has the name,
// or the row has it with no function bound.
template <class Fn>
Fn CurrentByName(const std::string& name, const char* UIITEM_DATA::*nameField, Fn UIITEM_DATA::*fnField) {
  for (const UIITEM_DATA& row : g_itemData)
    if (name == row.*nameField) return row.*fnField;
  return nullptr;
}

// Callers rely on item 1 being there. It is appended only while the menu is empty, so repeated
// tests do not pile up items.
platform::Menu& HiddenTestMenu() {
  platform::Menu& menu = platform::MenuList::instance().insert(kCanExecuteMenuID, " ",
                                                               platform::MenuList::Placement::Hierarchical);
  if (menu.itemCount() == 0) menu.appendItem(" ");
  return menu;
}

}  // namespace

void bind_command_handler(const std::string& name, CommandHandler handler) {
  BindByName(name, &UIITEM_DATA::handlerName, &UIITEM_DATA::handler, handler, "handler");
}

void bind_command_update(const std::string& name, CommandUpdate update) {
  BindByName(name, &UIITEM_DATA::updateName, &UIITEM_DATA::update, update, "update function");
}

UIITEM_DATA* find_command_row(const std::string& key) {
  const auto found = g_UIItemMap.find(key);
  return found == g_UIItemMap.end() ? nullptr : found->second;
}

// The answer is whatever the update function leaves on the hidden item, so that function really
// runs each time a command is tested.
bool CanExecute(UIITEM_DATA& row) {
  // Has to come first, since row.update is called below without a null check of its own.
  if (!row.available()) return false;
  platform::Menu& menu = HiddenTestMenu();
  const ItemData* record = CSCKManager::GetItem(row.key);
  // The update function is handed the item record, so without one it is not asked and the command
  // counts as enabled.
  if (!record) return true;
  // Each test starts from an enabled item: an update function that leaves the
  // item alone must not answer with the state the previous test left.
  menu.enableItem(1);
  CMDUpdateParams params;
  params.flag = true;
  params.menuID = kCanExecuteMenuID;
  params.item = 1;
  params.itemRecord = record;
  row.update(params);
  return menu.isItemEnabled(1);
}

// The order of the checks decides the status: a key without a row is unknown, a row lacking
// functions is not_available, and only then can the update function make it disabled. The status
// ran means the handler was called, not that it succeeded.
CommandStatus execute_command(const std::string& key, const CMDParams& params) {
  UIITEM_DATA* row = find_command_row(key);
  if (!row) return CommandStatus::unknown;
  if (!row->available()) return CommandStatus::not_available;
  // While a menu is being torn off, the short circuit skips CanExecute, so the update function is
  // not called at all.
  if (!tearing_off_menu && !CanExecute(*row)) return CommandStatus::disabled;
  row->handler(params);
  return CommandStatus::ran;
}

CommandStatus execute_command(unsigned number, const CMDParams& params) {
  UIITEM_DATA* row = FirstRowWithNumber(number);
  if (!row) return CommandStatus::unknown;
  // Still needed although no enabled test follows: without it a null handler could be called.
  if (!row->available()) return CommandStatus::not_available;
  row->handler(params);
  return CommandStatus::ran;
}

// An unknown key counts as enabled here, yet execute_command answers unknown for it, so true does
// not promise that a command will run.
bool is_command_enabled(const std::string& key) {
  UIITEM_DATA* row = find_command_row(key);
  return !row || CanExecute(*row);
}

void update_command(const CMDUpdateParams& params) {
  if (!params.itemRecord) return;
  UIITEM_DATA* row = find_command_row(params.itemRecord->guid);
  // Tests the update pointer rather than available(), so a row that has no handler still gets its
  // menu item refreshed.
  if (row && row->update) row->update(params);
}

CommandHandler get_handler(const std::string& key) {
  UIITEM_DATA* row = find_command_row(key);
  return row && row->available() ? row->handler : nullptr;
}

std::string get_guid(unsigned number) {
  const UIITEM_DATA* row = FirstRowWithNumber(number);
  return row ? row->key : std::string();
}

// The previous function must be read before the bind overwrites it. For an unknown name the bind
// throws, the object is never completed and its destructor does not run.
ScopedCommandHandler::ScopedCommandHandler(std::string name, CommandHandler handler)
    : name_(std::move(name)) {
  previous_ = CurrentByName(name_, &UIITEM_DATA::handlerName, &UIITEM_DATA::handler);
  bind_command_handler(name_, handler);
}

// Puts the saved pointer back, null included. Objects for one name must end in reverse order: if
// the first saved f and bound g, and the second saved g, ending the first one early restores f,
// and the second then puts g back.
ScopedCommandHandler::~ScopedCommandHandler() { bind_command_handler(name_, previous_); }

ScopedCommandUpdate::ScopedCommandUpdate(std::string name, CommandUpdate update) : name_(std::move(name)) {
  previous_ = CurrentByName(name_, &UIITEM_DATA::updateName, &UIITEM_DATA::update);
  bind_command_update(name_, update);
}

ScopedCommandUpdate::~ScopedCommandUpdate() { bind_command_update(name_, previous_); }

CommandHandler bound_command_handler(const std::string& name) {
  return CurrentByName(name, &UIITEM_DATA::handlerName, &UIITEM_DATA::handler);
}

CommandUpdate bound_command_update(const std::string& name) {
  return CurrentByName(name, &UIITEM_DATA::updateName, &UIITEM_DATA::update);
}
