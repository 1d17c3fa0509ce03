/*
 * Keeps the list of brush looks read from the open looks file and applies the one selected. There
 * are two instances, each made on first use: the display selector is filtered by the workspace and
 * applies looks, while the workspace one holds the unfiltered list and applies nothing. ResetData
 * rebuilds the cells from resources, after which the filter and the selection are brought up to
 * date, in that order. Commands and palette procedures reach the display instance through
 * getInstance.
 */
#include "materials_selectors/LookSelector.h"

#include <filesystem>
#include <system_error>

#include "base/ResourceStore.h"
#include "brushlibrary/variants/LookPreviews.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/LibraryCommands.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "workspace/WorkspaceManager.h"

using platform::CurrentResourceFileScope;
using platform::ResourceStore;

namespace {

// Returns the holder itself, so that getInstance can fill it, finalize can empty it and exists can
// look without creating anything.
std::unique_ptr<CLookSelector>& display_instance() {
  static std::unique_ptr<CLookSelector> made;
  return made;
}

std::unique_ptr<CLookSelector>& workspace_instance() {
  static std::unique_ptr<CLookSelector> made;
  return made;
}

// Reads the cells unfiltered, then filters: a filter that moves the selection applies the look
// now selected, so that the look shown is the look applied.
void read_filtered(CLookSelector& selector) {
  selector.ResetData();
  // The key is taken after the reset and before the filter, so only a move caused by the filter
  // counts. If "A" is selected and the filter moves the selection to "B", then "B" is applied.
  const std::string before = selector.GetSelectedKey();
  selector.ApplyFilter();
  if (selector.GetSelectedKey() != before) selector.OnSelectionChanged();
}

}  // namespace

namespace Vonti::Tessary::Commands {

namespace {
const CCommandRegistrar<CCmdSetBrushLook> cmdRegCCmdSetBrushLook;
}  // namespace

// The base receives the bare file name, so "/x/Looks" gives the library "Looks". The base is built
// before m_path, so `file` is still intact when it is read there.
CCmdSetBrushLook::CCmdSetBrushLook(std::string file, std::string look)
    : CCustomPalLibCommand(std::filesystem::path(file).filename().string(), look, look),
      m_path(std::move(file)) {}

std::string CCmdSetBrushLook::GetCommandName() const {
  return std::string(kCommandNamespace) + "CCmdSetBrushLook";
}

CDropDownListControl* CCmdSetBrushLook::getSelector() const { return &CLookSelector::getInstance(); }

void CCmdSetBrushLook::Execute() {
  // An empty library name means the look is chosen in whatever file is open.
  if (!m_library.empty() && m_library != GetBrushLooksFileName()) {
    // The path it was made with, else the file of that name the search finds.
    std::error_code ec;
    std::string path = m_path;
    // The stored path may have gone stale, in which case the search runs by name alone, with no
    // open file to look beside.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
      path = find_command_library(std::string(), kLooksFileType, m_library);
    if (path.empty() || !open_brush_looks_file(path)) return;
    update_looks_selector();
  }
  goto_brush_look_by_key(m_name);
}

}  // namespace Vonti::Tessary::Commands

CLookSelector::CLookSelector() {
  m_settingsID = kSettingsId;
  m_kind = kKind;
}

// The pointer is stored before the setup, so a call that comes back here meanwhile gets this same
// object. The first read filters the cells but does not itself apply a look.
CLookSelector& CLookSelector::getInstance() {
  std::unique_ptr<CLookSelector>& made = display_instance();
  if (!made) {
    made = std::make_unique<CLookSelector>();
    made->m_display = true;
    // Before any looks file is open the bar shows the default looks.
    if (GetBrushLooksRsrcid() == -1) open_default_brush_looks_file();
    made->ResetData();
    made->ApplyFilter();
  }
  return *made;
}

CLookSelector& CLookSelector::getWorkspaceInstance() {
  std::unique_ptr<CLookSelector>& made = workspace_instance();
  if (!made) {
    made = std::make_unique<CLookSelector>();
    made->ResetData();
  }
  return *made;
}

bool CLookSelector::exists() { return display_instance() != nullptr; }

// References obtained earlier are invalid after this; a later getInstance builds a new selector.
void CLookSelector::finalize() {
  display_instance().reset();
  workspace_instance().reset();
}

void CLookSelector::ResetData() {
  // Cells go first, so a file that cannot be made current leaves an empty list and the selection
  // at -1.
  ClearCells();
  CurrentResourceFileScope scope(GetBrushLooksRsrcid());
  if (!scope.ok()) {
    m_selected = -1;
    return;
  }
  ResourceStore& store = ResourceStore::Instance();
  // One type is chosen for the whole file: with 3 'PIKT' and 5 'PICT' resources, only the 3 are
  // walked and there are at most 3 cells.
  const bool pikts = store.CountOne(kLookPiktType) > 0;
  const platform::ResType type = pikts ? kLookPiktType : kLookPictType;
  const int count = store.CountOne(type);
  // Resource indices start at 1, whereas cell indices start at 0.
  for (int i = 1; i <= count; ++i) {
    const platform::ResourceHandle res = store.GetOneIndexed(type, i);
    if (!res) continue;
    // The id and a copy of the name are taken now because the resource is released before the cell
    // is built.
    const std::int16_t id = res->id();
    const std::string name = res->name();
    std::optional<LookPreview> preview =
        pikts ? look_preview_from_pikt(res->data) : look_preview_from_pict(res->data);
    store.Release(res);
    if (!preview && pikts) {
      // A 'PIKT' that promises more pixels than it holds is not read: its 'PICT' stands in.
      if (const platform::ResourceHandle pict = store.GetOne(kLookPictType, id)) {
        preview = look_preview_from_pict(pict->data);
        store.Release(pict);
      }
    }
    // Skipped looks shift the cells: if the second of three cannot be read, cell 1 is the third
    // resource. The resource id kept in each cell is what identifies the look.
    if (!preview) continue;
    auto cell = std::make_unique<CLookCellInfo>(name, std::string(), std::move(preview->icon));
    cell->preview = std::move(preview->preview);
    cell->rsrcid = id;
    m_cells.push_back(std::move(cell));
  }
  // Only the index is kept, and it may now mean another look. With 4 cells an old index of 5
  // becomes 0; an empty list gives -1.
  if (m_selected < 0 || m_selected >= GetCellCount()) m_selected = m_cells.empty() ? -1 : 0;
}

void CLookSelector::OnSelectionChanged() {
  // Selecting in the workspace list must not change the current brush look.
  if (!m_display) return;
  set_brush_look_by_index(GetSelectedIndex());
  palette_update_void(kUpdateLookSelection, false);
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CLookSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string& name = GetBrushLooksFileName();
  // Without an open file the command gets an empty path, and then stays with the file open when it
  // runs.
  const std::string file = name.empty() ? std::string() : GetBrushLooksFileFolder() + "/" + name;
  return std::make_unique<Vonti::Tessary::Commands::CCmdSetBrushLook>(file, GetKey(index));
}

void CLookSelector::FilterCells(Cells& cells) {
  CWorkspaceManager::GetInstance().ApplyWorkspaceSettings(cells, GetWorkspaceClassName(),
                                                          GetWorkspaceItemKey());
}

bool CLookSelector::SelectByRsrcid(std::int16_t id) {
  for (int i = 0; i < GetCellCount(); ++i)
    if (GetRsrcid(i) == id) return SelectByIndex(i);
  return false;
}

// A null cell or one of another type gives 0, so 0 alone does not prove that a look was found.
std::int16_t CLookSelector::GetRsrcid(int index) const {
  const auto* cell = dynamic_cast<const CLookCellInfo*>(GetCell(index));
  return cell ? cell->rsrcid : 0;
}

void update_looks_selector() {
  CLookSelector& selector = CLookSelector::getInstance();
  // Remembered by resource id because the index can shift when the cells are read and filtered. If
  // no cell has that id, the selection left by the filter stands, and it is applied in either
  // case.
  const std::int16_t kept = selector.GetSelectedRsrcid();
  selector.ResetData();
  selector.ApplyFilter();
  selector.SelectByRsrcid(kept);
  selector.OnSelectionChanged();
}

void reload_look_selectors(bool reloadWorkspace) {
  CLookSelector::getWorkspaceInstance().ResetData();
  if (reloadWorkspace) {
    CWorkspaceManager& manager = CWorkspaceManager::GetInstance();
    CWSMRootElement* root = manager.getRootElement();
    // Without a "looks" element the whole tree is reloaded. The settings must be loaded before the
    // filter at the end, which works from them.
    if (root) {
      CWSMElement* element = root->FindInTree("looks", "");
      if (!element) element = root;
      element->cleanUp();
      element->loadChildren();
      manager.LoadCurrentWorkspaceSettings();
    }
  }
  read_filtered(CLookSelector::getInstance());
}

void reset_look_selectors(bool alsoWorkspaceList) {
  // A switch of workspace closes the default looks file with the other contents: the new
  // workspace's copy takes its place.
  if (GetBrushLooksFileName().empty()) open_default_brush_looks_file();
  // A display selector not made yet is left alone, since its first use reads the current file
  // anyway. The workspace list below is created if needed.
  if (CLookSelector::exists()) {
    CLookSelector& display = CLookSelector::getInstance();
    if (alsoWorkspaceList) display.CloseList();
    read_filtered(display);
  }
  if (alsoWorkspaceList) CLookSelector::getWorkspaceInstance().ResetData();
}

namespace {

bool on_a_window(palettes::palette_obj* object) {
  return object && object->palette && object->palette->window;
}

void draw_look_selector(palettes::palette_obj* object, Rect*) {
  if (!on_a_window(object)) return;
  // Tells the drawing whether the selector sits on the palette with index 1.
  const bool first = object->palette == palettes::find_palette_using_index(1);
  CLookSelector::getInstance().OnDraw(object->palette->window, object->rect, first);
}

void look_selector_hit(palettes::palette_obj* object, const platform::Event* event) {
  if (!on_a_window(object) || !event) return;
  const platform::Rect content = platform::contentRect(*object->palette->window);
  const Rect& r = object->rect;
  // Both the rectangle and the press are moved from window to global coordinates. With content at
  // x 100, y 50, a corner at left 10, top 5 becomes left 110, top 55.
  const Rect global{short(r.top + content.y), short(r.left + content.x), short(r.bottom + content.y),
                    short(r.right + content.x)};
  // Works on a copy, so the caller's event keeps its window coordinates.
  platform::Event press = *event;
  press.where = {event->where.x + content.x, event->where.y + content.y};
  CLookSelector::getInstance().SelectorMouseDown(global, press);
}

}  // namespace

void install_look_selector_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::draw_look_selector>(draw_look_selector);
  palettes::register_control_procedure<ProcSlot::look_selector_hit>(look_selector_hit);
}
