/*
 * Builds a small copy of the capture source and tiles it to fill the preview. resizepic pulls
 * source rows through getpatternscan and pushes scaled rows through putpreviewscan into
 * pattern_preview_state. preview_pattern_get then reads that copy as an endless pattern, using the
 * state's current type and drop offset, so changing either needs no new copy.
 */
#include "materials/patterns/PatternCapturePreview.h"

#include <algorithm>

#include "transform/ResizePic.h"

namespace {

// Floor division and a remainder that is never negative.
int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// Brings any coordinate into 0 to b - 1: -1 with b = 48 gives 47. `b` must be positive.
int wrap(int a, int b) { return a - floor_div(a, b) * b; }

// `count` pixels of source row `sr` from column `sc`, wrapping at the copy's width.
void copy_runs(const PatternPreviewState& s, int sr, int sc, int count, std::uint32_t* out) {
  // `sc` must already lie inside the copy's width, or a run could be empty and the loop would not
  // advance.
  const std::uint32_t* line = s.smallpat.data() + std::size_t(sr) * std::size_t(s.smallwidth);
  while (count > 0) {
    const int run = std::min(count, s.smallwidth - sc);
    std::copy(line + sc, line + sc + run, out);
    out += run;
    count -= run;
    sc = 0;
  }
}

}  // namespace

PreviewCopySize preview_copy_size(short height, short width) {
  if (height < 1 || width < 1) return {};
  const int longer = std::max(height, width), other = std::min(height, width);
  // Rounds to nearest but never below 1. A source 100 high and 75 wide gives 3650 / 100 = 36, so
  // 48 by 36; one 300 high and 2 wide still gets 1 column.
  const short shorter = short(std::max(1, (other * kPatternPreviewSide + longer / 2) / longer));
  return height >= width ? PreviewCopySize{kPatternPreviewSide, shorter}
                         : PreviewCopySize{shorter, kPatternPreviewSide};
}

short getpatternscan(void* traversal, std::uint32_t* row) {
  auto* t = static_cast<PreviewTraversal*>(traversal);
  const Rect& r = t->source.rect;
  const short last = short(r.bottom - r.top - 1);
  // Past the bottom, the last source row is repeated.
  read_pattern_source_row(t->source, std::min(t->row, last), row);
  ++t->row;
  return 0;
}

short putpreviewscan(void* traversal, std::uint32_t* row) {
  auto* t = static_cast<PreviewTraversal*>(traversal);
  PatternPreviewState& s = pattern_preview_state;
  // A nonzero result refuses a row that would land beyond the copy.
  if (t->row >= s.smallheight) return 1;
  std::copy(row, row + s.smallwidth, s.smallpat.begin() + std::ptrdiff_t(t->row) * s.smallwidth);
  ++t->row;
  return 0;
}

bool make_pattern_preview_copy(const PatternCaptureSource& source) {
  PatternPreviewState& s = pattern_preview_state;
  s.smallpat.clear();
  s.smallwidth = s.smallheight = 0;
  const Rect& r = source.rect;
  const short height = short(r.bottom - r.top), width = short(r.right - r.left);
  const PreviewCopySize size = preview_copy_size(height, width);
  if (size.height < 1) return false;
  s.smallpat.assign(std::size_t(size.height) * std::size_t(size.width), 0xFF000000);
  // Set before the resize because putpreviewscan places its rows by these sizes.
  s.smallheight = size.height;
  s.smallwidth = size.width;
  if (!pattern_source_rows_start(source)) return false;
  // Separate traversals, since source and copy rows advance at different rates.
  PreviewTraversal in{source, 0}, out{source, 0};
  const short result = resizepic(false, height, width, size.height, size.width, getpatternscan, &in,
                                 putpreviewscan, &out, false, kResizeColour, 0, 0);
  if (result != kResizeDone) {
    s.smallpat.clear();
    s.smallwidth = s.smallheight = 0;
    return false;
  }
  return true;
}

short preview_drop_offset(short type, std::int32_t offset) {
  const PatternPreviewState& s = pattern_preview_state;
  if (type != 2 && type != 3) return 0;
  const std::int64_t side = type == 2 ? s.smallwidth : s.smallheight;
  // Rounds the 16.16 product: side 48 at offset 32768 (one half) gives 24.
  return short((side * offset + 32768) / 65536);
}

void preview_pattern_get(short row, short column, short count, std::uint32_t* out) {
  const PatternPreviewState& s = pattern_preview_state;
  const int w = s.smallwidth, h = s.smallheight, d = s.preview_half_drop_offset;
  if (w < 1 || h < 1 || count < 1) return;
  switch (s.local_wrap_around_type) {
    case 2: {
      // Each row of tiles shifts d further right. With a copy 48 wide and 36 high and d = 24, row
      // 40, column 0 reads copy row 4, column 24.
      const int k = floor_div(row, h);
      copy_runs(s, row - k * h, wrap(column - k * d, w), count, out);
      return;
    }
    case 3: {
      // Here the shift depends on the tile column, so the source row changes at each tile edge and
      // copy_runs, which stays on one row, cannot serve.
      const int k = floor_div(column, w);
      int sc = column - k * w, sr = wrap(row - k * d, h), left = count;
      while (left > 0) {
        const int run = std::min(left, w - sc);
        const std::uint32_t* line = s.smallpat.data() + std::size_t(sr) * std::size_t(w);
        std::copy(line + sc, line + sc + run, out);
        out += run;
        left -= run;
        // The next column of tiles hangs d rows lower: its rows start d higher in the copy.
        sr = wrap(sr - d, h);
        sc = 0;
      }
      return;
    }
    default:
      copy_runs(s, wrap(row, h), wrap(column, w), count, out);
  }
}

void pattern_preview(std::uint32_t* pixels, short height, short width) {
  // `pixels` must hold height times width pixels, packed without row padding; with no copy made
  // they are left untouched.
  for (short y = 0; y < height; ++y)
    preview_pattern_get(y, 0, width, pixels + std::size_t(y) * std::size_t(width));
}
