/*
 * Turns stored pictures of several formats into plain 0x00RRGGBB pixels for the library cells.
 * resource_item_picture chooses the resource type and the reader by kind and looks in the current
 * resource file, which the caller must have set; script_item_picture goes through a script data
 * file instead. The readers that copy stored pixels pass their rectangle and byte count through
 * one size check before they touch the pixels, and a failed step gives an empty result.
 */
#include "materials/libraries/LibraryItemPictures.h"

#include <algorithm>
#include <cstring>

#include "base/BigEndian.h"
#include "base/ResourceStore.h"
#include "documents/pict/PictDecoder.h"
#include "materials/libraries/LibraryKinds.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/Sessions.h"
#include "selection/paths/PackedFriskets.h"
#include "selection/paths/PackedFrisketUtils.h"

namespace {

using platform::fourCharCode;
using platform::ResourceHandle;
using platform::ResourceStore;

// Pictures larger than this are not a library's small pictures: damaged, or not ours.
constexpr int kLargestSide = 1024;
constexpr std::size_t kRectBytes = 8;
constexpr std::size_t kLitpHeader = 10;

bool plausible(int width, int height) {
  return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// Here available counts the bytes after the header. A 30 x 30 picture of four-byte pixels needs
// 3600: with 3599 the division gives 899, below 900, and it is refused. Bytes left over are
// accepted.
std::optional<ItemPicture> sized(int width, int height, std::size_t available, std::size_t bytesPerPixel) {
  if (!plausible(width, height) || available / bytesPerPixel < std::size_t(width) * std::size_t(height))
    return std::nullopt;
  ItemPicture p;
  p.width = width;
  p.height = height;
  p.pixels.resize(std::size_t(width) * std::size_t(height));
  return p;
}

std::optional<std::vector<std::uint8_t>> named(std::uint32_t type, const std::string& name) {
  ResourceHandle res = ResourceStore::Instance().GetOneNamed(type, name);
  if (!res) return std::nullopt;
  // Copied out before the release, so the result does not depend on the resource any longer.
  std::vector<std::uint8_t> data = res->data;
  ResourceStore::Instance().Release(res);
  return data;
}

std::optional<std::vector<std::uint8_t>> by_id(std::uint32_t type, std::int16_t id) {
  ResourceHandle res = ResourceStore::Instance().GetOne(type, id);
  if (!res) return std::nullopt;
  std::vector<std::uint8_t> data = res->data;
  ResourceStore::Instance().Release(res);
  return data;
}

// The name leads to the 'RECS' item, and the thumbnail is the resource of another type under the
// same id; convertSESP turns it into the layout picture_from_pic reads.
std::optional<ItemPicture> script_resource_picture(const std::string& name) {
  ResourceHandle item = ResourceStore::Instance().GetOneNamed(fourCharCode("RECS"), name);
  if (!item) return std::nullopt;
  const std::int16_t id = item->id();
  ResourceStore::Instance().Release(item);
  std::optional<std::vector<std::uint8_t>> thumbnail = by_id(kSessionThumbnail, id);
  if (!thumbnail) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> converted = convertSESP(std::move(*thumbnail));
  return converted ? picture_from_pic(*converted) : std::nullopt;
}

}  // namespace

std::optional<ItemPicture> picture_from_pic(std::span<const std::uint8_t> pic) {
  if (pic.size() < kRectBytes) return std::nullopt;
  std::int16_t r[4];
  std::memcpy(r, pic.data(), sizeof r);
  // Right less left, then bottom less top. The 16-bit values are subtracted as int, so extreme
  // corners cannot wrap into a plausible size.
  std::optional<ItemPicture> p = sized(r[3] - r[1], r[2] - r[0], pic.size() - kRectBytes, 4);
  if (!p) return std::nullopt;
  std::memcpy(p->pixels.data(), pic.data() + kRectBytes, p->pixels.size() * 4);
  for (std::uint32_t& v : p->pixels) v &= 0x00FFFFFFu;
  return p;
}

std::optional<ItemPicture> picture_from_stored_pikt(std::span<const std::uint8_t> stored) {
  if (stored.size() < kRectBytes) return std::nullopt;
  // The cast restores the sign, so a stored 0xFFFF reads as -1, not 65535.
  const auto at = [&](int i) { return std::int16_t(platform::loadBE16(stored.data() + 2 * i)); };
  std::optional<ItemPicture> p = sized(at(3) - at(1), at(2) - at(0), stored.size() - kRectBytes, 4);
  if (!p) return std::nullopt;
  for (std::size_t i = 0; i < p->pixels.size(); ++i)
    p->pixels[i] = platform::loadBE32(stored.data() + kRectBytes + 4 * i) & 0x00FFFFFFu;
  return p;
}

std::optional<ItemPicture> picture_from_pict(std::span<const std::uint8_t> picture) {
  const std::optional<pict::Picture> parsed = pict::Picture::parse(picture);
  // The size is bounded before memory is taken for the pixels; there is no byte count to compare,
  // since the picture is drawn rather than copied.
  if (!parsed || !plausible(parsed->width(), parsed->height())) return std::nullopt;
  ItemPicture p;
  p.width = parsed->width();
  p.height = parsed->height();
  p.pixels.resize(std::size_t(p.width) * std::size_t(p.height));
  parsed->draw_rows(0, p.height, p.pixels.data());
  for (std::uint32_t& v : p.pixels) v &= 0x00FFFFFFu;
  return p;
}

std::optional<ItemPicture> picture_from_litp(std::span<const std::uint8_t> litp) {
  if (litp.size() < kLitpHeader) return std::nullopt;
  std::int16_t w[5];
  std::memcpy(w, litp.data(), sizeof w);
  if (w[0] != 1) return std::nullopt;
  // Three bytes a pixel with no padding between rows: 30 x 30 needs 10 + 2700 bytes.
  std::optional<ItemPicture> p = sized(w[4] - w[2], w[3] - w[1], litp.size() - kLitpHeader, 3);
  if (!p) return std::nullopt;
  const std::uint8_t* rgb = litp.data() + kLitpHeader;
  for (std::uint32_t& v : p->pixels) {
    v = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
    rgb += 3;
  }
  return p;
}

std::optional<ItemPicture> picture_from_paths(std::span<const std::uint8_t> item, int side, int inset) {
  std::uint32_t tag = 0;
  // The inset must leave room inside the square: a side of 30 with an inset of 2 leaves 26 x 26,
  // while a side of 4 leaves nothing.
  if (item.size() < 4 || side <= 2 * inset || side > kLargestSide) return std::nullopt;
  std::memcpy(&tag, item.data(), 4);
  if (tag != kPackedFrisketTag) return std::nullopt;  // an older bare point list: nothing to fit
  // render_frisket_bw takes a handle, so the item is copied into one. When the second allocation
  // fails, the block still reaches its disposal at the end.
  char** block = FullNewHandle(long(item.size()));
  char** pic = block ? make_new_pic(short(side), short(side)) : nullptr;
  std::optional<ItemPicture> p;
  if (pic) {
    std::memcpy(*block, item.data(), item.size());
    std::uint32_t* pixels = pic_pixels(pic);
    std::fill(pixels, pixels + side * side, 0x00FFFFFFu);
    const Rect into{short(inset), short(inset), short(side - inset), short(side - inset)};
    if (render_frisket_bw(block, into, pic, 0)) {
      p = ItemPicture{side, side, std::vector<std::uint32_t>(pixels, pixels + side * side)};
      for (std::uint32_t& v : p->pixels) v &= 0x00FFFFFFu;
    }
  }
  if (pic) FullDisposeHandle(pic);
  if (block) FullDisposeHandle(block);
  return p;
}

std::optional<std::vector<std::uint8_t>> stored_pikt_from_pict(std::span<const std::uint8_t> picture) {
  const std::optional<ItemPicture> p = picture_from_pict(picture);
  if (!p) return std::nullopt;
  std::vector<std::uint8_t> stored(kRectBytes + p->pixels.size() * 4);
  // The layout picture_from_stored_pikt reads back, with the top left corner at 0, 0: a 30 x 30
  // picture takes 8 + 3600 bytes.
  const std::uint16_t rect[4] = {0, 0, std::uint16_t(p->height), std::uint16_t(p->width)};
  for (int i = 0; i < 4; ++i) platform::storeBE16(stored.data() + 2 * i, rect[i]);
  for (std::size_t i = 0; i < p->pixels.size(); ++i)
    platform::storeBE32(stored.data() + kRectBytes + 4 * i, p->pixels[i]);
  return stored;
}

std::optional<ItemPicture> resource_item_picture(short kind, const std::string& name) {
  constexpr int kIconSide = 30, kPathInset = 2;
  switch (kind) {
    case kLibraryKindPapers:
      if (auto icon = named(fourCharCode("QZPI"), name)) return picture_from_pic(*icon);
      return std::nullopt;
    case kLibraryKindSelections:
      if (auto item = named(fourCharCode("QZKT"), name))
        return picture_from_paths(*item, kIconSide, kPathInset);
      return std::nullopt;
    case kLibraryKindLooks:
      // A 'PIKT' that is present settles the matter: a damaged one gives nothing, and the 'PICT'
      // is tried just when no 'PIKT' has the name.
      if (auto pikt = named(fourCharCode("PIKT"), name)) return picture_from_stored_pikt(*pikt);
      if (auto pict = named(fourCharCode("PICT"), name)) return picture_from_pict(*pict);
      return std::nullopt;
    case kLibraryKindScripts:
      return script_resource_picture(name);
    case kLibraryKindGradients:
      if (auto icon = named(fourCharCode("QZRI"), name)) return picture_from_pic(*icon);
      return std::nullopt;
    case kLibraryKindWeaves:
      if (auto icon = named(fourCharCode("QZWI"), name)) return picture_from_pic(*icon);
      return std::nullopt;
    case kLibraryKindLightings:
      if (auto litp = named(fourCharCode("LITP"), name)) return picture_from_litp(*litp);
      return std::nullopt;
    // Portfolio kinds end here: their thumbnails come from the portfolio file, not from resources.
    default:
      return std::nullopt;
  }
}

std::optional<ItemPicture> script_item_picture(scr_file* file, const std::string& name) {
  // The name must fit a counted string of 32 bytes, a length and up to 31 characters. A longer one
  // is refused, not cut, as a cut name might match another script.
  if (!file || name.empty() || name.size() > 31) return std::nullopt;
  unsigned char counted[32] = {std::uint8_t(name.size())};
  std::memcpy(counted + 1, name.data(), name.size());
  const short index = lookup_named_script(file, counted);
  std::vector<std::uint8_t> thumbnail;
  if (index < 0 || !load_script_thumbnail(file, index, thumbnail)) return std::nullopt;
  return picture_from_pic(thumbnail);
}
