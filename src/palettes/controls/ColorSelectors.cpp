/*
 * Shows a colour as a swatch beside an arrow button and lets the user pick another from the
 * current colour set. A hit rebuilds the cells from the set's block and opens the list; a choice
 * there reaches `OnSelectionChanged`, which writes the colour through `m_colour`. Derived
 * selectors call that base step first and then pass the colour on to the edited colour, the
 * selected shapes, the shape defaults or their owner's category. Those with their own `m_value`
 * fetch the colour afresh before each draw. Cell indices and colour set indices are the same
 * numbers throughout, so `ResetData` must run after the set changes.
 */
#include "palettes/controls/ColorSelectors.h"

#include <cairo.h>

#include <cstring>

#include "colour/ColorSets.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "palettes/ControlProcedures.h"
#include "palettes/UpdateTable.h"
#include "palettes/windows/PaletteTheme.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "shapes/ShapeColours.h"
#include "shapes/ShapesState.h"

namespace palettes {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kHighlight = 0x3875D7;

Rect inset(Rect r, short d) {
  return Rect{short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)};
}

}  // namespace

// Looks up a colour in the block, which starts with the array of entries and holds the names at
// byte offsets from its own start. Returns null for an index outside the set, an entry that runs
// past the block or a name offset outside it, even when no name is asked for; `name` is then
// untouched. The entry and the name point into the block, so they last only until it changes.
const set_color* color_set_entry_in_block(int index, std::string_view* name) {
  const std::vector<char>& block = color_set_state().block;
  if (index < 0 || index >= color_count()) return nullptr;
  // The end of the entry is tested, not its start: index 2 needs three whole entries in the block.
  const std::size_t end = (std::size_t(index) + 1) * sizeof(set_color);
  if (end > block.size()) return nullptr;
  const auto* entry = reinterpret_cast<const set_color*>(block.data()) + index;
  if (entry->name_offset < 0 || std::size_t(entry->name_offset) >= block.size()) return nullptr;
  if (name) {
    const char* start = block.data() + entry->name_offset;
    // The search for the terminator stops at the block's end, so an unterminated name is cut
    // there.
    const std::size_t room = block.size() - std::size_t(entry->name_offset);
    *name = std::string_view(start, strnlen(start, room));
  }
  return entry;
}

// ---- the base -------------------------------------------------------------------------------

CBaseColorSelector::CBaseColorSelector(std::uint32_t* colour) : m_colour(colour) {
  SetViewMenu(kColorSelectorMenu);
  SetSettingsID(kColorSelectorSettingsID);
  // The settings id is set before `InitControl`, which ends by reading the settings.
  InitDefaults();
  InitControl();
}

void CBaseColorSelector::InitDefaults() {
  Metrics m;
  m.gridCellHeight = m.gridCellWidth = kCellSide;
  m.gridRows = kGridRowsShown;
  m.gridColumns = kGridColumnsShown;
  m.rowWidth = kRowWidthShown;
  m.rowHeight = kRowHeight;
  m_mode = kGridMode;
  SetMetrics(m, kRowsShown);
}

void CBaseColorSelector::InitControl() {
  constexpr short w = kCellSide, h = kCellSide, R = kGridRowsShown, C = kGridColumnsShown;
  // Rectangles are top, left, bottom, right. The list starts at (4, 4); the 11-pixel menu square
  // and the grow box, 16 wide and 15 high, both begin 17 pixels right of the list's edge. The grow
  // box ends 5 pixels below the list.
  m_listRect = Rect{4, 4, short(R * h + 4), short(C * w + 4)};
  m_menuRect = Rect{4, short(C * w + 21), 15, short(C * w + 32)};
  m_growRect = Rect{short(R * h - 6), short(C * w + 21), short(R * h + 9), short(C * w + 37)};
  ClearCells();
  m_selected = -1;
  m_firstRow = 0;
  m_mode = kGridMode;
  // Read last, so the defaults above cannot overwrite what the settings supply.
  ReadSettings();
}

void CBaseColorSelector::SetColor(std::uint32_t colour) {
  if (m_colour) *m_colour = colour;
}

void CBaseColorSelector::ResetData() {
  ClearCells();
  const short count = color_count();
  for (short i = 0; i < count; ++i) {
    std::string_view name;
    color_set_entry_in_block(i, &name);
    // An entry that cannot be read still gets a cell, with an empty name; skipping it would shift
    // later cells away from their colour indices.
    m_cells.push_back(std::make_unique<CellInfo>(std::string(name), std::string()));
  }
  // A selection beyond the end of a smaller set is dropped; otherwise the index is kept, whatever
  // colour now stands there.
  if (m_selected >= GetCellCount()) m_selected = -1;
}

void CBaseColorSelector::OnSelectionChanged() {
  // The mask keeps the low 24 bits, so 0xFF112233 is stored as 0x112233. Without a valid entry the
  // colour stays as it is, but the button is still released below.
  if (const set_color* entry = color_set_entry_in_block(m_selected)) SetColor(entry->color & 0xFFFFFF);
  m_open = false;
}

void CBaseColorSelector::Refresh(short category) {
  // Category 0 means there is nobody to notify.
  if (category) update_void_dispatcher(category, true);
}

bool CBaseColorSelector::OnHit(platform::Window* const& window, const Rect& rect, const Point&, long,
                               unsigned short) {
  Rect global = rect;
  // The list window is placed in global coordinates, so the control's rectangle is shifted by the
  // content's origin. Without a window it is taken as global already.
  if (window) {
    const platform::Rect content = platform::contentRect(*window);
    global = Rect{short(rect.top + content.y), short(rect.left + content.x), short(rect.bottom + content.y),
                  short(rect.right + content.x)};
  }
  ResetData();
  m_open = true;
  ShowListWindow(global);
  return true;
}

void CBaseColorSelector::OnDraw(platform::Window* const& window, const Rect& rect) {
  // Window and rectangle are remembered because the form without parameters draws from them alone,
  // and does nothing until they are set.
  m_controlWindow = window;
  m_controlRect = rect;
  OnDraw();
}

void CBaseColorSelector::OnDraw() {
  if (!m_controlWindow) return;
  const Rect& r = m_controlRect;
  const short side = short(r.bottom - r.top);
  // The swatch is a square as wide as the control is high, so a control narrower than its height
  // draws nothing.
  if (side <= 0 || r.right - r.left < side) return;
  PalettePort cr(*m_controlWindow);
  const Rect swatch{r.top, r.left, r.bottom, short(r.left + side)};
  fill_rect(cr, swatch, m_colour ? *m_colour & 0xFFFFFF : 0);
  frame_rect(cr, swatch, kFrame);
  const Rect button{r.top, short(r.left + side), r.bottom, r.right};
  const short state = m_unavailable ? kThemeStateInactive : m_open ? kThemeStatePressed : kThemeStateActive;
  draw_theme_bevel(cr, button, state, false);
  // The arrow: rows from two pixels inside either edge, each one lower and one shorter at both ends.
  short left = short(button.left + 2), right = short(button.right - 3);
  // With a button from 20 to 31 the rows run 22–28, 23–27, 24–26 and 25–25, starting five pixels
  // above the bottom.
  for (short v = short(button.bottom - 5); left <= right; ++v, ++left, --right)
    draw_line(cr, left, v, right, v, kFrame);
}

void CBaseColorSelector::DrawCell(cairo_t* cr, int index, const Rect& cellRect, bool selected) {
  // The list hands a cell grown by one pixel at the right and bottom: the cell itself is inside.
  const Rect cell{cellRect.top, cellRect.left, short(cellRect.bottom - 1), short(cellRect.right - 1)};
  std::string_view name;
  const set_color* entry = index < GetCellCount() ? color_set_entry_in_block(index, &name) : nullptr;
  // Positions past the last colour are blanked in white, while a cell whose entry cannot be read
  // is left undrawn.
  if (index >= GetCellCount()) {
    fill_rect(cr, cell, kWhite);
    return;
  }
  if (!entry) return;
  fill_rect(cr, cell, kWhite);
  fill_rect(cr, cellRect, selected ? kHighlight : kWhite);
  frame_rect(cr, cellRect, kFrame);
  const short side = short(cell.bottom - cell.top);
  // The colour square lies 2 pixels inside the cell, so the highlight of a selected cell stays
  // visible around it.
  const Rect square = inset(Rect{cell.top, cell.left, cell.bottom, short(cell.left + side)}, 2);
  fill_rect(cr, square, entry->color & 0xFFFFFF);
  if (m_mode != kRowMode) return;
  const Rect text{cell.top, short(square.right + 3), cell.bottom, cell.right};
  // The view need not end in a zero byte, so it is copied to a string for the call.
  draw_theme_text(cr, std::string(name).c_str(), text, kThemeLabelFont, 0, 0x000000);
}

// ---- selectors of their own colour ----------------------------------------------------------

CColorSelector::CColorSelector() : CBaseColorSelector(nullptr) { SetColorRef(&m_value); }

void CColorSelector::OnDraw() {
  // `Fetch` runs before the base draws, so the swatch follows the source. Sources that are absent
  // return `m_value`, which keeps the last colour shown.
  m_value = Fetch() & 0xFFFFFF;
  CBaseColorSelector::OnDraw();
}

void pick_current_colour(std::uint32_t rgb) {
  // The edited colour is the one `cur_rgb_color` points to, or the foreground colour when that is
  // null.
  std::uint32_t& edited = colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : fore_rgb_color;
  edited = rgb & 0xFFFFFF;
  total_rgb_change(kEditedColour);
}

void CMainColorSelector::OnSelectionChanged() {
  // Tested so that an invalid selection does not send the old `m_value` out again as a new pick.
  const bool picked = color_set_entry_in_block(m_selected) != nullptr;
  CColorSelector::OnSelectionChanged();
  if (picked) pick_current_colour(m_value);
}

namespace {

const shape* current_shape() { return first_selected_shape(canvas::main_buffer); }

// Runs `apply` with the picked colour when the pick lies in the set's block, then refreshes.
template <typename Apply>
void after_pick(CColorSelector& selector, int selected, short category, Apply apply) {
  // The base `OnSelectionChanged` must have run before this, since `Value()` is expected to hold
  // the new colour. The category is updated after `apply`, so its members see the changed state.
  if (!color_set_entry_in_block(selected)) return;
  apply(selector.Value());
  update_void_dispatcher(category, true);
}

}  // namespace

// The swatch shows the first selected shape's stroke; without a selected shape it keeps the last
// value.
std::uint32_t CShapeStrokeColorSelector::Fetch() const {
  const shape* s = current_shape();
  return s ? s->stroke_color : m_value;
}
void CShapeStrokeColorSelector::OnSelectionChanged() {
  CColorSelector::OnSelectionChanged();
  // The flag chooses which colour is changed: false for the stroke here, true for the fill in the
  // selector below.
  after_pick(*this, m_selected, kShapeStrokeColorCategory,
             [](std::uint32_t rgb) { colour_selected_shapes(canvas::main_buffer, false, rgb); });
}

std::uint32_t CShapeFillColorSelector::Fetch() const {
  const shape* s = current_shape();
  return s ? s->fill_color : m_value;
}
void CShapeFillColorSelector::OnSelectionChanged() {
  CColorSelector::OnSelectionChanged();
  after_pick(*this, m_selected, kShapeFillColorCategory,
             [](std::uint32_t rgb) { colour_selected_shapes(canvas::main_buffer, true, rgb); });
}

std::uint32_t CShapeDefaultStrokeColorSelector::Fetch() const {
  return shape_defaults ? shape_defaults->stroke_color : m_value;
}
void CShapeDefaultStrokeColorSelector::OnSelectionChanged() {
  CColorSelector::OnSelectionChanged();
  // Without shape defaults the pick changes only the selector's own value, though the category is
  // still updated.
  after_pick(*this, m_selected, kDefaultShapeStrokeColorCategory, [](std::uint32_t rgb) {
    if (shape_defaults) shape_defaults->stroke_color = rgb;
  });
}

std::uint32_t CShapeDefaultFillColorSelector::Fetch() const {
  return shape_defaults ? shape_defaults->fill_color : m_value;
}
void CShapeDefaultFillColorSelector::OnSelectionChanged() {
  CColorSelector::OnSelectionChanged();
  after_pick(*this, m_selected, kDefaultShapeFillColorCategory, [](std::uint32_t rgb) {
    if (shape_defaults) shape_defaults->fill_color = rgb;
  });
}

// ---- a selector over its owner's colour -----------------------------------------------------

CGridColorSelector::CGridColorSelector(std::uint32_t* colour, short category)
    : CBaseColorSelector(colour), m_category(category) {}

void CGridColorSelector::OnSelectionChanged() {
  const bool picked = color_set_entry_in_block(m_selected) != nullptr;
  CBaseColorSelector::OnSelectionChanged();
  if (!picked) return;
  Refresh(m_category);
  // The edit area is redrawn only when there is a main canvas, the hook is installed and the
  // canvas has such an area.
  if (canvas* doc = canvas::main_buffer)
    if (auto invalidate = canvas_hooks().invalidate_edit_area; invalidate && doc->GetEditArea())
      invalidate(doc->GetEditArea(), nullptr);
}

// ---- the shared selector and the buddy slots ------------------------------------------------

namespace {

std::unique_ptr<CMainColorSelector>& main_selector() {
  static std::unique_ptr<CMainColorSelector> selector;
  return selector;
}

// A palette's rectangle asks for a selector by name: made, its view state read, its cells filled.
template <typename Selector>
CPalettedBuddy* make_selector(palette_obj*) {
  // Each call makes a new selector that is not kept here, so its release falls to whoever receives
  // it. Filling the cells now means they exist before the first hit.
  auto* s = new Selector();
  s->ReadSettings();
  s->ResetData();
  return s;
}

}  // namespace

// Made on first use and owned here, so callers must not delete it. After
// `dispose_main_color_selector` earlier pointers are dead, and the next call makes a new selector.
CMainColorSelector* GetMainColorSelector() {
  auto& s = main_selector();
  if (!s) s = std::make_unique<CMainColorSelector>();
  return s.get();
}

void dispose_main_color_selector() { main_selector().reset(); }

// Until this has run, the five slots do not lead to these selectors. `CGridColorSelector` cannot
// be made this way, because its constructor needs a colour and a category.
void register_color_selector_procedures() {
  register_control_procedure<ProcSlot::make_CShapeStrokeColorSelector>(
      make_selector<CShapeStrokeColorSelector>);
  register_control_procedure<ProcSlot::make_CShapeFillColorSelector>(make_selector<CShapeFillColorSelector>);
  register_control_procedure<ProcSlot::make_CShapeDefaultStrokeColorSelector>(
      make_selector<CShapeDefaultStrokeColorSelector>);
  register_control_procedure<ProcSlot::make_CShapeDefaultFillColorSelector>(
      make_selector<CShapeDefaultFillColorSelector>);
  register_control_procedure<ProcSlot::make_CColorSelector>(make_selector<CColorSelector>);
}

}  // namespace palettes
