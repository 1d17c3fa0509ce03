/*
 * Paints a dab through paper grain that has been filtered along the direction of the stroke. The
 * store builds a 3 x 3 kernel from stroke direction and pressure, reads the paper under the
 * clipped dab with a margin of one texel, and convolves it into a second buffer. It then reads the
 * picture's pixels for the whole dab, lets the vector procedure change them row by row, and writes
 * them back in one piece. The kernel is shared state that outlives the dab, so it has to be built
 * before the convolution runs.
 */
#include "brushengine/stores/DirectionalGrain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "brushengine/clone/CloneOffsets.h"
#include "brushengine/core/BrushBuffers.h"
#include "brushengine/core/EngineQueries.h"
#include "brushengine/core/HostRecords.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/core/PenSpans.h"
#include "brushlibrary/BrushDefinition.h"
#include "picture/model/Picture.h"
#include "raster/BrushState.h"
#include "raster/math/FixedMath.h"
#include "raster/tiles/PictureDatabase.h"

// Weights have 14 fraction bits, so 16384 is 1.0; this first kernel passes the centre texel alone.
int16_t grain_direction_kernal[9] = {0, 0, 0, 0, 16384, 0, 0, 0, 0};
float installed_grain_direction = kNoStrokeDirection;
// Starting at 0 makes the first dab build its kernel, since only an installed amount of 1 can be
// reused.
float installed_grain_direction_amount = 0;

namespace {

constexpr uint16_t kWholeDabRun = 0x8000;
// The paper is read in pieces that its direct reads serve without a copy.
constexpr int kGrainPiece = 100;

// The buffer checks know this store.
const bool registered = [] {
  clone_buffer_stores().dirgrain = reinterpret_cast<BrushProc>(dirgrain_store);
  return true;
}();

short HostShort(const short* p) { return p ? *p : 0; }

// `count` paper texels of picture row `row` from column `column`, into `dest`.
void ReadGrainRow(short row, short column, short count, uint8_t* dest) {
  const BrushDefinition* b = glbTessary.bdef;
  // Without the random lookup the host delivers the whole run in one call.
  if (!(b && (b->behavior_flags & kRandomGrainLookup))) {
    if (glbFunc.grain_get) glbFunc.grain_get(row, column, count, dest);
    return;
  }
  for (int done = 0; done < count;) {
    const int n = std::min(kGrainPiece, count - done);
    // This read takes the column before the row, unlike grain_get. A run of 250 texels comes as
    // 100, 100 and 50; a piece that cannot be had leaves its part of dest untouched.
    if (const uint8_t* texels = brush_get_grain(short(column + done), row, short(n)))
      std::memcpy(dest + done, texels, size_t(n));
    done += n;
  }
}

}  // namespace

void compute_grain_convolution(float direction, float amount) {
  const float c = std::cos(direction), s = std::sin(direction);
  float v[9];
  float sum = 0;
  for (int k = 0; k < 9; ++k) {
    const int i = k % 3 - 1, j = k / 3 - 1;
    // The neighbour's offset projected on the direction: positive ahead of the centre, negative
    // behind it, 0 at the centre itself.
    v[k] = float(i) * c + float(j) * s;
    sum += std::fabs(v[k]);
  }
  // The amount blends plain paper (the centre weight) with the slope along the stroke. For
  // direction 0 the sum is 6, so amount 1 gives a centre of 0 and side columns of -2731 and 2731;
  // amount 0.5 gives 8192 and about 1365 each way.
  for (int k = 0; k < 9; ++k)
    grain_direction_kernal[k] =
        k == 4 ? trueround(16384.0f * (1.0f - amount)) : trueround(16384.0f * v[k] * amount / sum);
  installed_grain_direction = direction;
  installed_grain_direction_amount = amount;
}

// The result loses one texel on each side and is packed at row_width - 2 per row; fewer than three
// rows or columns write nothing.
void grain_convolve(const unsigned char* source, short rows, short row_width, unsigned char* dest) {
  const int out_width = row_width - 2;
  for (int r = 0; r + 2 < rows; ++r)
    for (int x = 0; x < out_width; ++x) {
      int32_t t = 0;
      for (int k = 0; k < 9; ++k)
        t += int32_t(source[(r + k / 3) * row_width + x + k % 3]) * grain_direction_kernal[k];
      // The 128 makes level paper mid-grey at full amount. With direction 0, a left column of 100
      // and a right one of 160 sum to 3 * 60 * 2731 = 491580, which becomes 30 and then 158.
      const auto v = int16_t(((t + 2048) >> 14) + 128);
      dest[r * out_width + x] = uint8_t(v < 0 ? 0 : v < 256 ? v : 255);
    }
}

void dirgrain_store(void* pen, Point where, void*, void* pict, BrushStateRec* state) {
  auto* dab = static_cast<pen_header*>(pen);
  auto* p = static_cast<picture*>(pict);
  if (!dab || !p || !state) return;
  if (!(stroke_direction == installed_grain_direction && installed_grain_direction_amount == 1.0f))
    compute_grain_convolution(stroke_direction, float(stroke_pressure) / 65536.0f);
  update_clone_offsets(where, false);
  update_grain_offsets();

  short rows = 0, columns = 0;
  if (!glbFunc.kdwGetPictureSize || glbFunc.kdwGetPictureSize(p, &rows, &columns) != 0) return;
  // The unclipped corner is kept, because the coverage is indexed from it further down.
  const int dab_top = where.v - dab->row_origin, dab_left = where.h - dab->col_origin;
  const Rect r{short(std::max(dab_top, 0)), short(std::max(dab_left, 0)),
               short(std::min<int>(dab_top + dab->nrows, rows)),
               short(std::min<int>(dab_left + dab->ncols, columns))};
  if (!clone_buf || !grain_buf_1 || !grain_buf_2) return;
  if (!(r.top < rows && r.bottom >= 0 && r.left < columns && r.right >= 0)) return;
  const int h = r.bottom - r.top, w = r.right - r.left;
  if (h <= 0 || w <= 0) return;
  // The buffers hold a dab of the built size; a larger one must not run past them.
  if (h > HostShort(glbTessary.clone_buf_height) || w > HostShort(glbTessary.clone_buf_width)) return;
  canvas* doc = glbTessary.main_buffer ? *glbTessary.main_buffer : nullptr;
  // The checks end before the host is told of any change, so a refused dab touches no canvas.
  if (state->separate_source && (!clone_buf2 || !doc || !doc->color_db.valid())) return;
  if (!p->color_db.valid()) return;

  if (state->clone_sample && glbFunc.clone_screen_update) glbFunc.clone_screen_update(where);
  if (glbFunc.kdwTouchCanvas) glbFunc.kdwTouchCanvas();
  // The host gets a copy, which keeps r as computed whatever the call does with its rectangle.
  Rect touched = r;
  if (glbFunc.kdwTouchRect) glbFunc.kdwTouchRect(&touched, p, 0);

  // One row above and one below the dab, and one column on each side, feed the kernel at the dab's
  // edges.
  for (int y = r.top - 1; y <= r.bottom; ++y)
    ReadGrainRow(short(y), short(r.left - 1), short(w + 2), grain_buf_1 + (y - r.top + 1) * (w + 2));
  grain_convolve(grain_buf_1, short(h + 2), short(w + 2), grain_buf_2);

  // Rows are packed w pixels apart here, not at the clone buffer's own width; the message pointers
  // below rely on that.
  p->color_db->pb_get_rect(&r, clone_buf);
  uint32_t* selection = clone_buf;
  if (state->separate_source) {
    // The same rectangle in the document's coordinates; its size is unchanged, so one index serves
    // both buffers.
    const Rect moved{short(r.top + p->origin_v), short(r.left + p->origin_h), short(r.bottom + p->origin_v),
                     short(r.right + p->origin_h)};
    doc->color_db->pb_get_rect(&moved, clone_buf2);
    selection = clone_buf2;
  }

  if (vectorproc) {
    for (int y = r.top; y < r.bottom; ++y) {
      const int i = y - r.top;
      VectorBrushMessage m{};
      m.flags = uint16_t(state->selection_mode | kWholeDabRun);
      m.count = int16_t(w);
      m.dest = clone_buf + i * w;
      // Coverage rows are as wide as the whole dab: with dab_left -3 and r.left 0, each row starts
      // at its fourth value.
      m.pen = pen_coverage(dab) + (y - dab_top) * dab->ncols + (r.left - dab_left);
      m.grain = grain_buf_2 + i * w;
      m.selection = selection + i * w;
      m.x = r.left;
      m.y = int16_t(y);
      vectorproc(&m, state);
    }
  }
  p->color_db->pb_put_rect(&r, clone_buf);
}
