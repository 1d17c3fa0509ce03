/*
 * Lays out, hit-tests and draws the tie-up grid. Drawing and hit-testing share the same cell size
 * and corner offsets, so a press lands on the cell seen under it; change one side only and they
 * drift apart.
 */
#include "app/colour/TieupGrid.h"

namespace {

// The grid's top-left corner inside the item.
constexpr int kGridLeft = 8;
constexpr int kGridTop = 10;
constexpr int kLabelled = 8;  // the first eight columns and rows are numbered

void Black(cairo_t* cr) { cairo_set_source_rgb(cr, 0, 0, 0); }
void White(cairo_t* cr) { cairo_set_source_rgb(cr, 1, 1, 1); }

// One pixel wide, as a line through pixel column or row `at`.
void VLine(cairo_t* cr, int x, int top, int bottom) {
  // A filled rectangle rather than a stroke, which keeps the line on whole pixels. Both ends are
  // included: 10 to 50 is 41 pixels.
  cairo_rectangle(cr, x, top, 1, bottom - top + 1);
  cairo_fill(cr);
}
void HLine(cairo_t* cr, int y, int left, int right) {
  cairo_rectangle(cr, left, y, right - left + 1, 1);
  cairo_fill(cr);
}

}  // namespace

int tieup_cell_size(int itemWidth, int treadles) {
  if (treadles <= 0) return 0;
  // Whole pixels only: a width of 200 with 8 treadles gives 192 / 8 = 24. An item too narrow gives
  // zero or less, which callers must test before dividing by it.
  return (itemWidth - kGridLeft) / treadles;
}

std::optional<TieupCell> tieup_cell_at(int itemWidth, const TieupView& view, platform::Point p) {
  const int cell = tieup_cell_size(itemWidth, view.treadles);
  if (!view.tieup || cell <= 0 || view.shafts <= 0) return std::nullopt;
  const int dx = p.x - kGridLeft, dy = p.y - kGridTop;
  // Tested before the division, which rounds towards zero: with 24-pixel cells, -3 would otherwise
  // count as cell 0.
  if (dx < 0 || dy < 0) return std::nullopt;
  const int treadle = dx / cell, shaft = dy / cell;
  // The tie-up array is 32 by 32, so larger counts in the view must not reach it.
  if (treadle >= view.treadles || shaft >= view.shafts || treadle >= 32 || shaft >= 32) return std::nullopt;
  return TieupCell{treadle, shaft};
}

void draw_tieup_grid(cairo_t* cr, const platform::Rect& item, const TieupView& view) {
  cairo_save(cr);
  cairo_rectangle(cr, item.x, item.y, item.width, item.height);
  cairo_clip(cr);
  White(cr);
  cairo_paint(cr);
  const int cell = tieup_cell_size(item.width, view.treadles);
  const int shafts = view.shafts < 32 ? view.shafts : 32, treadles = view.treadles < 32 ? view.treadles : 32;
  if (!view.tieup || cell <= 0 || shafts <= 0) {
    cairo_restore(cr);
    return;
  }
  const int left = item.x + kGridLeft, top = item.y + kGridTop;
  const int right = left + treadles * cell, bottom = top + shafts * cell;
  Black(cr);
  // One line more than there are cells, to close the last column; the rows do the same.
  for (int c = 0; c <= treadles; ++c) VLine(cr, left + c * cell, top, bottom);
  for (int r = 0; r <= shafts; ++r) HLine(cr, top + r * cell, left, right);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 9);
  for (int c = 0; c < treadles && c < kLabelled; ++c) {
    const char digit[2] = {char('1' + c), 0};
    cairo_move_to(cr, left + c * cell + (cell - 5) / 2 + 1, top - 3);
    cairo_show_text(cr, digit);
  }
  for (int r = 0; r < shafts && r < kLabelled; ++r) {
    const char digit[2] = {char('1' + r), 0};
    cairo_move_to(cr, left - 9, top + r * cell + cell - (cell - 7) / 2);
    cairo_show_text(cr, digit);
  }
  for (int t = 0; t < treadles; ++t)
    for (int s = 0; s < shafts; ++s) {
      if ((*view.tieup)[size_t(t)][size_t(s)]) Black(cr);
      else White(cr);
      // Inset by one and a pixel smaller than the cell, so a 24-pixel cell fills 23 and the grid
      // lines survive.
      cairo_rectangle(cr, left + t * cell + 1, top + s * cell + 1, cell - 1, cell - 1);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}
