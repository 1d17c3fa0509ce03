// Documents for the native writer's tests: the raster engine and the compositors' scratch rows are
// made once; helpers build a small document with layers, groups, masks and items, and read the
// big-endian fields of a written stream.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/BigEndian.h"
#include "documents/riff/RiffStream.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"

namespace doctest {

using Bytes = std::vector<std::uint8_t>;

class DocumentEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(composite_init());
    ASSERT_TRUE(riff_init());
  }
};
inline auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DocumentEnvironment);

// A document of height x width whose colour pixel at (v, h) is `pixel(v, h)`.
template <typename Pixel>
canvas* MakeDocument(short height, short width, Pixel pixel) {
  canvas* doc = make_picture(height, width, TKVStringUTF8(), 0x00FFFFFF, false);
  if (!doc) return nullptr;
  for (short v = 0; v < height; ++v)
    for (short h = 0; h < width; ++h) {
      std::uint32_t value = pixel(v, h);
      RIP_pb_put(doc->plane(kColourPlane), v, h, 1, &value);
    }
  return doc;
}

// An image layer at (top, left) filled with `fill`, appended at the top of `into`.
inline layer* AddLayer(cruiser_group* into, short top, short left, short height, short width,
                       std::uint32_t fill) {
  layer* l = make_picture_scrap(height, width, fill);
  l->origin_v = top;
  l->origin_h = left;
  l->bounds = {top, left, short(top + height), short(left + width)};
  l->use_mask = 1;
  l->opacity = 65535;
  insqueue(into->members.prev, l);
  return l;
}

template <typename T>
T* AddItem(cruiser_group* into, T* item) {
  insqueue(into->members.prev, item);
  return item;
}

// A mask channel of the picture whose samples are `sample(v, h)`.
template <typename Sample>
user_mask* AddMaskChannel(picture* p, short height, short width, std::uint8_t polarity, Sample sample) {
  auto* m = new user_mask;
  picture_database::new_database(m->database, nullptr, packed_mask_width(width), height, 0, kTileDataColour,
                                 false, 0, 0);
  for (short v = 0; v < height; ++v) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
    for (short h = 0; h < width; ++h) row[std::size_t(h)] = sample(v, h);
    RIP_pb_put_mask_packed(m->database, v, 0, width, row.data());
  }
  m->viewMasked = polarity;
  insqueue(p->user_masks.prev, m);
  return m;
}

// Frees the picture's mask channels (the picture does not own them).
inline void FreeMaskChannels(picture* p) {
  while (!emptyqueue(&p->user_masks)) {
    auto* m = static_cast<user_mask*>(p->user_masks.next);
    remqueue(m);
    m->database.dispose();
    delete m;
  }
}

inline std::uint32_t BE32(Bytes const& b, std::size_t at) {
  return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 |
         std::uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}
inline std::uint16_t BE16(Bytes const& b, std::size_t at) {
  return std::uint16_t(b.at(at) << 8 | b.at(at + 1));
}

// One resource of a record's list, as the file holds it.
struct ResourceEntry {
  std::size_t start;
  std::uint32_t length;
  std::string type;
  short id;
  std::uint16_t dataOffset;
  std::uint32_t dataLength;
  std::string name;  // empty: none
  std::uint16_t nameField;
};

// The resources of the record at `record`, walked from its field 52 to the zero terminator.
inline std::vector<ResourceEntry> Resources(Bytes const& b, std::size_t record) {
  std::vector<ResourceEntry> list;
  std::uint32_t const first = BE32(b, record + 52);
  if (!first) return list;
  for (std::size_t at = record + first;;) {
    std::uint32_t const length = BE32(b, at);
    if (length == 0) break;
    ResourceEntry e;
    e.start = at;
    e.length = length;
    e.type = std::string(reinterpret_cast<char const*>(&b.at(at + 4)), 4);
    e.id = short(BE16(b, at + 8));
    e.dataOffset = BE16(b, at + 10);
    e.dataLength = BE32(b, at + 12);
    e.nameField = BE16(b, at + 16);
    if (e.nameField) e.name = std::string(reinterpret_cast<char const*>(&b.at(at + 19)), b.at(at + 18));
    list.push_back(e);
    at += length;
  }
  return list;
}

// The starts of the records of a stream, following field 56.
inline std::vector<std::size_t> Records(Bytes const& b) {
  std::vector<std::size_t> starts{0};
  while (BE32(b, starts.back() + 56) != 0) starts.push_back(starts.back() + BE32(b, starts.back() + 56));
  return starts;
}

// The extensions the program's file-type table knows, as far as the opening tests need them.
inline std::uint32_t TypeFromExtension(std::string const& name) {
  auto ends = [&](std::string const& ext) {
    return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
  };
  if (ends(".jpg")) return platform::fourCharCode("JPEG");
  if (ends(".tif")) return platform::fourCharCode("TIFF");
  if (ends(".png")) return platform::fourCharCode("PNGf");
  if (ends(".pct")) return platform::fourCharCode("PICT");
  if (ends(".rif")) return platform::fourCharCode("RIFF");
  if (ends(".psd")) return platform::fourCharCode("8BPS");
  return 0;
}

}  // namespace doctest
