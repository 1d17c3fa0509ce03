// Small library files for the browser and mover cases: a gradient library whose items carry
// plain-coloured icons, and portfolio items of one tile with a thumbnail.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ResourceStore.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "picture/pixels/PicBuffers.h"

namespace libraryfixtures {

// The bounds fill the first 8 bytes and the rest of the header stays zero. Then come 30 * 30
// pixels of 4 bytes, 3600 in all, so the loop ends exactly at the end of the vector.
inline std::vector<std::uint8_t> PlainIcon(std::uint32_t rgb) {
  std::vector<std::uint8_t> icon(std::size_t(kPicHeaderBytes) + 30 * 30 * 4);
  const std::int16_t bounds[4] = {0, 0, 30, 30};
  std::memcpy(icon.data(), bounds, sizeof bounds);
  for (std::size_t at = kPicHeaderBytes; at < icon.size(); at += 4) std::memcpy(&icon[at], &rgb, 4);
  return icon;
}

inline std::vector<std::uint8_t> TwoColourRamp(std::uint32_t from, std::uint32_t to) {
  GradientRecord r;
  r.kind = kGradientPoints;
  r.type = kRampLinear;
  // Two points leave one gap, hence one transition; count has to match the number of points.
  r.points = {{0, 0, from, 0}, {0, 65536, to, 0}};
  r.transitions = {{kTransitionStraight, kMixRgb, 32768}};
  r.count = 2;
  return gradient_record_bytes(r);
}

// A gradient library of items named as given, from id 128, each with an icon of its colour.
inline void WriteGradientLibrary(const std::string& path,
                                 const std::vector<std::pair<std::string, std::uint32_t>>& items) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  platform::CurrentResourceFileScope keep;
  // Clears what an earlier run left behind; a path that does not exist is no error here.
  std::filesystem::remove(path);
  // A failed ASSERT returns from this function only, so the calling test goes on unless it checks
  // for the failure itself.
  ASSERT_EQ(store.CreateFile(path), platform::kResOK);
  const std::int16_t file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_NE(file, -1);
  // A gradient and its icon share id and name, which is what pairs them: the third item has id 130
  // for both.
  std::int16_t id = 128;
  for (const auto& [name, rgb] : items) {
    ASSERT_TRUE(store.Add(TwoColourRamp(rgb, 0xFFFFFF), kGradientItemType, id, name));
    ASSERT_TRUE(store.Add(PlainIcon(rgb), kGradientIconType, id, name));
    ++id;
  }
  ASSERT_EQ(store.CloseFile(file), platform::kResOK);
}

// unique_ptr does not call its deleter for null, so close_port_file is only given a real port.
struct PortCloser {
  void operator()(portfolio_port* port) const { close_port_file(port); }
};
using Port = std::unique_ptr<portfolio_port, PortCloser>;

inline Port NewPort(const std::string& path, std::uint32_t type = kPortPatternLibrary) {
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(create_port_file(path, type));
  return Port(open_port_file(path));
}

// A top-level layer item of one tile, all its pixels `pixel`, with a thumbnail of that colour.
inline attr_pointer AddItem(portfolio_port* port, const std::string& name, std::uint32_t pixel) {
  std::vector<std::uint8_t> tile(kDataTileBytes);
  for (std::size_t at = 0; at < tile.size(); at += 4) std::memcpy(&tile[at], &pixel, 4);
  const std::int32_t tileNumber = alloc_port_tile(port, 1);
  EXPECT_TRUE(write_data_tile(port, tileNumber, tile.data()));
  std::vector<std::uint8_t> thumbnail(4096);
  for (std::size_t at = 0; at < thumbnail.size(); at += 4) std::memcpy(&thumbnail[at], &pixel, 4);
  item_attr_record item;
  item.flags = kItemTopLevel;
  item.height = item.width = 10;
  item.rows = item.columns = 1;
  // This call fills item.thumbnail, so it must run before the item is copied into body, as must
  // set_item_name.
  EXPECT_GE(add_attr_record(port, thumbnail.data(), 4096, item.thumbnail, kAttrThumbnail), 0);
  set_item_name(item, name);
  // The tile numbers follow the fixed part, 4 bytes for each tile; one row by one column needs
  // one. The number is copied after the record so that it stands at kItemRecordFixed, where
  // ItemPixel reads it.
  std::vector<std::uint8_t> body(kItemRecordFixed + 4);
  std::memcpy(body.data(), &item, sizeof item);
  std::memcpy(body.data() + kItemRecordFixed, &tileNumber, 4);
  attr_pointer at;
  EXPECT_GE(add_attr_record(port, body.data(), std::int32_t(body.size()), at, kAttrItem), 0);
  ++port->header.items;
  EXPECT_TRUE(write_port_header(port));
  return at;
}

// The first pixel of the named item's tile.
inline std::uint32_t ItemPixel(portfolio_port* port, const std::string& name) {
  port_handle body = get_FLOT_resource(port, name);
  // 0xDEADBEEF stands for a missing item, a body too short to hold a tile number, or a tile that
  // cannot be read, so no test item should use it as its colour.
  if (!body || body->size() < std::size_t(kItemRecordFixed) + 4) return 0xDEADBEEF;
  std::int32_t tile;
  std::memcpy(&tile, body->data() + kItemRecordFixed, 4);
  std::vector<std::uint8_t> pixels(kDataTileBytes);
  if (!read_data_tile(port, tile, pixels.data())) return 0xDEADBEEF;
  std::uint32_t pixel;
  std::memcpy(&pixel, pixels.data(), 4);
  return pixel;
}

}  // namespace libraryfixtures
