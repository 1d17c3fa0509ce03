/*
 * Turns the raw bytes of a paper item into a checked view, reads greys through that view, and
 * builds new items. paper_item_view must succeed first, because paper_item_grey indexes the pixels
 * without a check of its own. The view points into the caller's bytes, so these must outlive it.
 */
#include "materials/papers/PaperItem.h"

#include <cstring>

namespace {

// Copied out with memcpy because a field may be misaligned: the 4-byte offset sits at byte 18.
int32_t ReadNative(const uint8_t* p, int bytes) {
  if (bytes == 2) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

int32_t ReadBig(const uint8_t* p, int bytes) {
  if (bytes == 2) return int16_t(uint16_t(p[0] << 8 | p[1]));
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

void WriteNative16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }
void WriteNative32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

bool paper_item_view(const uint8_t* item, long size, bool oldStyle, PaperItemView& view) {
  if (!item || size < kPaperItemHeader) return false;
  auto read = oldStyle ? ReadBig : ReadNative;
  const int width = read(item + 2, 2);
  const int height = read(item + 4, 2);
  const long offset = read(item + 18, 4);
  // An offset of at most `size` keeps the subtraction below from going negative.
  if (width <= 0 || height <= 0 || offset < kPaperItemHeader || offset > size) return false;
  const long pixelBytes = oldStyle ? 4 : 1;
  if (long(width) * height * pixelBytes > size - offset) return false;
  view = {width, height, item + offset, oldStyle};
  return true;
}

uint8_t paper_item_grey(const PaperItemView& view, int row, int column) {
  const long at = long(row) * view.width + column;
  if (!view.oldStyle) return view.pixels[at];
  const uint8_t* word = view.pixels + 4 * at;  // big-endian: x, red, green, blue
  // Adding 1 rounds to the nearest grey: 10, 11 and 11 sum to 32, and 33 / 3 gives 11.
  return uint8_t((word[1] + word[2] + word[3] + 1) / 3);
}

std::vector<uint8_t> make_paper_item(int width, int height, const uint8_t* rows) {
  std::vector<uint8_t> item(size_t(kPaperItemHeader) + size_t(width) * size_t(height), 0);
  WriteNative16(item.data(), kPaperItemCaptured);
  WriteNative16(item.data() + 2, int16_t(width));
  WriteNative16(item.data() + 4, int16_t(height));
  WriteNative16(item.data() + 8, 1);
  WriteNative32(item.data() + 10, 0x00480000);  // 72 dots per inch
  WriteNative32(item.data() + 18, kPaperItemHeader);
  // Without `rows` the pixels stay 0.
  if (rows) std::memcpy(item.data() + kPaperItemHeader, rows, size_t(width) * size_t(height));
  return item;
}
