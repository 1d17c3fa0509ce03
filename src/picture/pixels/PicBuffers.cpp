/*
 * Makes, fills and tiles pictures held in handles, where a short header of bounds is followed by
 * the pixels. The fill and tile routines take their sizes from that header and address pixels as
 * row times columns, with no padding between rows. One temporary buffer lives in picture_state and
 * is lent to a single user at a time, by quick_make_new_pic until dispose_quick_pic.
 */
#include "picture/pixels/PicBuffers.h"

#include <algorithm>
#include <cstring>

#include "picture/model/PictureState.h"
#include "raster/MemoryHelpers.h"

namespace {

void write_header(char** pic, short rows, short columns) {
  const int16_t header[4] = {0, 0, rows, columns};
  std::memcpy(*pic, header, sizeof header);
}

// Where the pattern's column `x` of the picture falls: (x - h) modulo the pattern's width.
int phase(int x, int origin, int size) {
  // The remainder takes the sign of x - origin, so positions left of the origin need the size
  // added: x 0 with origin 3 and size 8 gives -3, then 5.
  const int m = (x - origin) % size;
  return m < 0 ? m + size : m;
}

}  // namespace

char** make_new_pic(short rows, short columns) {
  if (rows < 1 || columns < 1) return nullptr;
  char** pic = FullNewHandle(kPicHeaderBytes + long(rows) * columns * 4);
  if (!pic) return nullptr;
  write_header(pic, rows, columns);
  return pic;
}

Rect pic_bounds(char** pic) {
  int16_t v[4];
  std::memcpy(v, *pic, sizeof v);
  return Rect{v[0], v[1], v[2], v[3]};
}

short pic_rows(char** pic) {
  const Rect r = pic_bounds(pic);
  return short(r.bottom - r.top);
}

short pic_columns(char** pic) {
  const Rect r = pic_bounds(pic);
  return short(r.right - r.left);
}

// The address is worked out from *pic at the moment of the call, so it has to be fetched again
// once the handle's block has moved.
uint32_t* pic_pixels(char** pic) { return reinterpret_cast<uint32_t*>(*pic + kPicHeaderBytes); }

char** quick_make_new_pic(short height, short width) {
  PictureState& s = picture_state;
  if (s.quick_pic_in_use || height < 1 || width < 1) return nullptr;
  while (!s.quick_pic) {
    // A capacity of 40000 is tried at 40000, 20000 and 10000 bytes, then given up at 5000. The
    // lowered value stays in the state, so later calls start from it.
    if (s.quick_pic_capacity <= 9999) return nullptr;
    s.quick_pic = FullNewHandle(s.quick_pic_capacity);
    if (!s.quick_pic) s.quick_pic_capacity /= 2;
  }
  if (long(height) * width * 4 + kPicHeaderBytes > s.quick_pic_capacity) return nullptr;
  write_header(s.quick_pic, height, width);
  // Set only on success. The release does not check who holds the buffer, so a caller that got
  // null must not call dispose_quick_pic, or it would free the buffer under its current user.
  s.quick_pic_in_use = true;
  return s.quick_pic;
}

void dispose_quick_pic() { picture_state.quick_pic_in_use = false; }

void fill_pic_rect(char** pic, const Rect* rect, unsigned long value) {
  if (!pic || !rect) return;
  const Rect b = pic_bounds(pic);
  // A rectangle that sticks out is refused whole, not clipped.
  if (rect->top < b.top || rect->left < b.left || rect->bottom > b.bottom || rect->right > b.right) return;
  const int columns = b.right - b.left;
  uint32_t* pixels = pic_pixels(pic);
  for (int y = rect->top; y < rect->bottom; ++y) {
    uint32_t* row = pixels + std::ptrdiff_t(y - b.top) * columns;
    std::fill(row + (rect->left - b.left), row + (rect->right - b.left), uint32_t(value));
  }
}

void transparent_fill_pic_rect(char** pic, Rect* rect, unsigned long color, long opacity) {
  if (!pic || !rect) return;
  const Rect b = pic_bounds(pic);
  const int columns = b.right - b.left;
  uint32_t* pixels = pic_pixels(pic);
  for (int y = rect->top; y < rect->bottom; ++y) {
    uint32_t* row = pixels + std::ptrdiff_t(y - b.top) * columns;
    for (int x = rect->left; x < rect->right; ++x) {
      uint32_t& p = row[x - b.left];
      uint32_t out = p & 0xFF000000u;
      for (int shift : {16, 8, 0}) {
        // Signed 64-bit values let the difference go negative when the new colour is darker than
        // the old.
        const int64_t c = (p >> shift) & 0xFF, k = (int64_t(color) >> shift) & 0xFF;
        // With c 200, k 100 and opacity 0x8000 the step is -50, giving 150. An opacity of 0x10000
        // lands exactly on k, and 0 leaves c as it is.
        out |= uint32_t((c + (((k - c) * opacity) >> 16)) & 0xFF) << shift;
      }
      p = out;
    }
  }
}

void fill_pic_with_pic_pattern(char** pic, short h, short v, char** pattern) {
  if (!pic || !pattern) return;
  const int rows = pic_rows(pic), columns = pic_columns(pic);
  const int prows = pic_rows(pattern), pcolumns = pic_columns(pattern);
  // An empty pattern would make phase divide by zero.
  if (prows < 1 || pcolumns < 1) return;
  const uint32_t* src = pic_pixels(pattern);
  uint32_t* dst = pic_pixels(pic);
  for (int y = 0; y < rows; ++y) {
    const uint32_t* prow = src + std::ptrdiff_t(phase(y, v, prows)) * pcolumns;
    for (int x = 0; x < columns; ++x) dst[std::ptrdiff_t(y) * columns + x] = prow[phase(x, h, pcolumns)];
  }
}

void fill_pic_with_pic8_pattern(char** pic, short h, short v, char** pattern) {
  if (!pic || !pattern) return;
  const int rows = pic_rows(pic), columns = pic_columns(pic);
  const int prows = pic_rows(pattern), pcolumns = pic_columns(pattern);
  if (prows < 1 || pcolumns < 1) return;
  // Rows here are pcolumns bytes apart, not pcolumns pixels of four bytes.
  const auto* src = reinterpret_cast<const unsigned char*>(*pattern + kPicHeaderBytes);
  uint32_t* dst = pic_pixels(pic);
  for (int y = 0; y < rows; ++y) {
    const unsigned char* prow = src + std::ptrdiff_t(phase(y, v, prows)) * pcolumns;
    for (int x = 0; x < columns; ++x) {
      const uint32_t g = prow[phase(x, h, pcolumns)];
      // The top byte stays 0, which is opaque in a pic buffer: a grey of 0x80 becomes 0x00808080.
      dst[std::ptrdiff_t(y) * columns + x] = (g << 16) | (g << 8) | g;
    }
  }
}
