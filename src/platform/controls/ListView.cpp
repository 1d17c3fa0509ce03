/*
 * Keeps a tree of rows in one flat list and draws it as a table with a header and a scroll bar.
 * Rows name their parents by id, and which rows show is worked out afresh from the open containers
 * whenever it is needed. The scroll position counts shown rows, not stored ones. The bounds are
 * passed to each call that needs them, and drawing and hit testing compute the same geometry
 * separately, so a change to one must be made in the other.
 */
#include "platform/controls/ListView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/windows/ScreenMetrics.h"
#include "platform/windows/WindowViews.h"
#include "platform/surfaces/Text.h"

namespace platform {
namespace {

const FontSpec kListFont{12};
constexpr std::uint32_t kFace = 0xFFFFFFFF, kHeaderFace = 0xFFE6E6E6, kLine = 0xFFB4B4B4, kText = 0xFF000000;
constexpr std::uint32_t kDimmedText = 0xFF8C8C8C, kSelected = 0xFFB5D5FF, kTrack = 0xFFF0F0F0,
                        kThumb = 0xFFB0B0B0;
constexpr int kCellInset = 6;

void fill(cairo_t* cr, double x, double y, double w, double h, std::uint32_t argb) {
  setSourceArgb(cr, argb);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

// Centres the text's height in a row: with a row of 18, an ascent of 11 and a descent of 3, the
// baseline lies 13 below `top`.
double baselineIn(int top) {
  const FontMetrics m = fontMetrics(kListFont);
  return top + std::round((ListView::kRowHeight + m.ascent - m.descent) / 2);
}

}  // namespace

ListView::ListView(std::vector<ListColumn> columns, CellText text)
    : columns_(std::move(columns)), text_(std::move(text)) {}

void ListView::clear() {
  rows_.clear();
  selected_ = 0;
  scroll_ = 0;
}

const ListView::Row* ListView::find(std::uint32_t id) const {
  for (const Row& r : rows_)
    if (r.id == id) return &r;
  return nullptr;
}

// as_const picks the const overload; without it this would call itself for ever.
ListView::Row* ListView::find(std::uint32_t id) { return const_cast<Row*>(std::as_const(*this).find(id)); }

// Id 0 is refused because it stands for no parent and no selection. A parent must be added before
// its children, which also rules out cycles in the walks up the tree. Rows are shown in the order
// they were added, so the caller adds each child where it should appear. Containers start closed.
bool ListView::addRow(std::uint32_t id, std::uint32_t parent, bool container) {
  if (id == 0 || find(id)) return false;
  const Row* above = parent ? find(parent) : nullptr;
  if (parent && !above) return false;
  rows_.push_back({id, parent, container, false, false, above ? above->level + 1 : 0});
  return true;
}

bool ListView::hasRow(std::uint32_t id) const { return find(id) != nullptr; }

void ListView::setOpen(std::uint32_t id, bool open) {
  if (Row* r = find(id); r && r->container) r->open = open;
}

bool ListView::isOpen(std::uint32_t id) const {
  const Row* r = find(id);
  return r && r->open;
}

void ListView::setDimmed(std::uint32_t id, bool dimmed) {
  if (Row* r = find(id)) r->dimmed = dimmed;
}

// One closed ancestor at any depth hides the row; a top-level row has none and always shows.
bool ListView::shown(const Row& row) const {
  for (const Row* up = row.parent ? find(row.parent) : nullptr; up;
       up = up->parent ? find(up->parent) : nullptr)
    if (!up->open) return false;
  return true;
}

std::vector<std::uint32_t> ListView::shownRows() const {
  std::vector<std::uint32_t> ids;
  for (const Row& r : rows_)
    if (shown(r)) ids.push_back(r.id);
  return ids;
}

// 0 clears the selection; an unknown id leaves it as it was.
void ListView::select(std::uint32_t id) {
  if (id == 0 || find(id)) selected_ = id;
}

// Counts whole rows, less one pixel for the bottom border. With a header of 20 and rows of 18, a
// height of 120 gives 99 / 18 = 5.
int ListView::visibleRows(Rect bounds) const {
  return std::max(0, (bounds.height - kHeaderHeight - 1) / kRowHeight);
}

bool ListView::needsScrollBar(Rect bounds) const { return int(shownRows().size()) > visibleRows(bounds); }

// The last row can't scroll above the bottom line: 12 shown rows with 5 visible stop at 7. Call it
// again when the shown rows or the bounds change, since nothing else pulls an old position back
// into range.
void ListView::setScroll(int firstRow, Rect bounds) {
  const int most = std::max(0, int(shownRows().size()) - visibleRows(bounds));
  scroll_ = std::clamp(firstRow, 0, most);
}

// The ancestors are opened first, because a hidden row has no place in the shown list. The view
// then scrolls as little as it can: with 5 rows visible from 0, the row at 8 moves the scroll to 4
// and becomes the last line. A row already in view still has the position clamped again.
void ListView::reveal(std::uint32_t id, Rect bounds) {
  const Row* row = find(id);
  if (!row) return;
  for (Row* up = row->parent ? find(row->parent) : nullptr; up; up = up->parent ? find(up->parent) : nullptr)
    up->open = true;
  const std::vector<std::uint32_t> ids = shownRows();
  const int at = int(std::find(ids.begin(), ids.end(), id) - ids.begin());
  const int visible = std::max(1, visibleRows(bounds));
  if (at < scroll_) setScroll(at, bounds);
  else if (at >= scroll_ + visible) setScroll(at - visible + 1, bounds);
  else setScroll(scroll_, bounds);
}

Rect ListView::scrollBarRect(Rect b) const {
  return {b.x + b.width - kScrollBarWidth, b.y + kHeaderHeight, kScrollBarWidth, b.height - kHeaderHeight};
}

// The thumb takes the visible share of the track, but at least 16 pixels. With a track of 200 and
// 5 of 20 rows visible it is 50 high, and at the last position, 15, it starts at 150 and ends with
// the track. It is empty when all rows fit.
Rect ListView::thumbRect(Rect b) const {
  const Rect track = scrollBarRect(b);
  const int total = int(shownRows().size()), visible = visibleRows(b);
  if (total <= visible || total == 0) return {track.x, track.y, 0, 0};
  const int h = std::max(16, track.height * visible / total);
  const int y = track.y + (track.height - h) * scroll_ / std::max(1, total - visible);
  return {track.x + 2, y, track.width - 4, h};
}

void ListView::draw(cairo_t* cr, Rect b) const {
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_clip(cr);
  fill(cr, b.x, b.y, b.width, b.height, kFace);
  fill(cr, b.x, b.y, b.width, kHeaderHeight, kHeaderFace);
  fill(cr, b.x, b.y + kHeaderHeight - 1, b.width, 1, kLine);
  const bool bar = needsScrollBar(b);
  // Cells and the selection end here, so that neither runs under the scroll bar.
  const int right = b.x + b.width - (bar ? kScrollBarWidth : 0);
  int x = b.x;
  for (const ListColumn& c : columns_) {
    const std::string title = truncateEnd(c.title, c.width - 2 * kCellInset, kListFont);
    drawText(cr, title, x + kCellInset, baselineIn(b.y + 1), kListFont, kText);
    x += c.width;
    if (x < right) fill(cr, x - 1, b.y + 3, 1, kHeaderHeight - 6, kLine);
  }
  const std::vector<std::uint32_t> ids = shownRows();
  const int visible = visibleRows(b);
  for (int i = 0; i < visible && scroll_ + i < int(ids.size()); ++i) {
    const Row& row = *find(ids[std::size_t(scroll_ + i)]);
    const int top = b.y + kHeaderHeight + i * kRowHeight;
    if (row.id == selected_) fill(cr, b.x + 1, top, right - b.x - 1, kRowHeight, kSelected);
    const std::uint32_t ink = row.dimmed ? kDimmedText : kText;
    const int indent = b.x + 4 + row.level * kIndent;
    if (row.container) {
      setSourceArgb(cr, ink);
      const double cx = indent + 5, cy = top + kRowHeight / 2.0;
      // The triangle points down for an open container and right for a closed one.
      if (row.open) {
        cairo_move_to(cr, cx - 4.5, cy - 2.5);
        cairo_line_to(cr, cx + 4.5, cy - 2.5);
        cairo_line_to(cr, cx, cy + 3.5);
      } else {
        cairo_move_to(cr, cx - 2.5, cy - 4.5);
        cairo_line_to(cr, cx + 3.5, cy);
        cairo_line_to(cr, cx - 2.5, cy + 4.5);
      }
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    int cellX = b.x;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      // The first column's text gives way to the indent and the triangle, on plain rows too, so
      // captions of one level line up. Deep levels can use up the column; `room` is then not
      // positive and the cell is skipped.
      const int textX = c == 0 ? indent + kDisclosure : cellX + kCellInset;
      const int room = std::min(cellX + columns_[c].width, right) - textX - kCellInset;
      if (room > 0 && text_) {
        const std::string cell = truncateEnd(text_(row.id, int(c)), room, kListFont);
        drawText(cr, cell, textX, baselineIn(top), kListFont, ink);
      }
      cellX += columns_[c].width;
    }
  }
  if (bar) {
    const Rect track = scrollBarRect(b), thumb = thumbRect(b);
    fill(cr, track.x, track.y, track.width, track.height, kTrack);
    fill(cr, track.x, track.y, 1, track.height, kLine);
    fill(cr, thumb.x, thumb.y, thumb.width, thumb.height, kThumb);
  }
  // The border comes last, over the row fills and the scroll bar.
  setSourceArgb(cr, kLine);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, b.x + 0.5, b.y + 0.5, b.width - 1, b.height - 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The header is ruled out first, so `line` can't be negative further down. A press on the thumb
// itself, or on the strip below the last whole row, hits nothing. The triangle's area reaches from
// 2 pixels left of the indent to where the caption starts.
ListView::Hit ListView::hitTest(Rect b, Point p) const {
  if (!b.contains(p)) return {};
  if (p.y < b.y + kHeaderHeight) return {Part::Header, 0};
  if (needsScrollBar(b) && scrollBarRect(b).contains(p)) {
    const Rect thumb = thumbRect(b);
    if (p.y < thumb.y) return {Part::PageUp, 0};
    if (p.y >= thumb.y + thumb.height) return {Part::PageDown, 0};
    return {};
  }
  const int line = (p.y - b.y - kHeaderHeight) / kRowHeight;
  const std::vector<std::uint32_t> ids = shownRows();
  if (line >= visibleRows(b) || scroll_ + line >= int(ids.size())) return {};
  const Row& row = *find(ids[std::size_t(scroll_ + line)]);
  const int indent = b.x + 4 + row.level * kIndent;
  if (row.container && p.x >= indent - 2 && p.x < indent + kDisclosure) return {Part::Disclosure, row.id};
  return {Part::Row, row.id};
}

ListView::Hit ListView::click(Rect b, Point p) {
  const Hit hit = hitTest(b, p);
  switch (hit.part) {
    case Part::Disclosure:
      setOpen(hit.row, !isOpen(hit.row));
      setScroll(scroll_, b);  // a closed container may leave less to scroll
      break;
    case Part::Row:
      select(hit.row);
      break;
    case Part::PageUp:
      // A page keeps one row of the old view: with 5 visible it moves by 4, and by at least 1 in a
      // very low list.
      setScroll(scroll_ - std::max(1, visibleRows(b) - 1), b);
      break;
    case Part::PageDown:
      setScroll(scroll_ + std::max(1, visibleRows(b) - 1), b);
      break;
    default:
      break;
  }
  return hit;
}

// The frame lies in the pixel just outside `b`, so the caller must leave room for it. `draw` clips
// to `b` and can't paint over it.
void ListView::drawFramed(cairo_t* cr, Rect b) const {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, b.x - 0.5, b.y - 0.5, b.width + 1, b.height + 1);
  cairo_stroke(cr);
  draw(cr, b);
}

// Needs to see every press, since each one replaces the remembered row. A double click forgets the
// row, so a third quick press begins a new pair; a press off the rows forgets it too. The 0 kept
// then matches no row, as `addRow` refuses that id.
bool ListView::doubleClicked(const Hit& click, std::uint64_t when) {
  const bool onRow = click.part == Part::Row;
  const bool twice = onRow && click.row == lastPressedRow_ && when - lastPressWhen_ <= kDoubleClickTicks;
  lastPressedRow_ = onRow && !twice ? click.row : 0;
  lastPressWhen_ = when;
  return twice;
}

}  // namespace platform
