/*
 * Copies a picture's colour or mask into a newly made pic buffer, and darkens a colour buffer
 * through a mask buffer. The two copying functions work row by row and hand over a handle the
 * caller then owns; when a row cannot be read they free the buffer and return null, so a
 * half-filled one never gets out. shadow_to_pic_general changes its 32-bit buffer in place.
 */
#include "picture/pixels/PicConversions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/model/Picture.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"

namespace {

// Right and bottom are exclusive, so they may equal the size. An empty rectangle passes, and the
// loops of the caller then do nothing.
bool inside(const Rect& r, short rows, short columns) {
  return r.top >= 0 && r.left >= 0 && r.bottom <= rows && r.right <= columns && r.top <= r.bottom &&
         r.left <= r.right;
}

}  // namespace

char** make_new_pic8(short rows, short columns) {
  if (rows < 1 || columns < 1) return nullptr;
  const long pixels = long(rows) * columns;
  char** pic = FullNewHandle(kPicHeaderBytes + pixels);
  if (!pic) return nullptr;
  const std::int16_t header[4] = {0, 0, rows, columns};
  std::memcpy(*pic, header, sizeof header);
  std::memset(*pic + kPicHeaderBytes, 0, std::size_t(pixels));
  return pic;
}

std::uint8_t* pic8_pixels(char** pic) { return reinterpret_cast<std::uint8_t*>(*pic + kPicHeaderBytes); }

char** buffer_to_pic(picture* p) {
  if (!p || p->height < 1 || p->width < 1 || !p->color_db.valid()) return nullptr;
  char** pic = make_new_pic(p->height, p->width);
  if (!pic) return nullptr;
  for (short y = 0; y < p->height; ++y) {
    std::uint32_t* row = pic_pixels(pic) + std::ptrdiff_t(y) * p->width;
    if (!p->color_db->pb_get(y, 0, p->width, row)) {
      FullDisposeHandle(pic);
      return nullptr;
    }
    // The top byte is transparency in a pic buffer, so clearing it makes every pixel opaque
    // whatever the colour plane holds there.
    for (short x = 0; x < p->width; ++x) row[x] &= 0xFFFFFFu;
  }
  return pic;
}

char** mask_to_pic8(picture* p) {
  if (!p || p->height < 1 || p->width < 1) return nullptr;
  // The mask plane wins when there is one. Otherwise the colour pixels are inverted into opacity:
  // a top byte of 64 gives a mask value of 191.
  const bool plane = p->mask_db.valid();
  if (!plane && !p->color_db.valid()) return nullptr;
  char** pic = make_new_pic8(p->height, p->width);
  if (!pic) return nullptr;
  // A scratch row for colour pixels, left empty when the mask plane is read straight into the
  // result.
  std::vector<std::uint32_t> colours(plane ? 0 : std::size_t(p->width));
  for (short y = 0; y < p->height; ++y) {
    std::uint8_t* row = pic8_pixels(pic) + std::ptrdiff_t(y) * p->width;
    const bool read = plane ? p->mask_db->pb_get_mask_packed(y, 0, p->width, row, false)
                            : p->color_db->pb_get(y, 0, p->width, colours.data());
    if (!read) {
      FullDisposeHandle(pic);
      return nullptr;
    }
    // Without a mask plane the shape is where the pixels are opaque.
    if (!plane)
      for (short x = 0; x < p->width; ++x) row[x] = std::uint8_t(255 - (colours[std::size_t(x)] >> 24));
  }
  return pic;
}

void shadow_to_pic_general(char** mask, const Rect* src, char** pic, const Rect* dst, long strength) {
  if (!mask || !*mask || !pic || !*pic || !src || !dst) return;
  const short mrows = pic_rows(mask), mcolumns = pic_columns(mask);
  const short rows = pic_rows(pic), columns = pic_columns(pic);
  if (!inside(*src, mrows, mcolumns) || !inside(*dst, rows, columns)) return;
  if (src->bottom - src->top != dst->bottom - dst->top || src->right - src->left != dst->right - dst->left)
    return;
  // Keeps the share computed below between 0 and 65536; a greater strength would turn it negative.
  const long s = std::clamp(strength, 0L, 65536L);
  const std::uint8_t* in = pic8_pixels(mask);
  std::uint32_t* out = pic_pixels(pic);
  for (int y = 0; y < src->bottom - src->top; ++y)
    for (int x = 0; x < src->right - src->left; ++x) {
      // Each buffer is stepped by its own column count, since mask and picture may differ in width
      // even though the two rectangles match.
      const long m = in[std::ptrdiff_t(src->top + y) * mcolumns + src->left + x];
      if (m == 0) continue;
      // 16.16 share of each channel kept.
      const long long keep = 65536 - (m * s + 127) / 255;
      std::uint32_t& d = out[std::ptrdiff_t(dst->top + y) * columns + dst->left + x];
      std::uint32_t darker = d & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8)
        darker |= std::uint32_t((((d >> shift) & 0xFF) * keep) >> 16) << shift;
      d = darker;
    }
}
