/*
 * Converts library records between big-endian and host order in place by reversing the bytes of
 * their 16- and 32-bit fields; on a big-endian host the swaps do nothing. Structures made of words
 * go through one word loop, while an item needs a list of field offsets and a separate pass over
 * its table. Record bodies are dispatched by their type.
 */
#include "materials/portfolios/PortfolioRecords.h"

#include <bit>
#include <cstring>
#include <utility>

namespace {

void swap16(std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) std::swap(p[0], p[1]);
}

void swap32(std::uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

template <typename T>
std::uint8_t* bytes(T& value) {
  return reinterpret_cast<std::uint8_t*>(&value);
}

// Every whole 32-bit word of `length` bytes; a tail of one to three bytes stays as it is.
void swap_words(std::uint8_t* p, std::int32_t length) {
  for (std::int32_t at = 0; at + 4 <= length; at += 4) swap32(p + at);
}

void swap_item_fixed(std::uint8_t* p) {
  // The name at bytes 56 to 119 and the reserved bytes from 124 on are left out: they are single
  // bytes without an order.
  for (int at : {0, 12, 20, 24, 28, 32, 36, 40, 44, 48, 52}) swap32(p + at);
  for (int at : {4, 6, 8, 10, 16, 18, 120, 122}) swap16(p + at);
}

}  // namespace

void swap_attr_pointer(attr_pointer& pointer) { swap_words(bytes(pointer), 8); }

void swap_portfolio_header(portfolio_header& header) { swap_words(bytes(header), 36); }

void swap_free_tile_header(free_tile_header& header) { swap32(bytes(header)); }

void swap_attr_tile_header(attr_tile_header& header) { swap_words(bytes(header), 8); }

void swap_attr_header(attr_header& header) { swap_words(bytes(header), 16); }

void swap_data_tile(std::uint8_t* tile) { swap_words(tile, kDataTileBytes); }

std::int32_t item_table_bytes(const item_attr_record& item) {
  if (item.flags & kItemGroup) return std::int32_t(item.rows) * 8;
  return std::int32_t(item.rows) * std::int32_t(item.columns) * 4;
}

void swap_item_attr_record(std::uint8_t* body, std::int32_t length, bool toFile) {
  if (length < kItemRecordFixed) return;
  auto table = [&] {
    item_attr_record fixed;
    std::memcpy(&fixed, body, sizeof fixed);
    std::int32_t size = item_table_bytes(fixed);
    if (size < 0) size = 0;
    if (size > length - kItemRecordFixed) size = length - kItemRecordFixed;
    swap_words(body + kItemRecordFixed, size);
  };
  // On a little-endian host a count of 2 in file order reads as 512, so a group of two children
  // would claim 4096 bytes of table instead of 16.
  if (toFile) {
    table();
    swap_item_fixed(body);
  } else {
    swap_item_fixed(body);
    table();
  }
}

void swap_attr_body(std::uint32_t type, std::uint8_t* body, std::int32_t length, bool toFile) {
  if (type == kAttrFree) {
    // Only the first eight bytes of a free record are converted; the rest stays as it is.
    if (length >= 8) swap_words(body, 8);
  } else if (type == kAttrItem) {
    swap_item_attr_record(body, length, toFile);
  } else if (type == kAttrThumbnail || type == kAttrPaths) {
    swap_words(body, length);
  }
}
