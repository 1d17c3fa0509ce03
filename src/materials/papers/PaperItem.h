// A paper item: a 22-byte header (kind, width, height, resolution, the offset of the pixels)
// followed by the grey rows. Items of the current kind hold a byte per pixel in native order
// once read; old-style items ('QZFP', kept as they were written) hold big-endian header fields
// and a 32-bit word per pixel whose three low bytes are red, green and blue.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kPaperItemHeader = 22;
constexpr int16_t kPaperItemCaptured = 2;

// Where an item's pixels are, once checked.
struct PaperItemView {
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;
  bool oldStyle = false;
};

// Checks an item of `size` bytes: width and height above 0, the pixels inside the item. False
// for a damaged item, `view` then left as it was.
bool paper_item_view(const uint8_t* item, long size, bool oldStyle, PaperItemView& view);
// The grey of pixel (row, column) of a checked item.
uint8_t paper_item_grey(const PaperItemView& view, int row, int column);
// A new item (native order) of width x height grey rows.
std::vector<uint8_t> make_paper_item(int width, int height, const uint8_t* rows);
