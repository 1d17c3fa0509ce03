/*
 * Turns a parsed QuickDraw picture into a pic buffer, drawing it at its own size first and
 * resampling only when another size is asked for. The resampler pulls source rows and pushes
 * result rows through two callbacks, each with its own cursor. A returned handle belongs to the
 * caller, who frees it with FullDisposeHandle. The selection frame is separate and works straight
 * on a surface's pixels.
 */
#include "brushlibrary/variants/IconPictures.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "documents/pict/PictDecoder.h"
#include "platform/surfaces/Surface.h"
#include "raster/MemoryHelpers.h"
#include "transform/ResizePic.h"

namespace {

struct Walk {
  uint32_t* next;
  int columns;
};

// No row number is passed in, so the cursor alone decides which row comes next: rows go out from
// the top, once each, and a Walk must be set up afresh for every pass.
short read_row(void* state, uint32_t* row) {
  auto* w = static_cast<Walk*>(state);
  std::copy_n(w->next, w->columns, row);
  w->next += w->columns;
  return 0;
}

short write_row(void* state, uint32_t* row) {
  auto* w = static_cast<Walk*>(state);
  std::copy_n(row, w->columns, w->next);
  w->next += w->columns;
  return 0;
}

}  // namespace

char** PICT_to_icon_pic(pict::Picture const& picture, short rows, short columns) {
  short const height = short(picture.height());
  short const width = short(picture.width());
  char** drawn = make_new_pic(height, width);
  if (!drawn) return nullptr;
  picture.draw_rows(0, height, pic_pixels(drawn));
  if (height == rows && width == columns) return drawn;
  char** sized = make_new_pic(rows, columns);
  if (!sized) {
    FullDisposeHandle(drawn);
    return nullptr;
  }
  Walk in{pic_pixels(drawn), width};
  Walk out{pic_pixels(sized), columns};
  bool const ok = resizepic(false, height, width, rows, columns, read_row, &in, write_row, &out, false,
                            kResizeColour, 0.0, 0.0) == kResizeDone;
  // The full-size drawing is finished with whether or not the resampling worked, so it goes before
  // the result is looked at.
  FullDisposeHandle(drawn);
  if (ok) return sized;
  FullDisposeHandle(sized);
  return nullptr;
}

char** PICT_to_PIKT(pict::Picture const& picture) {
  // Asking for the picture's own size makes the call hand back its first buffer without
  // resampling.
  return PICT_to_icon_pic(picture, short(picture.height()), short(picture.width()));
}

void select_invert(platform::Surface& surface, Rect const& rect) {
  int const t = rect.top, l = rect.left, b = rect.bottom, r = rect.right;
  // Top, left, bottom, right with exclusive right and bottom edges.
  std::array<std::array<int, 4>, 4> const bands = {{
      {t, l - 2, b + 2, l},  // left
      {b, l, b + 2, r + 2},  // bottom
      {t - 2, r, b, r + 2},  // right
      {t - 2, l - 2, t, r},  // top
  }};
  // For a rectangle 10, 10, 40, 40 the top band covers rows 8-9 and columns 8-39, the right band
  // rows 8-39 and columns 40-41: each corner belongs to one band only.
  for (auto const& band : bands) {
    int const top = std::max(band[0], 0), bottom = std::min(band[2], surface.height());
    int const left = std::max(band[1], 0), right = std::min(band[3], surface.width());
    for (int y = top; y < bottom; ++y) {
      uint32_t* row = surface.row(y);
      for (int x = left; x < right; ++x) {
        // Premultiplied: each colour channel becomes alpha minus itself, which undoes itself.
        uint32_t const p = row[x];
        uint32_t const a = p >> 24;
        // With alpha 0x80 a channel of 0x30 becomes 0x50, and the next call turns it back into
        // 0x30.
        uint32_t const rr = a - ((p >> 16) & 0xFF), gg = a - ((p >> 8) & 0xFF), bb = a - (p & 0xFF);
        row[x] = a << 24 | (rr & 0xFF) << 16 | (gg & 0xFF) << 8 | (bb & 0xFF);
      }
    }
  }
  surface.markDirty();
}
