/*
 * Saves a document as a QuickDraw picture, reads a picture's size from its first bytes and opens
 * picture files as documents. A save writes 512 zero bytes and a header that already contains the
 * first band's record, then passes each composited row to putPICTscan, which packs it and starts
 * the later bands. Records are filled in host order and swapped once to big-endian. The header
 * array is kept to the end, when its start is written again with the size word. Both open
 * functions share import_picture, which has pict::Picture check the whole file before an
 * ImportTarget receives its rows.
 */
#include "documents/pict/PictFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "base/RegularFile.h"
#include "documents/opening/ImportTarget.h"
#include "documents/pict/PictDecoder.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFile.h"
#include "kvcore/files/KVStream.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"

#include <unistd.h>

namespace {

constexpr std::uint16_t kOpVersion = 0x0011;
constexpr std::uint16_t kVersion2 = 0x02FF;
constexpr std::uint16_t kOpHeader = 0x0C00;
constexpr std::int16_t kExtendedVersion2 = -2;
constexpr std::uint16_t kOpClip = 0x0001;
constexpr std::uint16_t kOpDirectBitsRect = 0x009A;
constexpr std::uint16_t kOpEnd = 0x00FF;
constexpr int kLargestWidth = 4096;  // a wider picture cannot be saved
constexpr long kLargestFile = 512L * 1024 * 1024;
constexpr int kCursorBusy = 4;

// The value is copied bytewise and in host order, because record fields need not be aligned: a
// 32-bit field of the bits record lies at offset 2.
template <std::size_t N>
void put16(std::array<std::uint8_t, N>& r, std::size_t at, std::uint16_t v) {
  std::memcpy(r.data() + at, &v, 2);
}
template <std::size_t N>
void put32(std::array<std::uint8_t, N>& r, std::size_t at, std::uint32_t v) {
  std::memcpy(r.data() + at, &v, 4);
}
template <std::size_t N>
void put_rect(std::array<std::uint8_t, N>& r, std::size_t at, int top, int left, int bottom, int right) {
  put16(r, at, std::uint16_t(top));
  put16(r, at + 2, std::uint16_t(left));
  put16(r, at + 4, std::uint16_t(bottom));
  put16(r, at + 6, std::uint16_t(right));
}

// Host order to the file's, by a record's field table.
template <std::size_t N>
void to_file_order(std::array<std::uint8_t, N>& r, std::span<FieldRun const> fields) {
  // The swap works in place, so a record must pass here once; a second pass would restore host
  // order. A big-endian host needs none.
  if constexpr (std::endian::native == std::endian::little) SwapFields(fields, r.data(), long(N));
}

// Gives 16.16 fixed point, rounded to the nearest step: 72 dpi becomes 72 * 65536 = 0x00480000.
std::uint32_t fixed_resolution(double dpi) { return std::uint32_t(std::lround(dpi * 65536.0)); }

// Opcodes of a version 2 picture start on even offsets. The 512 bytes before the picture are an
// even number, so the file position has the same parity as the offset in the picture.
void pad_even(TKViostream* stream) {
  if (stream->tell() % 2) stream->write("", 1);
}

// The record fields in host order, at `base` within `r`.
template <std::size_t N>
void fill_bits(std::array<std::uint8_t, N>& r, std::size_t base, int top, int rows, int width,
               double resolution) {
  put16(r, base + 0, kOpDirectBitsRect);
  put32(r, base + 2, 0x000000FF);
  // The top bit marks a pixel map rather than a bitmap. It shares the word with the row bytes,
  // which therefore have to stay small; save_PICT limits the width for this.
  put16(r, base + 6, std::uint16_t(width * 4) | 0x8000);
  put_rect(r, base + 8, 0, 0, rows, width);
  put16(r, base + 16, 0);
  // Pack type 4 stores each row plane by plane, the layout putPICTscan produces; the 4 components
  // of 8 bits below include the alpha plane.
  put16(r, base + 18, 4);
  put32(r, base + 20, 0);
  put32(r, base + 24, fixed_resolution(resolution));
  put32(r, base + 28, fixed_resolution(resolution));
  put16(r, base + 32, 16);
  put16(r, base + 34, 32);
  put16(r, base + 36, 4);
  put16(r, base + 38, 8);
  put32(r, base + 40, 0);
  put32(r, base + 44, 0);
  put32(r, base + 48, 0);
  put_rect(r, base + 52, 0, 0, rows, width);
  // Each band is an image of its own: its source rows count from 0 and only this rectangle moves
  // down. With bands of 65 rows the second one is drawn to rows 65 to 130.
  put_rect(r, base + 60, top, 0, top + rows, width);
  put16(r, base + 68, 64);
}

}  // namespace

int pict_band_rows(int height, int width) {
  if (width < 1) return height;
  // As many whole rows as fit in kPictBandBytes, but at least one and no more than the picture
  // has. A width of 1000 gives 262144 / 4000 = 65 rows.
  return std::max(1, std::min<int>(height, int(kPictBandBytes / (long(width) * 4))));
}

std::array<std::uint8_t, kPictBitsRectBytes> pict_bits_record(int top, int rows, int width,
                                                              double resolution) {
  std::array<std::uint8_t, kPictBitsRectBytes> r{};
  fill_bits(r, 0, top, rows, width, resolution);
  to_file_order(r, kSwapPictBits32Rect);
  return r;
}

std::array<std::uint8_t, kPictHeaderBytes> pict_header(int height, int width, int band, double resolution) {
  std::array<std::uint8_t, kPictHeaderBytes> r{};
  put16(r, 0, 0);
  // The picture's frame is in units of 1/72 inch, so 300 rows at 150 dpi give a frame height of
  // 144. The size in pixels goes into the extended header's rectangle at 28, which read_PICT_size
  // prefers. The resolution must not be 0.
  put_rect(r, 2, 0, 0, int(std::lround(height * 72.0 / resolution)),
           int(std::lround(width * 72.0 / resolution)));
  put16(r, 10, kOpVersion);
  put16(r, 12, kVersion2);
  put16(r, 14, kOpHeader);
  put16(r, 16, std::uint16_t(kExtendedVersion2));
  put16(r, 18, 0);
  put32(r, 20, fixed_resolution(resolution));
  put32(r, 24, fixed_resolution(resolution));
  put_rect(r, 28, 0, 0, height, width);
  put32(r, 36, 0);
  put16(r, 40, kOpClip);
  // The clip region's size counts its own two bytes: 2 + 8 for the rectangle.
  put16(r, 42, 10);
  put_rect(r, 44, 0, 0, height, width);
  to_file_order(r, kSwapPictHeader);
  // The band's record arrives in file order, so it is appended after the header's own swap. It
  // fills bytes 52 to 121, the rest of the array.
  std::array<std::uint8_t, kPictBitsRectBytes> const bits = pict_bits_record(0, band, width, resolution);
  std::copy(bits.begin(), bits.end(), r.begin() + 52);
  return r;
}

// Three or more equal bytes become 257 - run and the byte; other bytes become a literal, its
// length less one in front. 5 5 5 7 8 is packed as 254 5, 1 7 8. The code 128, which unpack_bits
// skips, does not arise: runs give 130 to 254 and literals 0 to 126.
void pict_pack_bits(std::span<std::uint8_t const> in, std::vector<std::uint8_t>& out) {
  // Neither runs nor literals cross a block of 127 bytes, so a block grows by one byte at worst.
  for (std::size_t start = 0; start < in.size(); start += 127) {
    std::size_t const end = std::min(in.size(), start + 127);
    std::size_t i = start;
    while (i < end) {
      std::size_t run = 1;
      while (i + run < end && in[i + run] == in[i] && run < 127) ++run;
      if (run >= 3) {
        out.push_back(std::uint8_t(257 - run));
        out.push_back(in[i]);
        i += run;
        continue;
      }
      // A literal up to the next run of three.
      std::size_t j = i;
      while (j < end && !(j + 2 < end && in[j] == in[j + 1] && in[j] == in[j + 2])) ++j;
      // The literal has at least one byte, since a run of three at i was taken above; this keeps
      // the loop advancing.
      out.push_back(std::uint8_t(j - i - 1));
      out.insert(out.end(), in.begin() + long(i), in.begin() + long(j));
      i = j;
    }
  }
}

// Rows must come from top to bottom, and the first band's record must already be in the stream,
// with w.bandEnd set to that band's height.
void putPICTscan(TKViostream* stream, PictScanWriter& w, std::uint32_t const* row) {
  std::size_t const width = std::size_t(w.width);
  w.planes.resize(width * 4);
  for (std::size_t h = 0; h < width; ++h) {
    w.planes[h] = std::uint8_t(row[h] >> 24);
    w.planes[width + h] = std::uint8_t(row[h] >> 16);
    w.planes[2 * width + h] = std::uint8_t(row[h] >> 8);
    w.planes[3 * width + h] = std::uint8_t(row[h]);
  }
  // Rows under 8 bytes are stored unpacked and without a count, as QuickDraw expects; here that is
  // a width of 1.
  if (width * 4 < 8) {
    stream->write(reinterpret_cast<char const*>(w.planes.data()), long(width * 4));
  } else {
    w.packed.clear();
    pict_pack_bits(w.planes, w.packed);
    std::size_t const n = w.packed.size();
    // The count takes two bytes, high byte first, when the unpacked row exceeds 250 bytes. The
    // reader decides by the same unpacked size, not by the packed length. At width 62 the row has
    // 248 bytes and packs into at most 250, which still fits one byte.
    if (width * 4 > 250) {
      char const count[2] = {char(n >> 8), char(n)};
      stream->write(count, 2);
    } else {
      char const count = char(n);
      stream->write(&count, 1);
    }
    stream->write(reinterpret_cast<char const*>(w.packed.data()), long(n));
  }
  ++w.written;
  // The last band starts no record, so its padding is left to the caller. For 150 rows in bands of
  // 65, records are added after rows 65 and 130, the last one for 20 rows.
  if (w.written == w.bandEnd && w.written < w.height) {
    pad_even(stream);
    int const rows = std::min(w.band, w.height - w.written);
    auto const record = pict_bits_record(w.written, rows, w.width, w.resolution);
    stream->write(reinterpret_cast<char const*>(record.data()), long(record.size()));
    w.bandEnd = w.written + rows;
  }
}

short save_PICT(canvas* doc, bool /*saveResources*/) {
  host_set_cursor(kCursorBusy);
  if (!doc || doc->width <= 0 || doc->height <= 0) {
    host_stop_alert(kAlertEmptyDocument);
    return 1;
  }
  // A width of 4096 is refused too. The widest row is then 4095 * 4 = 16380 bytes, clear of the
  // flag in the row-bytes word.
  if (doc->width >= kLargestWidth) {
    host_stop_alert(kAlertPictTooWide);
    return 1;
  }
  int const width = doc->width, height = doc->height;
  PictScanWriter w;
  std::vector<std::uint32_t> row;
  std::vector<std::uint8_t> mask;
  // The row buffers are obtained before the save file is opened, so a shortage of memory ends the
  // save with nothing written.
  try {
    w.planes.reserve(std::size_t(width) * 4 + 64);
    w.packed.reserve(std::size_t(width) * 4 + 64);
    row.assign(std::size_t(width), 0);
    mask.assign(std::size_t(width), 0);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertImageNoMemory);
    return 1;
  }
  std::unique_ptr<SaveFileStream> file =
      hsave_open(doc, long(width) * height * 3 + 2048, kPictFileType, kAnyCreator);
  if (!file) return 1;
  w.width = width;
  w.height = height;
  w.resolution = doc->resolution > 0 ? doc->resolution : 72.0;
  w.band = pict_band_rows(height, width);
  // The header below holds the record for this first band, so both must use the same w.band.
  w.bandEnd = w.band;
  std::vector<char> const zeros(kPictHeaderZeros, 0);
  file->write(zeros.data(), long(zeros.size()));
  auto header = pict_header(height, width, w.band, w.resolution);
  file->write(reinterpret_cast<char const*>(header.data()), long(header.size()));
  // Only the first mask channel of the document can be saved, as a pixel has a single alpha byte.
  user_mask* channel = emptyqueue(&doc->user_masks) ? nullptr : static_cast<user_mask*>(doc->user_masks.next);
  {
    FormatProgress const progress(1, kPictSavingTitle);
    composite_start();
    for (int v = 0; v < height; ++v) {
      pb_get_composited(doc, short(v), 0, short(width), row.data(), false);
      // The channel replaces the top byte of the composited pixels; the colours stay as they are.
      if (channel) {
        RIP_pb_get_mask_packed(channel->database, v, 0, width, mask.data(), false);
        for (int h = 0; h < width; ++h)
          row[std::size_t(h)] = (row[std::size_t(h)] & 0x00FFFFFFu) | std::uint32_t(mask[std::size_t(h)])
                                                                          << 24;
      }
      putPICTscan(file.get(), w, row.data());
      progress.Fraction(double(v) / height);
    }
  }
  // The rows of the last band may end on an odd offset, and the end opcode must start on an even
  // one.
  pad_even(file.get());
  char const end[2] = {char(kOpEnd >> 8), char(kOpEnd & 0xFF)};
  file->write(end, 2);
  long const length = file->tell();
  // The picture's size word: the low 16 bits of the file's length.
  header[0] = std::uint8_t(length >> 8);
  // The header is already in file order, so the two bytes are set by hand, high byte first: a
  // length of 70000 (0x11170) is stored as 0x11 0x70.
  header[1] = std::uint8_t(length);
  file->seek(kPictHeaderZeros, TKViostream::beg);
  file->write(reinterpret_cast<char const*>(header.data()), long(kPictRewrittenBytes));
  // Results of the single writes are not looked at above; success is decided here.
  if (!file->Commit()) {
    host_stop_alert(kAlertImageDiskFull);
    return 1;
  }
  return 0;
}

void read_PICT_size(TKViostream* stream, short* height, short* width) {
  if (!stream || !height || !width) return;
  std::uint8_t h[kPictRewrittenBytes] = {};
  stream->seek(kPictHeaderZeros, TKViostream::beg);
  stream->read(reinterpret_cast<char*>(h), long(sizeof h));
  // Ten bytes hold the size word and the frame, the least that gives a size.
  if (stream->gcount() < 10) return;
  auto word = [&](int at) { return std::int16_t(h[at] << 8 | h[at + 1]); };
  int top = word(2), left = word(4), bottom = word(6), right = word(8);
  // With an extended header the frame is in 1/72 inch, so the pixel rectangle at 28 is used in its
  // place. Other pictures keep the frame.
  if (stream->gcount() == long(sizeof h) && std::uint16_t(word(10)) == kOpVersion &&
      std::uint16_t(word(12)) == kVersion2 && std::uint16_t(word(14)) == kOpHeader &&
      word(16) == kExtendedVersion2) {
    top = word(28);
    left = word(30);
    bottom = word(32);
    right = word(34);
  }
  *height = std::int16_t(bottom - top);
  *width = std::int16_t(right - left);
}

namespace {

// The bytes of a plain file of at most kLargestFile bytes; none when it cannot be read.
std::optional<std::vector<std::uint8_t>> file_bytes(std::string const& path) {
  int const fd = platform::OpenRegularFile(path);
  if (fd < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  char chunk[65536];
  for (;;) {
    ssize_t const got = ::read(fd, chunk, sizeof chunk);
    // The limit is tested before the chunk is added, so the buffer does not grow past
    // kLargestFile.
    if (got < 0 || long(bytes.size()) + got > kLargestFile) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  ::close(fd);
  return bytes;
}

// Draws the picture at `path` into `target`; false when it cannot be read (nothing shown) or
// made (stop alert 11).
bool import_picture(TKVStringUTF8 const& path, bool revert, ImportTarget& target, bool& hasAlpha,
                    double& resolution) {
  // Both results are set before anything can fail, so the caller finds defined values after a
  // refusal too.
  hasAlpha = false;
  resolution = 72;
  std::optional<std::vector<std::uint8_t>> bytes = file_bytes(path.ToUTF8());
  if (!bytes) return false;
  std::optional<pict::Picture> picture = pict::Picture::parse_file(*bytes);
  if (!picture) return false;
  int const height = picture->height(), width = picture->width();
  if (!image_size_accepted(height, width, path)) return false;
  if (!target.Begin(short(height), short(width), path, revert, 0x00FFFFFF)) {
    host_stop_alert(kAlertImageNoMemory);
    return false;
  }
  resolution = picture->resolution() / 65536.0;
  // Parsing has refused frames under 2 pixels, so the divisor is not 0. A row larger than the band
  // size would still get a band of one row.
  int const band = std::max(1, int(kPictBandBytes / (long(width) * 4)));
  std::vector<std::uint32_t> rows(std::size_t(band) * std::size_t(width));
  for (int top = 0; top < height; top += band) {
    int const n = std::min(band, height - top);
    picture->draw_rows(top, n, rows.data(), true);
    for (int r = 0; r < n; ++r) {
      std::uint32_t const* row = rows.data() + std::size_t(r) * std::size_t(width);
      // One pixel with a nonzero top byte settles it for the whole picture; later rows are then
      // not searched.
      if (!hasAlpha) hasAlpha = std::any_of(row, row + width, [](std::uint32_t p) { return (p >> 24) != 0; });
      target.PutRow(short(top + r), row);
    }
  }
  return true;
}

}  // namespace

canvas* open_with_QuickTime(TKVStringUTF8 const& path, bool revert, bool& hasAlpha, double& resolution) {
  ImportTarget target;
  if (!import_picture(path, revert, target, hasAlpha, resolution)) return nullptr;
  // Alpha is reported to the caller through hasAlpha and not passed on to Finish, unlike in
  // open_PICT.
  return target.Finish(false);
}

// The picture is read again from its path; the stream is not used.
canvas* open_PICT(TKViostream* /*stream*/, TKVStringUTF8 const& path, bool revert, bool /*flag*/) {
  ImportTarget target;
  bool hasAlpha = false;
  double resolution = 72;
  if (!import_picture(path, revert, target, hasAlpha, resolution)) return nullptr;
  canvas* doc = target.Finish(hasAlpha);
  if (!doc) {
    host_stop_alert(kAlertImageNoMemory);
    return nullptr;
  }
  doc->resolution = float(resolution);
  doc->rectangle_selection = 0;
  doc->selection_rect = Rect{0, 0, 0, 0};
  return doc;
}
