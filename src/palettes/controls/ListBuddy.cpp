/*
 * Shows a scrolling list of icons, either as rows with names or as a grid, and handles its
 * drawing, presses, tool tips and stored mode. Item numbers start at 1, while the first visible
 * row starts at 0; drawing and hit testing both derive positions from that row, the column count
 * and the cell size, so they must change together. A mode change sets the geometry, scrolls to the
 * selection and then writes the settings. A press selects, follows the mouse, and may end in a
 * tear-off or a double click.
 */
#include "palettes/controls/ListBuddy.h"

#include <algorithm>
#include <cstring>

#include "base/ResourceStore.h"
#include "palettes/layouts/SettingsFileScope.h"
#include "palettes/WindowObjects.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ThemeText.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/WindowViews.h"

namespace palettes {
namespace {

struct ModeRow {
  short columns, cell, rows;
};
// The order follows the mode numbers, since ChangeMode reads entry mode - 1.
constexpr ModeRow kModes[] = {{1, 25, 5}, {5, 35, 4}};  // rows with names, the grid

platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }

Rect inset(Rect r, short d) {
  return Rect{short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)};
}

using SettingsFile = SettingsFileScope;

// A legacy picture copied at its own size into `dest`'s top left, cut to `dest`.
void draw_icon(cairo_t* cr, char** icon, const Rect& dest) {
  if (!icon) return;
  const short rows = pic_rows(icon), columns = pic_columns(icon);
  const std::uint32_t* pixels = pic_pixels(icon);
  if (rows <= 0 || columns <= 0 || !pixels) return;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, columns);
  if (stride != columns * 4) return;
  // Cairo uses these pixels in place, without copying them, so the icon's buffer must stay put
  // until the surface is destroyed below.
  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels)), CAIRO_FORMAT_RGB24, columns, rows,
      stride);
  cairo_save(cr);
  cairo_rectangle(cr, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
  cairo_clip(cr);
  cairo_translate(cr, dest.left, dest.top);
  const double side = dest.right - dest.left;
  // The factor never exceeds 1, so a small icon keeps its size and a large one shrinks in
  // proportion: 40 by 20 in a 20 by 20 box gives 0.5 and is drawn 20 by 10.
  const double scale = std::min({1.0, side / columns, double(dest.bottom - dest.top) / rows});
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

}  // namespace

CListBuddy::CListBuddy(short settingsID, bool applyWorkspace)
    : m_settingsID(settingsID), m_applyWorkspace(applyWorkspace) {}

CListBuddy::~CListBuddy() = default;

// Gives -1 outside the list or on the scroll strip, but may give a number past the last item, so
// callers check it against the count. In the grid with first row 0, a point 40 down and 70 across
// has pitch 34: row 1, column 3, item 1 * 5 + 3 = 8.
int CListBuddy::MapPointToIndex(const Rect& r, const Point& p) const {
  if (p.h < r.left || p.v < r.top || p.h >= r.right - kScrollStrip || p.v >= r.bottom) return -1;
  const int pitch = m_cellSize - 1;
  const int dy = std::max(1, p.v - r.top), dx = std::max(1, p.h - r.left);
  const int row = m_firstRow + dy / pitch;
  const int column = m_columns == 1 ? 1 : dx / pitch + 1;
  return row * m_columns + column;
}

// The first of several equal keys wins; the index is 1-based, and 0 goes with a false result.
bool CListBuddy::FindIndexByName(const std::string& key, unsigned short& index) const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->key == key) {
      index = static_cast<unsigned short>(i + 1);
      return true;
    }
  index = 0;
  return false;
}

void CListBuddy::GetScrollMetrics(short* min, short* max, short* value, short* page) const {
  if (min) *min = 0;
  // The maximum is the number of rows, a part-filled last one included: 12 items in 5 columns give
  // (12 + 4) / 5 = 3.
  if (max) *max = short((GetCount() + m_columns - 1) / std::max<short>(m_columns, 1));
  if (value) *value = m_firstRow;
  if (page) *page = m_visibleRows;
}

void CListBuddy::Recentre() {
  short min = 0, rows = 0, value = 0, page = 0;
  GetScrollMetrics(&min, &rows, &value, &page);
  const short highest = rows > m_visibleRows ? short(rows - m_visibleRows) : rows;
  // Puts the selected item's row near the middle of the view. With 20 items in row mode and item
  // 10 selected, 10 - (5 + 2) / 2 = 7 becomes the first row, so items 8 to 12 show.
  const int wanted = m_selected / std::max<short>(m_columns, 1) - (m_visibleRows + 2) / 2;
  m_firstRow = short(std::clamp<int>(wanted, min, std::max<int>(min, highest)));
}

bool CListBuddy::ChangeMode(short mode) {
  if (mode == m_mode) return false;
  if (mode != kRowMode && mode != kGridMode) {
    // An unknown mode leaves the geometry alone but still writes the current mode, replacing an
    // unusable stored one.
    WriteSettings();
    return false;
  }
  const ModeRow& row = kModes[mode - 1];
  m_mode = mode;
  m_columns = row.columns;
  m_cellSize = row.cell;
  m_visibleRows = row.rows;
  // This needs the new column and row counts, so it follows the assignments above.
  Recentre();
  WriteSettings();
  return true;
}

void CListBuddy::ReadSettings() {
  short mode = GetDefaultMode();
  {
    // The inner block closes this scope before ChangeMode runs, because WriteSettings opens a
    // settings scope of its own.
    SettingsFile in;
    if (in.ok())
      if (platform::ResourceHandle res = store().GetOne(kSettingsType, m_settingsID)) {
        // The mode is stored high byte first, so 00 02 reads as 2; a record shorter than two bytes
        // leaves the default.
        if (res->data.size() >= 2) mode = short(res->data[0] << 8 | res->data[1]);
        store().Release(res);
      }
  }
  ChangeMode(mode);
}

void CListBuddy::WriteSettings() {
  SettingsFile in;
  if (!in.ok()) return;
  // With no hook installed, writing is allowed.
  if (auto writable = palette_layout_hooks().settings_writable; writable && !writable()) return;
  std::vector<std::uint8_t> bytes{std::uint8_t(std::uint16_t(m_mode) >> 8), std::uint8_t(m_mode & 0xFF)};
  if (platform::ResourceHandle old = store().GetOne(kSettingsType, m_settingsID)) {
    // Reading the settings at start-up sets the mode they hold: a record that holds it already
    // is not written again.
    if (old->data == bytes && old->hasName() && old->name() == "TRTS") {
      store().Release(old);
      store().UpdateFile(in.file());
      return;
    }
    store().Remove(old);
  }
  platform::ResourceHandle res = store().Add(std::move(bytes), kSettingsType, m_settingsID, "TRTS");
  if (!res) return;
  store().Write(res);
  store().Release(res);
  store().UpdateFile(in.file());
}

void CListBuddy::ResetData() {
  if (m_applyWorkspace) FilterItems();
  // Filtering can leave the selection past the end, so it falls back to the first item before the
  // list is centred on it. An empty list leaves the number as it was.
  if (!m_items.empty() && (m_selected <= 0 || m_selected > GetCount())) m_selected = 1;
  Recentre();
  OnChange();
}

char** CListBuddy::GetSelectedIcon() const {
  return m_selected >= 1 && m_selected <= GetCount() ? m_items[std::size_t(m_selected - 1)]->icon : nullptr;
}

// Draws one item if it falls in the visible part of the list, and stores its cell in itemRect;
// when nothing is drawn, itemRect is left untouched.
void CListBuddy::DrawItem(unsigned short index, platform::Window* const& window, const Rect& r, bool selected,
                          bool besideScrollBar, Rect& itemRect) {
  if (!window) return;
  const int first = m_firstRow * m_columns + 1;
  if (index < first || index > GetCount()) return;
  // The pitch is one less than the cell size so that neighbours share a frame line: 35-pixel grid
  // cells start at 0, 34 and 68.
  const int k = index - first, pitch = m_cellSize - 1;
  Rect cell;
  cell.top = short(r.top + (k / m_columns) * pitch);
  cell.left = short(r.left + (k % m_columns) * pitch);
  cell.bottom = short(cell.top + m_cellSize);
  cell.right =
      m_columns == 1 ? short(r.right - (besideScrollBar ? kScrollStrip : 0)) : short(cell.left + m_cellSize);
  // A cell starting on or below the bottom frame line is skipped; one that starts above it and
  // runs over is cut to the frame.
  if (cell.top >= r.bottom - 1 || cell.top < r.top) return;
  const bool cut = cell.bottom > r.bottom;
  if (cut) cell.bottom = r.bottom;
  itemRect = cell;
  PalettePort cr(*window);
  frame_rect(cr, cell, kFrame);
  const Rect inner = inset(cell, 1);
  if (selected) {
    const std::uint32_t h = std::uint32_t(GetHighlightColor()) & 0xFFFFFF;
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, inner.top, 0, inner.bottom);
    auto c = [](std::uint32_t v, int s) { return ((v >> s) & 0xFF) / 255.0; };
    // The shade runs from halfway between white and the highlight colour at the top to the full
    // colour at the bottom.
    cairo_pattern_add_color_stop_rgb(shade, 0, (1 + c(h, 16)) / 2, (1 + c(h, 8)) / 2, (1 + c(h, 0)) / 2);
    cairo_pattern_add_color_stop_rgb(shade, 1, c(h, 16), c(h, 8), c(h, 0));
    cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
  } else {
    fill_rect(cr, inner, 0xFFFFFF);
  }
  const Rect content = inset(inner, 2);
  const short side = short(m_cellSize - 2);
  Rect box{content.top, content.left, short(content.top + side), short(content.left + side)};
  // A cell cut at the bottom shows its icon shrunk to the room left.
  if (cut && !m_singleItem) box.bottom = std::min(box.bottom, content.bottom);
  draw_icon(cr, m_items[std::size_t(index - 1)]->icon, box);
  // Names appear only in the single-column form, and a row cut at the bottom of the list goes
  // without one.
  if (m_columns != 1 || (cut && !m_singleItem)) return;
  const Rect text{content.top, short(box.right + 5), content.bottom, short(cell.right - m_textMargin)};
  const std::string& key = m_items[std::size_t(index - 1)]->key;
  auto display = palette_layout_hooks().display_string;
  unsigned char name[256];
  const std::string shown = display ? display(key) : key;
  name[0] = static_cast<unsigned char>(std::min<std::size_t>(shown.size(), 255));
  std::memcpy(name + 1, shown.data(), name[0]);
  // The text is drawn through the current port, so the window is made current for the call and the
  // earlier port restored.
  platform::Window* previous = platform::currentPort();
  platform::setCurrentPort(window);
  DrawQDText(name, text, kThemeLabelFont, kJustLeft, 0UL);
  platform::setCurrentPort(previous);
}

// Draws one item at the top of the rectangle, wherever it stands in the list, by borrowing the
// list geometry for one call. Item 7 sets the first row to 6, which makes it the first visible
// item, with offset 0. The columns and first row must be restored afterwards, or the list would
// stay scrolled there.
void CListBuddy::DrawItem(const std::string& key, platform::Window* const& window, const Rect& r,
                          bool selected) {
  unsigned short index = 0;
  if (!FindIndexByName(key, index)) return;
  const short columns = m_columns, first = m_firstRow;
  m_columns = 1;
  m_firstRow = short(index - 1);
  // Lets a cell taller than the rectangle keep its name and its uncut icon box.
  m_singleItem = true;
  Rect cell{};
  DrawItem(index, window, r, selected, false, cell);
  m_singleItem = false;
  m_columns = columns;
  m_firstRow = first;
}

void CListBuddy::OnDraw(platform::Window* const& window, const Rect& r) {
  if (!window) return;
  {
    // The block releases this port before DrawItem opens its own on the same window.
    PalettePort cr(*window);
    frame_rect(cr, r, kFrame);
    frame_rect(cr, Rect{r.top, r.left, r.bottom, short(r.right - kScrollStrip)}, kFrame);
  }
  // The loop runs to the last item; DrawItem itself drops those below the visible rows.
  for (int i = m_firstRow * m_columns + 1; i <= GetCount(); ++i) {
    Rect cell{};
    DrawItem(static_cast<unsigned short>(i), window, r, i == m_selected, true, cell);
  }
}

bool CListBuddy::OnToolTipText(const Rect& r, const Point& p, unsigned char* text) {
  if (!text) return false;
  const int index = MapPointToIndex(r, p);
  if (index < 1 || index > GetCount()) return false;
  const std::string& key = m_items[std::size_t(index - 1)]->key;
  // The tip holds the stored key, not the display string drawn in the row, cut to what the length
  // byte can count.
  text[0] = static_cast<unsigned char>(std::min<std::size_t>(key.size(), 255));
  std::memcpy(text + 1, key.data(), text[0]);
  return true;
}

bool CListBuddy::OnHit(platform::Window* const& window, const Rect& r, const Point& p, long when,
                       unsigned short modifiers) {
  // The toolkit's modifiers in the legacy bits: command 0x100, shift 0x200, option 0x800, control 0x1000.
  const long legacy = (modifiers & platform::kCommand ? 0x100 : 0) |
                      (modifiers & platform::kShift ? 0x200 : 0) | (modifiers & platform::kAlt ? 0x800 : 0) |
                      (modifiers & platform::kControl ? 0x1000 : 0);
  if ((legacy & kModifierMask) == kControlAlone) {
    platform::Event e;
    e.type = platform::EventType::MouseDown;
    e.when = std::uint64_t(when);
    e.where = platform::Point{p.h, p.v};
    e.modifiers = modifiers;
    return ContextualMenu(e, true);
  }
  // This is worked out before the last time and point are overwritten below. The new press must
  // come within the double-click time and within 2 pixels each way of where the previous one was
  // released.
  const bool twice = std::uint64_t(std::uint32_t(when) - m_lastWhen) <= platform::kDoubleClickTicks &&
                     std::abs(p.h - m_lastPoint.h) <= 2 && std::abs(p.v - m_lastPoint.v) <= 2;
  const int index = MapPointToIndex(r, p);
  if (index < 1 || index > GetCount()) return false;
  if (index != m_selected) {
    Rect cell{};
    const short old = m_selected;
    m_selected = short(index);
    // The old item is redrawn unselected first, so the new one's frame and shade are drawn last;
    // an old item scrolled out of view draws nothing.
    if (old >= 1) DrawItem(static_cast<unsigned short>(old), window, r, false, true, cell);
    DrawItem(static_cast<unsigned short>(index), window, r, true, true, cell);
    OnChange();
  }
  // The outline a tear-off drags is the subclass's size.
  TearOffSetup(&m_tearHeight, &m_tearWidth);
  // Follow the press to its release: let go outside the window, the item is torn off.
  platform::Point released{p.h, p.v};
  bool outside = false;
  if (platform::Backend* backend = window_object_hooks().backend; backend && window) {
    const platform::Rect content = platform::contentRect(*window);
    // The press is moved from window content to the coordinates of the window's bounds, which the
    // release is compared with; the remembered point is moved back to content coordinates.
    const platform::Point start{content.x + p.h, content.y + p.v};
    released = platform::trackMouse(*backend, start, [](platform::Point) {});
    const platform::Rect bounds = window->bounds();
    outside = released.x < bounds.x || released.y < bounds.y || released.x >= bounds.x + bounds.width ||
              released.y >= bounds.y + bounds.height;
    m_lastPoint = Point{short(released.y - content.y), short(released.x - content.x)};
  } else {
    m_lastPoint = p;
  }
  m_lastWhen = std::uint32_t(when);
  // Only a tracked press can set this; without a backend the release counts as being at the press
  // point and nothing is torn off.
  if (outside) TearOff(Point{short(released.y), short(released.x)});
  if (twice) DoubleClick();
  return true;
}

}  // namespace palettes
