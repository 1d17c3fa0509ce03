/*
 * Lists the top-level items of a family's two portfolio ports as cells and turns a chosen cell
 * into the current pattern or nozzle. ResetData empties the cells and refills them through
 * ReloadFromPort, which crops each picture with CellPicture. A cell keeps its record pointer and
 * port, so an index can be led back to the library it came from. The four instances sit in
 * function-local statics, filled on first request and emptied by finalize. Only the instances with
 * m_display set pass a choice on through OnSelectionChanged.
 */
#include "materials_selectors/PortfolioSelectors.h"

#include <cstring>

#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/NozzleState.h"
#include "materials/patterns/PatternState.h"
#include "materials_selectors/LibraryCommands.h"
#include "materials_selectors/NozzleLibrary.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioLibraries.h"
#include "picture/hooks/PaletteHooks.h"

namespace {

std::unique_ptr<CPatternSelector>& pattern_display() {
  static std::unique_ptr<CPatternSelector> made;
  return made;
}
std::unique_ptr<CPatternSelector>& pattern_workspace() {
  static std::unique_ptr<CPatternSelector> made;
  return made;
}
std::unique_ptr<CNozzleSelector>& nozzle_display() {
  static std::unique_ptr<CNozzleSelector> made;
  return made;
}
std::unique_ptr<CNozzleSelector>& nozzle_workspace() {
  static std::unique_ptr<CNozzleSelector> made;
  return made;
}

}  // namespace

// ---- the cells ------------------------------------------------------------------------------

std::vector<std::uint8_t> CPortfolioSelector::CellPicture(const std::vector<std::uint8_t>& thumbnail) {
  // The thumbnail is 4 bytes a pixel, 32 * 32 * 4 = 4096 bytes. The result is 8 bytes of bounds
  // (four 16-bit values) followed by 30 rows of 120 bytes, 3608 in all.
  constexpr std::size_t kSide = kThumbnailSide;
  if (thumbnail.size() != kSide * kSide * 4) return {};
  std::vector<std::uint8_t> picture(8 + std::size_t(kCellSide) * kCellSide * 4);
  const std::int16_t bounds[4] = {0, 0, kCellSide, kCellSide};
  std::memcpy(picture.data(), bounds, sizeof bounds);
  auto* out = picture.data() + 8;
  for (std::size_t y = 1; y <= std::size_t(kCellSide); ++y) {
    // Skips one row and one column: for y = 1 the copy starts at byte (32 + 1) * 4 = 132 and takes
    // 120 bytes, which leaves out column 31 as well.
    std::memcpy(out, thumbnail.data() + (y * kSide + 1) * 4, std::size_t(kCellSide) * 4);
    out += std::size_t(kCellSide) * 4;
  }
  return picture;
}

void CPortfolioSelector::ReloadFromPort(portfolio_port* port) {
  if (!port || port->header.items < 1) return;
  int added = 0;
  std::uint32_t type = 0;
  attr_pointer pointer;
  start_attr_traversal(port);
  // Counts cells added, not records visited, so a skipped record does not use up the count. When
  // some are skipped, the walk ends at the null body instead.
  while (added < port->header.items) {
    port_handle body = next_attr(port, type, pointer);
    if (!body) break;
    if (type != kAttrItem) continue;
    const item_attr_record item = item_record_of(*body);
    if (!(item.flags & kItemTopLevel) || item.thumbnail.null()) continue;
    std::uint32_t thumbnailType = 0;
    port_handle thumbnail = read_attr(port, item.thumbnail, thumbnailType);
    if (!thumbnail || thumbnailType != kAttrThumbnail) continue;
    std::vector<std::uint8_t> icon = CellPicture(*thumbnail);
    if (icon.empty()) continue;
    // The port is a bare pointer the cell does not own, so the cells have to be rebuilt when a
    // library is replaced; GetAttrPtr would otherwise make a stale port current.
    m_cells.push_back(std::make_unique<PortCell>(item_name(item), std::move(icon), pointer, port));
    ++added;
  }
}

void CPortfolioSelector::ResetData() {
  const int selected = m_selected;
  ClearCells();
  // User cells come first, so searches from index 0, such as SelectByAttrPtr, meet them before the
  // application library's.
  ReloadFromPort(family_user_port(m_family));
  ReloadFromPort(family_application_port(m_family));
  // What is carried over here is the index, not the record: index 7 stays 7 among 10 cells and
  // becomes 0 among 5. An empty list gives -1, which OnSelectionChanged ignores.
  m_selected = selected >= 0 && selected < GetCellCount() ? selected : 0;
  if (m_cells.empty()) m_selected = -1;
  if (m_open) OnDraw();
}

portfolio_port* CPortfolioSelector::PortOf(int index) const {
  const auto* cell = dynamic_cast<const PortCell*>(GetCell(index));
  return cell ? cell->port : nullptr;
}

// Asking for a pointer has a side effect: the cell's library becomes the family's current port. On
// failure neither `out` nor the current port changes; a null cell stays null through the
// dynamic_cast.
bool CPortfolioSelector::GetAttrPtr(int index, attr_pointer& out) {
  const auto* cell = dynamic_cast<const PortCell*>(GetCell(index));
  if (!cell) return false;
  out = cell->pointer;
  family_set_current_port(m_family, cell->port);
  return true;
}

bool CPortfolioSelector::SelectByAttrPtr(attr_pointer pointer) {
  for (int i = 0; i < GetCellCount(); ++i) {
    const auto* cell = dynamic_cast<const PortCell*>(GetCell(i));
    if (cell && cell->pointer == pointer) {
      // Only the index moves; telling the family is left to the caller, as ReloadKeepingChoice
      // does with OnSelectionChanged.
      m_selected = i;
      return true;
    }
  }
  return false;
}

// ---- patterns -------------------------------------------------------------------------------

CPatternSelector::CPatternSelector()
    : CPortfolioSelector(*find_material_selector_row("pattern"), pattern_family()) {}

CPatternSelector& CPatternSelector::getInstance() {
  std::unique_ptr<CPatternSelector>& made = pattern_display();
  if (!made) {
    // The constructor is private, so make_unique cannot be used. The slot is filled before
    // ResetData runs, so a nested getInstance call would return this same object.
    made.reset(new CPatternSelector);
    made->m_display = true;
    made->ResetData();
    made->ApplyFilter();
  }
  return *made;
}

CPatternSelector& CPatternSelector::getWorkspaceInstance() {
  std::unique_ptr<CPatternSelector>& made = pattern_workspace();
  if (!made) {
    made.reset(new CPatternSelector);
    // No filter and no m_display here: this instance lists the library without changing the
    // current pattern.
    made->ResetData();
  }
  return *made;
}

// References handed out earlier dangle after this, and a later getInstance call would build a new
// selector.
void CPatternSelector::finalize() {
  pattern_display().reset();
  pattern_workspace().reset();
}

void CPatternSelector::OnSelectionChanged() {
  if (!m_display || GetSelectedIndex() < 0) return;
  set_pattern_by_index(GetSelectedIndex());
  palette_update_void(kUpdatePatternSelection, false);
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CPatternSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  return std::make_unique<Vonti::Tessary::Commands::CCmdSetPattern>(GetPatternLibraryFileName(), key, key);
}

// Looks at the slot itself, because getInstance would make the selector just by being asked.
bool pattern_selector_made() { return pattern_display() != nullptr; }

// ---- nozzles --------------------------------------------------------------------------------

CNozzleSelector::CNozzleSelector()
    : CPortfolioSelector(*find_material_selector_row("nozzle"), nozzle_family()) {}

CNozzleSelector& CNozzleSelector::getInstance() {
  std::unique_ptr<CNozzleSelector>& made = nozzle_display();
  if (!made) {
    made.reset(new CNozzleSelector);
    made->m_display = true;
    made->ResetData();
    made->ApplyFilter();
  }
  return *made;
}

CNozzleSelector& CNozzleSelector::getWorkspaceInstance() {
  std::unique_ptr<CNozzleSelector>& made = nozzle_workspace();
  if (!made) {
    made.reset(new CNozzleSelector);
    made->ResetData();
  }
  return *made;
}

void CNozzleSelector::finalize() {
  nozzle_display().reset();
  nozzle_workspace().reset();
}

void CNozzleSelector::OnSelectionChanged() {
  // The workspace instance stops here, and so does an empty list, whose selected index is -1.
  if (!m_display || GetSelectedIndex() < 0) return;
  set_nozzle_by_index(GetSelectedIndex());
  palette_update_void(kUpdateNozzleSelection, false);
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CNozzleSelector::GetCommand(short index) {
  if (index < 0 || index >= GetCellCount()) return nullptr;
  const std::string key = GetKey(index);
  return std::make_unique<Vonti::Tessary::Commands::CCmdSetNozzle>(GetNozzleLibraryFileName(), key, key);
}

bool nozzle_selector_made() { return nozzle_display() != nullptr; }

void CPortfolioSelector::ReloadKeepingChoice() {
  attr_pointer kept;
  // Fetched before ResetData, which destroys the cell that holds the pointer.
  const bool had = GetSelectedAttrPtr(kept);
  ResetData();
  ApplyFilter();
  // Sought after ApplyFilter, which may move the selection. If the record is gone, the selection
  // left by the two calls above stands.
  if (had) SelectByAttrPtr(kept);
  OnSelectionChanged();
}

void CPortfolioSelector::ChooseByKey(const std::string& name) {
  if (name.empty() || !SelectByKey(name)) return;
  OnSelectionChanged();
}
