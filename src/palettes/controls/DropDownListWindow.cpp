// The open drop-down list's pointer work: the grow box, cells dragged out to custom palettes, tips
// over the cells; and cells and previews drawn into other windows.
#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "palettes/WindowObjects.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/windows/DragOutline.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ToolTips.h"
#include "platform/backends/Backend.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr std::uint32_t kRidge = 0x8D8D8D;
constexpr std::uint32_t kRidgeLight = 0xE5E5E5;

// Takes d off each of the four sides. A rectangle smaller than 2 * d comes out with no or negative
// size, so DrawPreview tests the result before using it.
Rect inset(Rect r, short d) {
  return Rect{short(r.top + d), short(r.left + d), short(r.bottom - d), short(r.right - d)};
}

// The size a pic buffer's bounds give; false when it has none.
bool pic_size(const std::vector<std::uint8_t>& picture, int& height, int& width) {
  // The bounds are the first four 16-bit values, in the order top, left, bottom, right. Eight
  // bytes must be there before the copy, and memcpy is used because a byte vector promises no
  // alignment for 16-bit reads.
  if (picture.size() < 8) return false;
  std::int16_t b[4];
  std::memcpy(b, picture.data(), sizeof b);
  height = b[2] - b[0];
  width = b[3] - b[1];
  return height > 0 && width > 0;
}

using PortScope = platform::CurrentPortScope;

}  // namespace

// The cell's own display name wins, then what the program's hook makes of the key, then the bare
// key. An index with no cell gives an empty string.
std::string CDropDownListControl::CellTitle(int index) const {
  const CellInfo* cell = GetCell(index);
  if (!cell) return {};
  if (!cell->displayName.empty()) return cell->displayName;
  auto display = palette_layout_hooks().display_string;
  return display ? display(cell->key) : cell->key;
}

// ---- the grow box ---------------------------------------------------------------------------

void CDropDownListControl::DrawGrowBox(cairo_t* cr) {
  const short right = short(m_growRect.right - 1), bottom = short(m_growRect.bottom - 1);
  // Three diagonals run from the bottom edge to the right edge, 4, 8 and 12 pixels from the
  // corner. Each is a dark line between two light ones, which gives the ridge its relief.
  for (short k = 4; k <= 12; k += 4) {
    palettes::draw_line(cr, short(right - k - 1), bottom, right, short(bottom - k - 1), kRidgeLight);
    palettes::draw_line(cr, short(right - k + 1), bottom, right, short(bottom - k + 1), kRidgeLight);
    palettes::draw_line(cr, short(right - k), bottom, right, short(bottom - k), kRidge);
  }
}

void CDropDownListControl::GrowBoxHit(const platform::Event& event) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend || !glSelectorWindow) return;
  platform::Window& window = *glSelectorWindow;
  // Taken once at the press, because follow changes m_listRect through LayOut. Measuring each move
  // from this fixed height keeps part rows from adding up: with rows of 20, a pointer 45 lower
  // wants 45 more, which adds two rows and leaves 5 over.
  const int startHeight = m_listRect.bottom + 5;
  const int ch = CellHeight();
  auto follow = [&](platform::Point at) {
    // The window's height follows the pointer in whole rows, never below the least height and
    // never past the rows the list holds.
    const int wanted = std::max<int>(kMinGrowHeight, startHeight + at.y - event.where.y);
    int height = m_listRect.bottom + 5, shown = VisibleRows();
    const int before = shown;
    while (wanted - height >= ch && shown < DataRows()) {
      ++shown;
      height += ch;
    }
    // Shrinking also waits for a whole row of difference, so a pointer that wavers by less than a
    // row changes nothing. One row always stays.
    while (height - wanted >= ch && shown > 1) {
      --shown;
      height -= ch;
    }
    if (shown == before) return;
    m_shownRows = shown;
    LayOut();
    ScrollRows(0);
    SizeWindow();
    DrawGrid(window);
  };
  // The point that ends the tracking goes through follow too, so the final size matches it. The
  // settings are written once here rather than at each step, since every write updates the file.
  follow(platform::trackMouse(*backend, event.where, follow));
  WriteSettings();
}

// ---- dragging out ---------------------------------------------------------------------------

bool CDropDownListControl::do_dragdrop(const platform::Event& event, const Rect* deadZone, short index) {
  const Point start{short(event.where.y), short(event.where.x)};
  constexpr short half = kDragOutlineSide / 2, slop = kCellDeadZone / 2;
  const Rect outline{short(start.v - half), short(start.h - half), short(start.v + half),
                     short(start.h + half)};
  const Rect dead = deadZone ? *deadZone
                             : Rect{short(start.v - slop), short(start.h - slop), short(start.v + slop),
                                    short(start.h + slop)};
  Point offset{0, 0};
  short result;
  {
    const PortScope global(nullptr);  // everything here is in screen coordinates
    result = palettes::DoDragDropRect(outline, start, dead, offset, nullptr);
  }
  // False means that no drag began, so the press is still the caller's to handle. A drag that
  // started counts as handled even when it was not dropped or no drop hook is set.
  if (result == palettes::kDragNotStarted) return false;
  if (result == palettes::kDragDropped)
    if (auto drop = window_object_hooks().drop_list_item)
      drop(platform::Point{start.h + offset.h, start.v + offset.v}, this, index);
  return true;
}

// ---- tips over the cells --------------------------------------------------------------------

void CDropDownListControl::update_tooltip(const platform::Event& event) {
  if (!m_open || !glSelectorWindow || !palettes::get_tool_tips_on()) return;
  if (auto modal = window_object_hooks().in_moveable_modal; modal && modal()) return;
  palettes::ToolTipState& s = palettes::tool_tip_state;
  const Point pos{short(event.where.y), short(event.where.x)};
  const bool still = pos.h == s.last_pos.h && pos.v == s.last_pos.v;
  if (still && event.type != platform::EventType::MouseDown) {
    // The first event with the pointer at rest starts the count, and a later one shows the tip
    // once kToolTipRestTicks have passed. The start is held to at least 1, which keeps it apart
    // from the 0 that a move sets.
    if (!s.started_count) {
      s.started_count = true;
      s.start_time = std::max<std::uint64_t>(event.when, 1);
    } else if (event.when >= s.start_time + palettes::kToolTipRestTicks && !s.global_tool_tip) {
      if (const int index = map_point_to_cell(pos); index >= 0)
        palettes::set_global_tool_tip(palettes::create_tool_tip(CellTitle(index), pos, glSelectorWindow));
      // The count starts again even when no cell lay under the pointer, so the next try waits a
      // full rest.
      s.start_time = std::max<std::uint64_t>(event.when, 1);
    }
    return;
  }
  palettes::dispose_global_tool_tip();
  s.started_count = false;
  s.start_time = 0;
  s.last_pos = pos;
}

// ---- drawing into other windows -------------------------------------------------------------

void CDropDownListControl::OnListDraw(bool selected, const Rect* r, Point cell, platform::Window* window) {
  if (!r || !window) return;
  palettes::PalettePort cr(*window);
  const Rect grown{r->top, r->left, short(r->bottom + 1), short(r->right + 1)};
  // Cells count along the rows: with 4 columns, the cell at h 2, v 1 has index 6.
  DrawCell(cr, Columns() * cell.v + cell.h, grown, selected);
}

void CDropDownListControl::DrawPreview(const Rect* r, Point cellAt, platform::Window* window,
                                       PreviewMode mode) {
  // Negative positions are refused before the index is worked out, since h -1 in row 1 would
  // otherwise name the last cell of row 0.
  if (!r || !window || cellAt.h < 0 || cellAt.v < 0) return;
  CellInfo* cell = GetCell(Columns() * cellAt.v + cellAt.h);
  if (!cell) return;
  const Rect target = inset(*r, 2);
  const int th = target.bottom - target.top, tw = target.right - target.left;
  if (th <= 0 || tw <= 0) return;
  // The icon is made once, at the size of the first target that asks for it, and kept in the cell.
  // A later target of another size gets the same icon, which is why the mode below has to fit it.
  if (cell->previewIcon.empty()) CreatePreviewIcon(*cell, short(th), short(tw));
  int ih = 0, iw = 0;
  if (!pic_size(cell->previewIcon, ih, iw)) return;
  int dh = th, dw = tw;
  if (ih != th || iw != tw) {
    if (mode == kPreviewDouble) {
      dh = 2 * ih;
      dw = 2 * iw;
    } else if (mode != kPreviewFill) {
      dh = ih;
      dw = iw;
    }
  }
  // Centres the picture. One larger than the target starts outside it and the clip cuts it evenly:
  // an icon 32 high, doubled to 64 in a target 40 high, starts 12 pixels above the target's top.
  const short top = short(target.top + (th - dh) / 2), left = short(target.left + (tw - dw) / 2);
  palettes::PalettePort cr(*window);
  cairo_save(cr);
  cairo_rectangle(cr, target.left, target.top, tw, th);
  cairo_clip(cr);
  draw_pic_buffer(cr, cell->previewIcon, Rect{top, left, short(top + dh), short(left + dw)});
  cairo_restore(cr);
}
