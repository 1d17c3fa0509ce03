/*
 * Keeps the cells and the selected index of a drop-down list, draws the closed control, and runs
 * the list that opens in one selector window shared through glSelectorWindow. A press on the
 * control goes through SelectorMouseDown to ShowListWindow, which claims the window, lays the list
 * out, places it beside the control and draws it. The window's events then come back to
 * mouse_down_event, where a pick sets m_selected, closes the list and calls OnSelectionChanged.
 * Geometry flows one way: the view mode and m_shownRows feed LayOut, and SizeWindow, VisibleRows,
 * hit testing and DrawGrid all read its rectangles. So LayOut has to run after a change of mode,
 * metrics or row count and before any of those.
 */
#include "palettes/controls/DropDownListControl.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "palettes/windows/PaletteTheme.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

namespace {

using palettes::draw_line;
using palettes::fill_rect;
using palettes::frame_rect;

constexpr std::uint32_t kCellFrame = 0x999999;
constexpr std::uint32_t kHighlight = 0x3875D7;
constexpr std::uint32_t kScrollTrack = 0xE5E5E5;
constexpr std::uint32_t kScrollThumb = 0x8D8D8D;
// The theme font of the rows' names.
constexpr unsigned short kRowFont = 6;

// Null when there is no selector window. Lists share the window, so callers compare the object's
// control with themselves before hiding or releasing it.
selector_window_obj* selector_object() {
  return glSelectorWindow ? static_cast<selector_window_obj*>(find_object(glSelectorWindow)) : nullptr;
}

Rect inset(Rect r, short d) {
  return Rect{short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)};
}

// The downward arrow painted row by row: the first row `first` pixels wide at `top`, each next
// row one pixel lower and one shorter at both ends.
void paint_arrow(cairo_t* cr, short left, short right, short top, std::uint32_t rgb) {
  // Both ends shrink by one pixel a row until they cross: columns 3 to 7 give rows of 5, 3 and 1
  // pixels.
  for (short v = top; left <= right; ++v, ++left, --right) draw_line(cr, left, v, right, v, rgb);
}

// Where a rectangle fitted onto the screen lies (moved in, never shrunk unless larger).
Rect fit_to_screen(Rect r, short width, short height) {
  // The size is taken first and put back at the end, so moving never changes it. A rectangle from
  // 900 to 1100 on a screen 1024 wide moves to 824 to 1024. One larger than the screen starts at 0
  // and runs past the far edge, because the clamp to 0 comes last.
  const short w = short(r.right - r.left), h = short(r.bottom - r.top);
  if (r.right > width) r.left = short(width - w);
  if (r.bottom > height) r.top = short(height - h);
  r.left = std::max<short>(r.left, 0);
  r.top = std::max<short>(r.top, 0);
  r.right = short(r.left + w);
  r.bottom = short(r.top + h);
  return r;
}

}  // namespace

// The buffer starts with top, left, bottom and right as 16-bit values, followed by 4 bytes a pixel
// with no padding between rows. A 30 by 30 icon therefore needs 8 + 3600 bytes. An empty or short
// buffer, or an empty source or destination, draws nothing.
void draw_pic_buffer(cairo_t* cr, const std::vector<std::uint8_t>& picture, const Rect& dest) {
  if (picture.size() < 8 || dest.right <= dest.left || dest.bottom <= dest.top) return;
  std::int16_t b[4];
  std::memcpy(b, picture.data(), sizeof b);
  const int h = b[2] - b[0], w = b[3] - b[1];
  if (w <= 0 || h <= 0 || picture.size() < 8 + size_t(w) * size_t(h) * 4) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Copied row by row because cairo chooses the stride of its surface, which need not equal the
  // width times 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(data + size_t(y) * size_t(stride), picture.data() + 8 + size_t(y) * size_t(w) * 4,
                size_t(w) * 4);
  // Cairo must be told that the pixels were written directly, just as it had to be flushed before
  // the writing.
  cairo_surface_mark_dirty(image);
  cairo_save(cr);
  cairo_rectangle(cr, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
  cairo_clip(cr);
  cairo_translate(cr, dest.left, dest.top);
  cairo_scale(cr, double(dest.right - dest.left) / w, double(dest.bottom - dest.top) / h);
  cairo_set_source_surface(cr, image, 0, 0);
  // The filter belongs to the current source pattern, so it can only be set after the surface has
  // become the source. Nearest keeps the pixels of small icons hard-edged when scaled.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

CDropDownListControl::CDropDownListControl() = default;

// Zero or a negative count keeps the default of kRowModeRows.
CDropDownListControl::CDropDownListControl(int rows) {
  if (rows > 0) m_rowModeRows = rows;
}

CDropDownListControl::~CDropDownListControl() {
  // The window is released only while it still points at this list; another list may have claimed
  // it since. Clearing the pointer keeps the window from calling a destroyed control.
  if (selector_window_obj* s = selector_object(); s && s->control == this) {
    s->control = nullptr;
    if (glSelectorWindow) glSelectorWindow->setVisible(false);
  }
}

// An unknown key leaves the selection as it was, unlike SelectByIndex, which clears it when the
// index is out of range.
bool CDropDownListControl::SelectByKey(std::string const& key) {
  const int index = GetIndexByKey(key);
  if (index < 0) return false;
  m_selected = index;
  return true;
}

bool CDropDownListControl::SelectByIndex(int index) {
  m_selected = index >= 0 && index < GetCellCount() ? index : -1;
  return m_selected >= 0;
}

// Null for an index outside the cells, -1 included, so callers can pass m_selected or a failed
// lookup straight in.
CDropDownListControl::CellInfo* CDropDownListControl::GetCell(int index) const {
  return index >= 0 && index < GetCellCount() ? m_cells[size_t(index)].get() : nullptr;
}

std::string CDropDownListControl::GetKey(int index) const {
  const CellInfo* cell = GetCell(index);
  return cell ? cell->key : std::string();
}

std::string CDropDownListControl::GetDisplayName(int index) const {
  const CellInfo* cell = GetCell(index);
  if (!cell) return {};
  return cell->displayName.empty() ? cell->key : cell->displayName;
}

// With duplicate keys the first cell wins. Null cells are skipped.
int CDropDownListControl::GetIndexByKey(std::string const& key) const {
  for (int i = 0; i < GetCellCount(); ++i)
    if (m_cells[size_t(i)] && m_cells[size_t(i)]->key == key) return i;
  return -1;
}

int CDropDownListControl::GetIndexByName(std::string const& displayName) const {
  for (int i = 0; i < GetCellCount(); ++i)
    if (m_cells[size_t(i)] && m_cells[size_t(i)]->displayName == displayName) return i;
  return -1;
}

// An unknown key changes nothing: the lookup gives -1, for which GetCell returns null.
void CDropDownListControl::setName(std::string const& key, std::string const& name) {
  if (CellInfo* cell = GetCell(GetIndexByKey(key))) cell->displayName = name;
}

// The filter runs first because it may remove cells. The selection is kept by position, not by
// key, and falls back to cell 0 only when its index no longer exists. With no cells left it is not
// touched, and GetCell answers null for it.
void CDropDownListControl::ApplyFilter() {
  FilterCells(m_cells);
  if (!m_cells.empty() && (m_selected < 0 || m_selected >= GetCellCount())) m_selected = 0;
}

void CDropDownListControl::CreatePreviewIcon(CellInfo& cell, short, short) { cell.previewIcon = cell.Icon(); }

std::unique_ptr<Vonti::Tessary::Framework::NativePicture> CDropDownListControl::GetPreviewPictureCopy(int) {
  return nullptr;
}

// The pointer leads into the cell itself, so it is good only while that cell and its icon stay
// unchanged. Fewer than 8 bytes cannot hold the bounds and count as no icon.
const std::vector<std::uint8_t>* CDropDownListControl::GetSelectedIcon() const {
  const CellInfo* cell = GetCell(m_selected);
  return cell && cell->Icon().size() >= 8 ? &cell->Icon() : nullptr;
}

std::unique_ptr<Vonti::Tessary::Framework::NativePicture>
CDropDownListControl::GetSelectedPreviewPictureCopy() {
  if (m_selected < 0 || m_selected >= GetCellCount()) return nullptr;
  return GetPreviewPictureCopy(m_selected);
}

std::unique_ptr<Vonti::Tessary::Commands::CCommand> CDropDownListControl::GetCommand(short) {
  return nullptr;
}

// ---- the closed control ---------------------------------------------------------------------

void CDropDownListControl::OnDraw(platform::Window* window, const Rect& r, bool draw) {
  // Recording the window and rectangle lets ShowListWindow and CloseList redraw the control later
  // without being given them. The drawing goes through the virtual OnDraw(), so a subclass's own
  // look is used.
  if (!draw) {
    m_controlWindow = window;
    m_controlRect = r;
    OnDraw();
    return;
  }
  if (!window) return;
  // The framed look: the icon over the whole rectangle, a bevelled frame and a corner mark.
  palettes::PalettePort cr(*window);
  const CellInfo* cell = GetCell(m_selected);
  fill_rect(cr, r, 0xFFFFFF);
  if (cell) draw_pic_buffer(cr, cell->Icon(), r);
  frame_rect(cr, r, 0x000000);
  draw_line(cr, short(r.left + 1), short(r.top + 1), short(r.right - 2), short(r.top + 1), 0xFFFFFF);
  draw_line(cr, short(r.left + 1), short(r.top + 1), short(r.left + 1), short(r.bottom - 2), 0xFFFFFF);
  draw_line(cr, short(r.left + 1), short(r.bottom - 2), short(r.right - 2), short(r.bottom - 2), kCellFrame);
  draw_line(cr, short(r.right - 2), short(r.top + 1), short(r.right - 2), short(r.bottom - 2), kCellFrame);
  // The corner mark is built from four columns, each reaching one pixel higher than the last, with
  // a white pixel on top of each to set it off from the icon.
  for (short i = 0; i < 4; ++i) {
    const short h = short(r.right - 6 + i), bottom = short(r.bottom - 3);
    draw_line(cr, h, short(bottom - i), h, bottom, 0x000000);
    draw_line(cr, h, short(bottom - i - 1), h, short(bottom - i - 1), 0xFFFFFF);
  }
}

void CDropDownListControl::OnDraw() {
  if (!m_controlWindow) return;
  const Rect& r = m_controlRect;
  const short side = short(r.bottom - r.top);
  // The icon is a square as high as the control and the button takes the remaining width, so a
  // control narrower than its height draws nothing. At 32 by 20 the icon is 20 wide and the button
  // 12.
  if (side <= 0 || r.right - r.left < side) return;
  palettes::PalettePort cr(*m_controlWindow);
  const Rect icon{r.top, r.left, r.bottom, short(r.left + side)};
  fill_rect(cr, icon, 0xFFFFFF);
  if (const CellInfo* cell = GetCell(m_selected)) draw_pic_buffer(cr, cell->Icon(), inset(icon, 1));
  frame_rect(cr, icon, kCellFrame);
  const Rect button{r.top, short(r.left + side), r.bottom, r.right};
  // Unavailable wins over open. The pressed look depends on m_open, which is why opening and
  // closing both redraw the control after changing it.
  const short state = m_unavailable ? palettes::kThemeStateInactive
                      : m_open      ? palettes::kThemeStatePressed
                                    : palettes::kThemeStateActive;
  palettes::draw_theme_bevel(cr, button, state, false);
  paint_arrow(cr, short(button.left + 2), short(button.right - 3), short(button.bottom - 5), kCellFrame);
}

// Clearing m_shownRows drops a height set for the old sizes, so LayOut falls back to the default
// rows of the new metrics. A rowModeRows of 0 or less keeps the present count.
void CDropDownListControl::SetMetrics(const Metrics& metrics, int rowModeRows) {
  m_metrics = metrics;
  if (rowModeRows > 0) m_rowModeRows = rowModeRows;
  m_shownRows = 0;
  LayOut();
}

// ---- the grid -------------------------------------------------------------------------------

int CDropDownListControl::GridRows() const { return (GetCellCount() + Columns() - 1) / Columns(); }

// A delta of 0 is useful too: it pulls m_firstRow back into range after the cells, the mode or the
// height changed. With 23 cells in 5 columns there are 5 rows; with 4 in view the first row can be
// 0 or 1.
void CDropDownListControl::ScrollRows(int delta) {
  const int last = std::max(0, GridRows() - VisibleRows());
  m_firstRow = std::clamp(m_firstRow + delta, 0, last);
}

void CDropDownListControl::SelectorMouseDown(const Rect& controlRect, const platform::Event& event) {
  // Pulled out of the control, the selected item goes to a custom palette; a click opens the list.
  if (do_dragdrop(event, &controlRect, -1)) return;
  ShowListWindow(controlRect);
}

void CDropDownListControl::LayOut() {
  // Default grid: 5 columns and 4 rows of 35 give w = 175 and h = 140. The list spans 4 to 179
  // across and 4 to 144 down, the scroll bar ends at 194, the menu button spans 196 to 207, and
  // the grow box ends at 212 across and 149 down, exactly the content size SizeWindow asks for.
  const short shown = short(m_shownRows > 0 ? m_shownRows : DefaultRows());
  const short w = short(Columns() * CellWidth()), h = short(shown * CellHeight());
  m_listRect = Rect{4, 4, short(4 + h), short(4 + w)};
  m_menuRect = Rect{4, short(w + 21), 15, short(w + 32)};
  m_growRect = Rect{short(h - 6), short(w + 22), short(h + 9), short(w + 37)};
}

void CDropDownListControl::SizeWindow() {
  if (!glSelectorWindow) return;
  // The list with its scroll bar, the menu button's column and a margin.
  platform::Window& window = *glSelectorWindow;
  const platform::FrameStyle style = platform::frameStyle(window);
  // The window is sized by its outer structure, so the frame is added to the content size here.
  const platform::Rect structure =
      platform::structureForContent(style, {0, 0, short(m_menuRect.right + 5), short(m_listRect.bottom + 5)});
  window.resize(short(structure.width), short(structure.height));
}

void CDropDownListControl::ShowListWindow(const Rect& anchor) {
  selector_window_obj* s = selector_object();
  if (!s || !glSelectorWindow) return;
  // The stored view state has to be read before LayOut, which depends on the mode.
  ReadSettings();
  m_open = true;
  s->control = this;
  LayOut();
  // The selected cell's row in view.
  if (m_selected >= 0) {
    // Scrolls by the least that shows the selection: cell 23 in 5 columns is in row 4, so with
    // rows 0 to 3 in view the first row becomes 1.
    const int row = m_selected / Columns();
    if (row < m_firstRow) m_firstRow = row;
    if (row >= m_firstRow + VisibleRows()) m_firstRow = row - VisibleRows() + 1;
  }
  ScrollRows(0);
  platform::Window& window = *glSelectorWindow;
  window.setTitleBar(false);  // a list, not a palette
  SizeWindow();
  const short w = short(window.bounds().width), h = short(window.bounds().height);
  // Without a backend the limits are the largest short, so nothing is pushed in from the right or
  // bottom.
  short sw = 32767, sh = 32767;
  if (platform::Backend* b = window_object_hooks().backend) {
    sw = short(b->screen().width());
    sh = short(b->screen().height());
  }
  // Below the anchor's bottom left; when that does not fit, to its right, and then to its left.
  Rect place{short(anchor.bottom + 1), short(anchor.left + 1), short(anchor.bottom + 1 + h),
             short(anchor.left + 1 + w)};
  place = fit_to_screen(place, sw, sh);
  // A top above the anchor's bottom means the fit pulled the list up over the control. Say the
  // anchor spans 100 to 140 across and 700 to 720 down on a screen 768 high: a list 160 high moves
  // up to 608, so it shifts right by the anchor's 40 pixels and starts at 141. If the right edge
  // of the screen pushes it back over the anchor, it goes to the left side.
  if (place.top < anchor.bottom) {
    place.left = short(place.left + (anchor.right - anchor.left));
    place.right = short(place.left + w);
    place = fit_to_screen(place, sw, sh);
    if (place.left < anchor.right) {
      place.right = short(anchor.left - 1);
      place.left = short(place.right - w);
      place = fit_to_screen(place, sw, sh);
    }
  }
  window.moveTo({place.left, place.top});
  window.setVisible(true);
  if (platform::Backend* b = window_object_hooks().backend) b->screen().bringToFront(window.id());
  DrawGrid(window);
  if (m_controlWindow) OnDraw();
}

// The 0 returned for an unknown mode is what tells MenuButtonHit that the chosen item is a
// command, not a view.
long CDropDownListControl::RedoList(long mode) {
  if (mode != 0 && mode != kRowMode && mode != kGridMode && !(mode == kPreviewMode && HasPreviewMode()))
    return 0;
  if (mode == m_mode || (m_open && GetCellCount() == 0)) return m_mode;
  if (mode != 0) m_mode = mode;
  m_shownRows = 0;  // a new view starts at its own height
  // A closed list only remembers the mode; ShowListWindow lays it out at the next opening.
  if (!m_open || !glSelectorWindow) return m_mode;
  LayOut();
  SizeWindow();
  m_firstRow = 0;
  // Puts the selected row at the bottom of the view: row 23 with 20 rows shown gives 4. An early
  // row gives a negative number, which ScrollRows(0) brings back to 0.
  if (m_selected >= 0) m_firstRow = m_selected / Columns() - VisibleRows() + 1;
  ScrollRows(0);
  DrawGrid(*glSelectorWindow);
  return m_mode;
}

// Does nothing when already closed, so a deactivation that follows a pick or Escape is harmless.
// m_open is cleared first so that the redrawn button is no longer pressed.
void CDropDownListControl::CloseList() {
  if (!m_open) return;
  m_open = false;
  if (selector_window_obj* s = selector_object(); s && s->control == this) {
    s->list = 0;
    if (glSelectorWindow) glSelectorWindow->setVisible(false);
  }
  if (m_controlWindow) OnDraw();
}

// The right and bottom edges lie outside the list. In the default grid with first row 1, the point
// h 80, v 50 falls in column 2 and visible row 1, which is cell 5 * (1 + 1) + 2 = 12. Places past
// the last cell give -1.
int CDropDownListControl::map_point_to_cell(Point where) const {
  const Rect& L = m_listRect;
  if (where.h < L.left || where.v < L.top || where.h >= L.right || where.v >= L.bottom) return -1;
  const int column = (where.h - L.left) / CellWidth(), row = (where.v - L.top) / CellHeight();
  if (column >= Columns() || row >= VisibleRows()) return -1;
  const int index = Columns() * (row + m_firstRow) + column;
  return index < GetCellCount() ? index : -1;
}

void CDropDownListControl::DrawCell(cairo_t* cr, int index, const Rect& cellRect, bool selected) {
  // DrawGrid also asks for places past the last cell; painting them white fills out the list area.
  if (index < 0 || index >= GetCellCount()) {
    fill_rect(cr, cellRect, 0xFFFFFF);
    return;
  }
  frame_rect(cr, cellRect, kCellFrame);
  fill_rect(cr, inset(cellRect, 1), 0xFFFFFF);
  if (selected) {
    if (m_mode != kGridMode) {
      // A row shows its selection as a band of the highlight, lighter at the top.
      const Rect band = inset(cellRect, 1);
      cairo_pattern_t* shade = cairo_pattern_create_linear(0, band.top, 0, band.bottom);
      cairo_pattern_add_color_stop_rgb(shade, 0, 0.75, 0.84, 0.97);
      cairo_pattern_add_color_stop_rgb(shade, 1, 0.45, 0.62, 0.89);
      cairo_rectangle(cr, band.left, band.top, band.right - band.left, band.bottom - band.top);
      cairo_set_source(cr, shade);
      cairo_fill(cr);
      cairo_pattern_destroy(shade);
    }
    frame_rect(cr, inset(cellRect, 1), kHighlight);
  }
  const CellInfo* cell = GetCell(index);
  if (!cell) return;
  const Rect inner = inset(cellRect, 3);
  // Makes the icon 30 pixels in a 35-pixel grid cell and 16 in a 21-pixel row.
  const short side = short(CellHeight() - 5);
  draw_pic_buffer(cr, cell->Icon(),
                  Rect{inner.top, inner.left, short(inner.top + side), short(inner.left + side)});
  if (m_mode == kGridMode) return;
  const Rect text{short(inner.top + 2), short(inner.left + side + 3), inner.bottom, inner.right};
  palettes::draw_theme_text(cr, CellTitle(index).c_str(), text, kRowFont, 0, 0x000000);
  if (m_mode == kPreviewMode) DrawRowPreview(cr, index, cellRect);
}

void CDropDownListControl::DrawMenuButton(cairo_t* cr, bool pressed) {
  // Without a view menu there is no button, and mouse_down_event ignores its rectangle on the same
  // test.
  if (!m_viewMenuId) return;
  const Rect& b = m_menuRect;
  palettes::draw_theme_bevel(cr, b, palettes::kThemeStateActive, pressed);
  paint_arrow(cr, short(b.left + 3), short(b.right - 4), short(b.top + 4), 0x000000);
}

void CDropDownListControl::DrawGrid(platform::Window& window) {
  palettes::PalettePort cr(window);
  const platform::Rect content = platform::contentRect(window);
  fill_rect(cr, Rect{0, 0, short(content.height), short(content.width)}, 0xECECEC);
  const short ch = CellHeight(), cw = CellWidth();
  for (int row = 0; row < VisibleRows(); ++row)
    for (int column = 0; column < Columns(); ++column) {
      const int index = (row + m_firstRow) * Columns() + column;
      // Each cell is one pixel larger than its step, so neighbours share a frame line: at a width
      // of 35 the first column covers 4 to 40 and the next starts at 39.
      const Rect cellRect{short(m_listRect.top + row * ch), short(m_listRect.left + column * cw),
                          short(m_listRect.top + (row + 1) * ch + 1),
                          short(m_listRect.left + (column + 1) * cw + 1)};
      DrawCell(cr, index, cellRect, index == m_selected);
    }
  // The scroll bar at the list's right: a track and a thumb over the rows in view.
  const Rect track{m_listRect.top, m_listRect.right, m_listRect.bottom,
                   short(m_listRect.right + kScrollBarWidth)};
  fill_rect(cr, track, kScrollTrack);
  frame_rect(cr, track, kCellFrame);
  // Taking the larger count keeps the thumb within the track when the cells do not fill the list.
  // With 10 rows, 4 in view, first row 3 and a span of 138, the thumb runs from 41 to 96 pixels
  // into the span.
  const int rows = std::max(GridRows(), VisibleRows());
  const int span = track.bottom - track.top - 2;
  const short top = short(track.top + 1 + span * m_firstRow / rows);
  const short bottom = short(track.top + 1 + span * std::min(rows, m_firstRow + VisibleRows()) / rows);
  if (GridRows() > VisibleRows())
    fill_rect(cr, Rect{top, short(track.left + 2), bottom, short(track.right - 2)}, kScrollThumb);
  DrawMenuButton(cr, false);
  DrawGrowBox(cr);
  window.invalidate();
}

void CDropDownListControl::MenuButtonHit(const platform::Event& event) {
  platform::Menu* menu =
      platform::MenuList::instance().load(m_viewMenuId, platform::MenuList::Placement::Off);
  platform::Backend* backend = window_object_hooks().backend;
  if (!menu || !backend || !glSelectorWindow) return;
  {
    // The port is confined to this block so that it is gone before the menu starts tracking; a new
    // one draws the button released.
    palettes::PalettePort cr(*glSelectorWindow);
    DrawMenuButton(cr, true);
  }
  // Items count from 1 and stand for mode item - base. With base 0, item 2 is checked while the
  // grid shows.
  for (short item = 1; item <= menu->itemCount(); ++item)
    menu->checkItem(item, item - m_viewMenuBase == m_mode);
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  const platform::Point at{content.x + m_menuRect.left, content.y + m_menuRect.bottom};
  const short chosen = platform::popUpMenuSelect(*backend, *menu, at, 0, event.where);
  {
    palettes::PalettePort cr(*glSelectorWindow);
    DrawMenuButton(cr, false);
  }
  glSelectorWindow->invalidate();
  if (chosen <= 0) return;
  if (RedoList(chosen - m_viewMenuBase) != 0) {
    WriteSettings();
    return;
  }
  // An item that names no view closes the list and runs as a menu command.
  CloseList();
  // The command carries the menu in the high 16 bits and the item in the low ones: item 3 of menu
  // 2206 would be 0x089E0003.
  if (auto run = window_object_hooks().do_menu)
    run((long(m_viewMenuId) << 16) | chosen, event.modifiers, nullptr);
}

void CDropDownListControl::update_event(const platform::Event*) {
  if (m_open && glSelectorWindow) DrawGrid(*glSelectorWindow);
}

void CDropDownListControl::mouse_down_event(const platform::Event& event) {
  if (!m_open || !glSelectorWindow) return;
  const platform::Rect content = platform::contentRect(*glSelectorWindow);
  // Turns the global press into content coordinates, the system of the rectangles from LayOut.
  // Point takes the vertical value first.
  const Point where{short(event.where.y - content.y), short(event.where.x - content.x)};
  if (m_viewMenuId && where.h >= m_menuRect.left && where.h < m_menuRect.right && where.v >= m_menuRect.top &&
      where.v < m_menuRect.bottom) {
    MenuButtonHit(event);
    return;
  }
  if (where.h >= m_growRect.left && where.h < m_growRect.right && where.v >= m_growRect.top &&
      where.v < m_growRect.bottom) {
    GrowBoxHit(event);
    return;
  }
  if (where.h >= m_listRect.right && where.h < m_listRect.right + kScrollBarWidth &&
      where.v >= m_listRect.top && where.v < m_listRect.bottom) {
    // The thumb is not dragged: a press in the upper half of the bar scrolls one row up, one in
    // the lower half one row down.
    ScrollRows(where.v < (m_listRect.top + m_listRect.bottom) / 2 ? -1 : 1);
    DrawGrid(*glSelectorWindow);
    return;
  }
  const int index = map_point_to_cell(where);
  // A press that hits no cell leaves the list open and the selection alone.
  if (index < 0) return;
  // Any cell may be pulled out to a custom palette; a press that stays put picks it.
  if (do_dragdrop(event, nullptr, short(index))) return;
  // The order matters: CloseList redraws the control with the new selection, and
  // OnSelectionChanged runs last, with the list already shut. Picking the cell that was already
  // selected notifies as well.
  m_selected = index;
  CloseList();
  OnSelectionChanged();
}

// True means the key was used. Escape closes the list without changing the selection or notifying;
// other keys are left to the caller.
bool CDropDownListControl::key_down_event(const platform::Event& event) {
  if (!m_open) return false;
  if (event.keyCode == platform::kKeyEscape) {
    CloseList();
    return true;
  }
  return false;
}

void CDropDownListControl::activate_event(const platform::Event& event) {
  // Losing activation dismisses the list without a pick.
  if (!event.active) CloseList();
}
