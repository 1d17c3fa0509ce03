/*
 * Converts look previews between native pic bytes, the stored big-endian 'PIKT' and the 'PICT'
 * picture stream. Reading yields a full-size pic and an icon resampled from the same source;
 * writing starts from a native pic or from bare pixels. Data that cannot be read, or a failed
 * resampling, gives an empty optional and not half a preview. A native pic carries its rectangle
 * in its first bytes, and the functions that take one rely on that rectangle agreeing with the
 * pixels behind it.
 */
#include "brushlibrary/variants/LookPreviews.h"

#include <cstring>

#include "base/BigEndian.h"
#include "brushlibrary/variants/IconPictures.h"
#include "documents/pict/PictDecoder.h"
#include "documents/pict/PictFiles.h"
#include "raster/MemoryHelpers.h"
#include "transform/ResizePic.h"

namespace {

constexpr std::size_t kHeader = std::size_t(kPicHeaderBytes);
constexpr std::uint16_t kOpEnd = 0x00FF;

// The field order is the byte order of the header, because the struct is copied to and from it
// whole. The differences are taken as long: a rectangle from -32768 to 32767 spans 65535, which a
// 16-bit value cannot hold.
struct Bounds {
  std::int16_t top, left, bottom, right;
  long rows() const { return long(bottom) - top; }
  long columns() const { return long(right) - left; }
};

Bounds native_bounds(const PicBytes& pic) {
  Bounds b{};
  std::memcpy(&b, pic.data(), sizeof b);
  return b;
}

const std::uint32_t* pixels_of(const PicBytes& pic) {
  return reinterpret_cast<const std::uint32_t*>(pic.data() + kHeader);
}

// One cursor type serves both directions: the reader uses only `in`, the writer only `out`, and
// each call moves its pointer on by one row.
struct Walk {
  const std::uint32_t* in = nullptr;
  std::uint32_t* out = nullptr;
  int columns = 0;
};

short read_row(void* state, std::uint32_t* row) {
  auto* w = static_cast<Walk*>(state);
  std::memcpy(row, w->in, std::size_t(w->columns) * 4);
  w->in += w->columns;
  return 0;
}

short write_row(void* state, std::uint32_t* row) {
  auto* w = static_cast<Walk*>(state);
  std::memcpy(w->out, row, std::size_t(w->columns) * 4);
  w->out += w->columns;
  return 0;
}

// Copies header and pixels out in one block, as they lie together behind the handle. The handle
// stays with the caller, who still has to dispose of it.
PicBytes from_handle(char** pic) {
  const long count = long(pic_rows(pic)) * pic_columns(pic);
  PicBytes bytes(kHeader + std::size_t(count) * 4);
  std::memcpy(bytes.data(), *pic, bytes.size());
  return bytes;
}

}  // namespace

// Without `pixels` the picture is all zero, ready for a caller to fill. The rectangle starts at 0,
// 0, so its bottom and right are the row and column counts.
PicBytes make_pic_bytes(short rows, short columns, const std::uint32_t* pixels) {
  PicBytes pic(kHeader + std::size_t(rows) * std::size_t(columns) * 4);
  const std::int16_t bounds[4] = {0, 0, rows, columns};
  std::memcpy(pic.data(), bounds, sizeof bounds);
  if (pixels) std::memcpy(pic.data() + kHeader, pixels, pic.size() - kHeader);
  return pic;
}

std::optional<PicBytes> pikt_from_stored(std::span<const std::uint8_t> stored) {
  if (stored.size() < kHeader) return std::nullopt;
  const Bounds b{std::int16_t(platform::loadBE16(stored.data())),
                 std::int16_t(platform::loadBE16(stored.data() + 2)),
                 std::int16_t(platform::loadBE16(stored.data() + 4)),
                 std::int16_t(platform::loadBE16(stored.data() + 6))};
  // A rectangle is trusted only as far as the data reaches: a larger one would be read past the end.
  if (b.rows() <= 0 || b.columns() <= 0) return std::nullopt;
  const std::size_t count = std::size_t(b.rows()) * std::size_t(b.columns());
  // Whole pixels behind the header are counted, and surplus bytes are ignored. A 65 x 64 picture
  // needs 4160 pixels, so at least 16640 bytes after the header.
  if ((stored.size() - kHeader) / 4 < count) return std::nullopt;
  PicBytes pic = make_pic_bytes(short(b.rows()), short(b.columns()), nullptr);
  // Puts the stored rectangle over the zero-based one, so a picture whose corner is not at 0, 0
  // keeps its position.
  std::memcpy(pic.data(), &b, sizeof b);
  auto* out = reinterpret_cast<std::uint32_t*>(pic.data() + kHeader);
  for (std::size_t i = 0; i < count; ++i) out[i] = platform::loadBE32(stored.data() + kHeader + 4 * i);
  return pic;
}

std::vector<std::uint8_t> pikt_to_stored(const PicBytes& pic) {
  std::vector<std::uint8_t> stored(pic.size());
  const Bounds b = native_bounds(pic);
  platform::storeBE16(stored.data(), std::uint16_t(b.top));
  platform::storeBE16(stored.data() + 2, std::uint16_t(b.left));
  platform::storeBE16(stored.data() + 4, std::uint16_t(b.bottom));
  platform::storeBE16(stored.data() + 6, std::uint16_t(b.right));
  // The count comes from the buffer's length, not from the rectangle, so the loop stays within
  // both vectors.
  const std::size_t count = (pic.size() - kHeader) / 4;
  const std::uint32_t* in = pixels_of(pic);
  for (std::size_t i = 0; i < count; ++i) platform::storeBE32(stored.data() + kHeader + 4 * i, in[i]);
  return stored;
}

std::vector<std::uint8_t> pict_from_pixels(const std::uint32_t* pixels, short rows, short columns) {
  // One band holds a preview: the header with its direct-bits record, the packed rows, the end.
  const auto header = pict_header(rows, columns, rows, 72);
  std::vector<std::uint8_t> out(header.begin(), header.end());
  // Each row is split into four runs, alpha, red, green and blue, which pack better than
  // interleaved pixels. For 65 columns red starts at byte 65 and the row takes 260 bytes.
  std::vector<std::uint8_t> planes(std::size_t(columns) * 4), packed;
  for (short v = 0; v < rows; ++v) {
    const std::uint32_t* row = pixels + std::size_t(v) * std::size_t(columns);
    for (std::size_t h = 0; h < std::size_t(columns); ++h) {
      planes[h] = std::uint8_t(row[h] >> 24);
      planes[columns + h] = std::uint8_t(row[h] >> 16);
      planes[2 * columns + h] = std::uint8_t(row[h] >> 8);
      planes[3 * columns + h] = std::uint8_t(row[h]);
    }
    // QuickDraw keeps rows shorter than 8 bytes unpacked and without a length; at four bytes a
    // pixel that is a picture one column wide.
    if (planes.size() < 8) {
      out.insert(out.end(), planes.begin(), planes.end());
      continue;
    }
    packed.clear();
    pict_pack_bits(planes, packed);
    // The length before a packed row is two bytes wide once the unpacked row exceeds 250 bytes,
    // and one byte otherwise. The unpacked size decides, so 62 columns (248) take one byte and 63
    // (252) take two, however well the row packs.
    if (planes.size() > 250) out.push_back(std::uint8_t(packed.size() >> 8));
    out.push_back(std::uint8_t(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  // Opcodes in a version 2 picture start at even offsets, so an odd length is padded before the
  // end opcode.
  if (out.size() & 1) out.push_back(0);
  out.push_back(std::uint8_t(kOpEnd >> 8));
  out.push_back(std::uint8_t(kOpEnd));
  // The size field opens the picture and can be filled in only now that the length is final; it
  // holds just the low 16 bits.
  platform::storeBE16(out.data(), std::uint16_t(out.size()));
  return out;
}

std::optional<PicBytes> resize_pic_bytes(const PicBytes& pic, short rows, short columns) {
  const Bounds b = native_bounds(pic);
  // The unchanged copy keeps its own rectangle, while a resampled pic starts at 0, 0.
  if (b.rows() == rows && b.columns() == columns) return pic;
  PicBytes sized = make_pic_bytes(rows, columns, nullptr);
  Walk in{pixels_of(pic), nullptr, int(b.columns())};
  Walk out{nullptr, reinterpret_cast<std::uint32_t*>(sized.data() + kHeader), columns};
  if (resizepic(false, int(b.rows()), int(b.columns()), rows, columns, read_row, &in, write_row, &out, false,
                kResizeColour, 0.0, 0.0) != kResizeDone)
    return std::nullopt;
  return sized;
}

std::optional<LookPreview> look_preview_from_pikt(std::span<const std::uint8_t> stored) {
  std::optional<PicBytes> pic = pikt_from_stored(stored);
  if (!pic) return std::nullopt;
  std::optional<PicBytes> icon = resize_pic_bytes(*pic, kLookIconSide, kLookIconSide);
  if (!icon) return std::nullopt;
  // The full picture is moved out last, since the icon was made from it above.
  return LookPreview{std::move(*icon), std::move(*pic)};
}

std::optional<LookPreview> look_preview_from_pict(std::span<const std::uint8_t> picture) {
  const std::optional<pict::Picture> parsed = pict::Picture::parse(picture);
  if (!parsed || parsed->height() <= 0 || parsed->width() <= 0) return std::nullopt;
  char** icon = PICT_to_icon_pic(*parsed, kLookIconSide, kLookIconSide);
  char** full = PICT_to_PIKT(*parsed);
  std::optional<LookPreview> made;
  // Both handles are copied into vectors here, so the disposals below are right on success and
  // also when only one of the two could be made.
  if (icon && full) made = LookPreview{from_handle(icon), from_handle(full)};
  if (icon) FullDisposeHandle(icon);
  if (full) FullDisposeHandle(full);
  return made;
}
