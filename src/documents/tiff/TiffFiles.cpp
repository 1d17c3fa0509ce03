/*
 * Turns TIFF files into canvases and canvases into TIFF files. When reading, find_image walks the
 * chain of directories to the first full-size picture, and open_TIFF hands its values to a
 * TiffReader, whose check, prepare and gettiffscan must be called in that order. Each row comes
 * out as packed 32-bit pixels with the mask in the top byte and goes into an ImportTarget, while
 * the file itself is fetched one strip per plane at a time. When writing, tiff_file_head builds
 * everything that precedes the pixels from offsets computed up front, and create_TIFF appends the
 * composited rows. Written files are little-endian and uncompressed; the reader takes both byte
 * orders and several compressions.
 */
#include "documents/tiff/TiffFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

#include "base/ParamText.h"
#include "documents/DocumentsHooks.h"
#include "documents/opening/ImportTarget.h"
#include "documents/riff/RiffWrite.h"
#include "documents/saving/SaveFile.h"
#include "documents/tiff/TiffDecoders.h"
#include "kvcore/files/KVStream.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/records/UserMask.h"
#include "raster/tiles/PictureDatabase.h"
#include "raster/RIP.h"

namespace {

// The largest signed 32-bit value, so any offset inside an accepted stream can be cast to long for
// seek, even where long has 32 bits.
constexpr long kLargestFile = 0x7FFFFFFFL;
constexpr int kMostSamples = 16;

// The values of tag 259 as they stand in the file. TiffReader::check decides which are read; a
// number missing from its switch is refused as unsupported.
enum : int {
  kCompressionNone = 1,
  kCompressionCcitt = 2,
  kCompressionLzw = 5,
  kCompressionRefused = 32865,
  kCompressionPackBits = 32773,
  kCompressionThunderScan = 32809,
};

enum : int { kTypeByte = 1, kTypeShort = 3, kTypeLong = 4, kTypeRational = 5 };

// The size in bytes of one value of a field type, or 0 for a type outside 1 to 12.
int type_bytes(int type) {
  static constexpr int kBytes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
  return type >= 1 && type <= 12 ? kBytes[type] : 0;
}

// The file's bytes where they are asked for: the directories' values and one strip at a time are
// read from the stream, so that a large file is never held whole.
class TiffSource {
 public:
  explicit TiffSource(std::vector<std::uint8_t> const& bytes) : bytes_(&bytes), size_(bytes.size()) {}
  // A stream longer than a file can be, or one that cannot say its length, has no bytes.
  explicit TiffSource(TKViostream* stream) : stream_(stream) {
    // A stream left at its end or in a failed state by earlier use would refuse the seek, so its
    // state is cleared before the length is measured.
    stream->clear();
    stream->seek(0, TKViostream::end);
    long const length = stream->tell();
    stream->seek(0, TKViostream::beg);
    readable_ = !stream->fail() && length >= 0 && length <= kLargestFile;
    size_ = readable_ ? std::uint64_t(length) : 0;
  }
  bool readable() const { return readable_; }
  std::uint64_t size() const { return size_; }
  // Written as a subtraction so that a huge offset or count from the file cannot wrap round: with
  // size 100, at 90 and n 20 the test is 20 <= 10, which is false.
  bool has(std::uint64_t at, std::uint64_t n) const { return at <= size_ && n <= size_ - at; }
  // `n` bytes at `at` into `out`; false when the file holds fewer or the stream fails.
  bool read(std::uint64_t at, std::size_t n, std::uint8_t* out) const {
    if (!has(at, n)) return false;
    if (bytes_) {
      std::memcpy(out, bytes_->data() + at, n);
      return true;
    }
    // Each read clears the state and seeks for itself, so an earlier failed read does not spoil
    // this one and callers may read in any order.
    stream_->clear();
    stream_->seek(long(at), TKViostream::beg);
    stream_->read(reinterpret_cast<char*>(out), long(n));
    return !stream_->fail() && stream_->gcount() == long(n);
  }

 private:
  // Exactly one of bytes_ and stream_ is set, and it picks the path in read(). Neither is owned,
  // so the vector or stream must outlive the source.
  std::vector<std::uint8_t> const* bytes_ = nullptr;
  TKViostream* stream_ = nullptr;
  std::uint64_t size_ = 0;
  bool readable_ = true;
};

// Numbers of the file read in its own order; 0 past the end.
struct TiffBytes {
  TiffSource const& src;
  bool big;
  bool has(std::uint64_t at, std::uint64_t n) const { return src.has(at, n); }
  // Builds the value from the most significant byte down, whichever end of `b` that is. Bytes 2A
  // 00 give 0x2A00 when big and 0x002A = 42 when not.
  std::uint32_t number(std::uint8_t const* b, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[big ? i : n - 1 - i];
    return v;
  }
  std::uint32_t u16(std::uint64_t at) const {
    std::uint8_t b[2];
    return src.read(at, 2, b) ? number(b, 2) : 0;
  }
  std::uint32_t u32(std::uint64_t at) const {
    std::uint8_t b[4];
    return src.read(at, 4, b) ? number(b, 4) : 0;
  }
};

// One 12-byte directory entry: tag at 0, type at 2, count at 4, and at 8 either the value or its
// offset. Only the position is kept, because which of the two it is depends on type and count.
struct Entry {
  int tag, type;
  std::uint32_t count;
  std::uint64_t at;  // where the entry lies
};

// The values of an integer entry, from the entry itself when they fit, else from its offset; none
// past the file's end.
std::vector<std::uint32_t> values(TiffBytes const& t, Entry const& e, std::uint32_t most = 0xFFFFFFFFu) {
  std::vector<std::uint32_t> out;
  int const size = type_bytes(e.type);
  if (e.type != kTypeByte && e.type != kTypeShort && e.type != kTypeLong) return out;
  // Multiplied in 64 bits, since a count near 2^32 times 4 would wrap in 32 and slip past the test
  // against the file's size.
  std::uint64_t const bytes = std::uint64_t(e.count) * std::uint64_t(size);
  // Up to four bytes sit in the entry itself. Two SHORTs (4 bytes) are read at e.at + 8; three (6
  // bytes) are read at the offset stored there.
  std::uint64_t const from = bytes <= 4 ? e.at + 8 : t.u32(e.at + 8);
  if (!t.has(from, bytes)) return out;
  std::uint32_t const n = std::min(e.count, most);
  // The values in one read: a strip table can hold thousands.
  std::vector<std::uint8_t> block(std::size_t(n) * std::size_t(size));
  if (!t.src.read(from, block.size(), block.data())) return out;
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) out.push_back(t.number(block.data() + std::size_t(i) * size, size));
  return out;
}

std::uint32_t first_value(TiffBytes const& t, Entry const& e, std::uint32_t fallback) {
  std::vector<std::uint32_t> const v = values(t, e, 1);
  return v.empty() ? fallback : v[0];
}

// One directory's values into `img`; its subfile types into the two out values.
void read_directory(TiffBytes const& t, std::uint64_t at, std::uint32_t count, TiffImage& img,
                    std::uint32_t& newSub, std::uint32_t& sub, std::optional<Entry>& colorMap) {
  // Everything is reset first, so nothing from a directory that was passed over, such as a
  // thumbnail's palette, leaks into the next one.
  img = TiffImage{};
  img.bigEndian = t.big;
  newSub = 0;
  sub = 1;
  colorMap.reset();
  // A tag stands once in a directory; repeats of it (a file of thousands of strip tables over the
  // same bytes) are passed over, so each table is read once.
  std::vector<bool> seen(0x10000, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries follow the two-byte count, 12 bytes apart: entry 3 of a directory at 8 starts at 8 +
    // 2 + 36 = 46.
    std::uint64_t const e_at = at + 2 + std::uint64_t(i) * 12;
    Entry const e{int(t.u16(e_at)), int(t.u16(e_at + 2)), t.u32(e_at + 4), e_at};
    if (seen[std::size_t(e.tag)]) continue;
    seen[std::size_t(e.tag)] = true;
    switch (e.tag) {
      case 254:
        newSub = first_value(t, e, 0);
        break;
      case 255:
        sub = first_value(t, e, 1);
        break;
      case 256:
        img.imagewidth = first_value(t, e, 0);
        break;
      case 257:
        img.imagelength = first_value(t, e, 0);
        break;
      case 258:
        img.bitspixel = int(first_value(t, e, 1));
        break;
      case 259:
        img.compression = int(first_value(t, e, 1));
        break;
      case 262:
        img.photometricinterpretation = int(first_value(t, e, 0));
        break;
      case 273:
        img.stripOffsets = values(t, e);
        break;
      case 277:
        img.samplesperpixel = int(first_value(t, e, 1));
        break;
      case 278:
        img.rowsperstrip = first_value(t, e, 0);
        break;
      case 279:
        img.stripByteCounts = values(t, e);
        break;
      case 282:
        if (e.type == kTypeRational && t.has(t.u32(e.at + 8), 8)) {
          // The fraction is cut to a whole number: 3000000 / 10000 gives 300, and 2835 / 100 gives
          // 28. A zero denominator gives 0, which open_TIFF replaces by 72.
          std::uint32_t const num = t.u32(t.u32(e.at + 8)), den = t.u32(t.u32(e.at + 8) + 4);
          img.xResolution = den ? long(num / den) : 0;
          img.hasResolution = true;
        }
        break;
      case 284:
        img.planar = int(first_value(t, e, 1));
        break;
      case 296:
        img.resolutionUnit = int(first_value(t, e, 2));
        break;
      case 317:
        img.predictor = int(first_value(t, e, 1));
        break;
      case 320:
        // Only the entry is kept. How many values the palette needs depends on the depth, so
        // find_image reads it once the whole directory is known.
        colorMap = e;
        break;
      case 338:
        img.extraSamples = int(first_value(t, e, 0));
        break;
      default:
        break;
    }
  }
}

}  // namespace

namespace {

// Finds the first directory that holds a full-size picture. On failure `found` stays false and
// `alert` says why; callers must test `found` before they use the image.
TiffDirectoryResult find_image(TiffSource const& source) {
  TiffDirectoryResult result;
  std::uint8_t order[2] = {};
  // Eight bytes are the whole header: the byte order, the number 42 and the offset of the first
  // directory. The order must be known before any other number can be read.
  if (!source.read(0, 2, order) || source.size() < 8 ||
      !((order[0] == 'I' && order[1] == 'I') || (order[0] == 'M' && order[1] == 'M'))) {
    result.alert = kAlertNotTiff;
    return result;
  }
  TiffBytes const t{source, order[0] == 'M'};
  if (t.u16(2) != 42) {
    result.alert = kAlertNotTiff;
    return result;
  }
  std::set<std::uint32_t> seen;
  std::optional<Entry> colorMap;
  // An offset of 0 ends the chain. A repeated offset, too many directories or one cut off by the
  // file's end also leaves the loop, with `found` still false.
  for (std::uint32_t at = t.u32(4); at != 0;) {
    // A chain that comes back to a directory, or runs on without end, is refused.
    if (!seen.insert(at).second || int(seen.size()) > kTiffMostDirectories) break;
    std::uint32_t const count = t.u16(at);
    // The 2 bytes are the entry count and the 4 are the offset of the next directory, so both
    // read_directory and the step below stay inside the file.
    if (!t.has(at, 2 + std::uint64_t(count) * 12 + 4)) break;
    std::uint32_t newSub = 0, sub = 1;
    read_directory(t, at, count, result.image, newSub, sub, colorMap);
    // Bit 1 of newSub marks a reduced copy and bit 4 a transparency mask, and both are passed
    // over. Bit 2, a page of several, is accepted. An old-style subfile type must be 1, the value
    // read_directory assumes when tag 255 is absent.
    if (sub == 1 && (newSub & 5) == 0) {
      result.found = true;
      break;
    }
    at = t.u32(at + 2 + std::uint64_t(count) * 12);
  }
  if (!result.found) {
    result.alert = kAlertNoImageDirectory;
    return result;
  }
  // The palette is read only for depths it can hold.
  TiffImage& img = result.image;
  if (colorMap && img.photometricinterpretation == 3 && (img.bitspixel == 4 || img.bitspixel == 8)) {
    std::uint32_t const entries = 1u << img.bitspixel;
    Entry e = *colorMap;
    // The palette needs three values per colour: 48 for 4 bits, 768 for 8. With fewer, colorMap
    // stays empty and TiffReader::check refuses the picture.
    if (e.type == kTypeShort && e.count >= 3 * entries) {
      std::vector<std::uint32_t> const v = values(t, e, 3 * entries);
      img.colorMap.assign(v.begin(), v.end());
    }
  }
  return result;
}

}  // namespace

TiffDirectoryResult tiff_find_image(std::vector<std::uint8_t> const& bytes) {
  return find_image(TiffSource(bytes));
}

namespace {

// The reader of one file.
class TiffReader {
 public:
  TiffReader(TiffSource const& source, TiffImage const& img, bool clearMask) : source_(source), img_(img) {
    // The mask byte given to pixels of files that carry no fourth sample of their own, kept both
    // as a plain byte and shifted to the top of a pixel.
    f_byte = clearMask ? 0 : 255;
    f_mask = std::uint32_t(f_byte) << 24;
  }

  // The alert that refuses the image, 0 when it can be read.
  short check() {
    switch (img_.compression) {
      case kCompressionNone:
      case kCompressionPackBits:
      case kCompressionThunderScan:
        break;
      case kCompressionCcitt:
        if (!ccitt_run_readers().white || !ccitt_run_readers().black) return kAlertUnsupportedCompression;
        break;
      case kCompressionLzw:
        if (img_.predictor > 2) return kAlertUnsupportedCompression;
        break;
      case kCompressionRefused:
        return kAlertRefusedCompression;
      default:
        return kAlertUnsupportedCompression;
    }
    int const photometric = img_.photometricinterpretation;
    int const spp = img_.samplesperpixel;
    if (photometric == 5) return -1;  // CMYK: its own message
    if (photometric == 4 || photometric > 5) return kAlertUnsupportedPhotometric;
    tiff_planar = img_.planar == 2;
    tiff_palette = photometric == 3;
    if (photometric == 2) {
      // Samples past the fourth are skipped, but each widens every row: a count no image needs is
      // refused before any row buffer is made.
      if (spp < 3 || spp > kMostSamples) return kAlertUnsupportedBits;
      color_masked = spp > 3;
      color_tiff = !color_masked;
      if (img_.bitspixel != 8) return kAlertUnsupportedBits;  // 4-bit RGB rows are not read
    } else if (tiff_palette) {
      // A palette picture also counts as masked, though its mask byte is just f_mask;
      // alphaSample() tells it apart from a picture with a real fourth sample.
      color_tiff = color_masked = true;
      if (spp != 1 || (img_.bitspixel != 4 && img_.bitspixel != 8)) return kAlertUnsupportedBits;
      if (img_.colorMap.empty()) return kAlertUnsupportedBits;
    } else {
      if (spp != 1) return kAlertUnsupportedBits;
      int const b = img_.bitspixel;
      if (b != 1 && b != 4 && b != 6 && b != 8) return kAlertUnsupportedBits;
    }
    if (tiff_planar) {
      // Planes are read uncompressed or with LZW, and only as three colour planes.
      if (!(photometric == 2 && spp == 3)) return kAlertUnsupportedPlanar;
      if (img_.compression != kCompressionNone && img_.compression != kCompressionLzw)
        return kAlertUnsupportedCompression;
    }
    if (img_.imagewidth < 1 || img_.imagelength < 1) return kAlertNoImageDirectory;
    return 0;
  }

  bool extraSamples() const { return img_.photometricinterpretation == 2 && img_.samplesperpixel > 4; }

  // The strip layout and buffers; the alert that refuses the file, or 0.
  short prepare() {
    width_ = int(img_.imagewidth);
    height_ = int(img_.imagelength);
    inverted = img_.photometricinterpretation == 0;
    horiz_diff = img_.compression == kCompressionLzw && img_.predictor == 2;
    // The highest plane index, not a count: loops over planes run from 0 to maxcolor inclusive.
    maxcolor = tiff_planar ? 2 : 0;
    // Rounded up to whole bytes: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes. Interleaved RGB
    // then multiplies this by the samples per pixel, while each separate plane keeps it as it is.
    scanwidth = (std::size_t(width_) * std::size_t(img_.bitspixel) + 7) / 8;
    rowBytes_ = scanwidth;
    if (!tiff_planar && img_.photometricinterpretation == 2)
      rowBytes_ = scanwidth * std::size_t(img_.samplesperpixel);
    // A missing or oversized rows-per-strip means one strip for the whole picture. This also keeps
    // rps_ at 1 or more, as the division below needs.
    rps_ = img_.rowsperstrip == 0 || img_.rowsperstrip >= img_.imagelength ? height_ : int(img_.rowsperstrip);
    // Rounded up for a short last strip: 100 rows in strips of 30 give 129 / 30 = 4.
    nstrips = (height_ + rps_ - 1) / rps_;
    std::size_t const planes = std::size_t(maxcolor + 1);
    // Separate planes list all strips of the first plane, then the second, then the third, so they
    // need three times as many offsets. strip() indexes the table without a further test.
    if (img_.stripOffsets.size() < std::size_t(nstrips) * planes) return kAlertDecodingFailed;
    try {
      // The spare bytes matter: sample() always loads two bytes, so the last pixel of a row can
      // touch the byte after it.
      for (std::size_t p = 0; p < planes; ++p) scanbuf[p].assign(rowBytes_ + 512, 0);
      if (img_.compression == kCompressionLzw) {
        unpacksize = rowBytes_ * std::size_t(rps_) + std::size_t(kLzwSlack);
        for (std::size_t p = 0; p < planes; ++p) unpackscan[p].assign(unpacksize, 0);
        lzw_ = std::make_unique<LzwTables>();
      }
    } catch (std::bad_alloc const&) {
      return kAlertImageNoMemory;
    }
    for (int v = 0; v < 256; ++v) {
      // Spreads grey levels by a plain factor: 4-bit values are multiplied by 16 (15 gives 240),
      // 6-bit ones by 4 (63 gives 252). convert uses the table for those depths only.
      int const levels = 1 << std::min(8, img_.bitspixel);
      tiff_map[v] = std::uint8_t(std::min(255, v * 256 / levels));
    }
    if (tiff_palette) {
      // The file lists all reds, then all greens, then all blues, 16 bits each, of which the high
      // byte is kept. For 8 bits, colour 5 takes its parts from entries 5, 261 and 517. find_image
      // fills colorMap with exactly three times `entries`, so the indexes hold.
      std::size_t const entries = std::size_t(1) << img_.bitspixel;
      for (std::size_t i = 0; i < entries; ++i)
        palette_map[i] = f_mask | std::uint32_t(img_.colorMap[i] >> 8) << 16 |
                         std::uint32_t(img_.colorMap[entries + i] >> 8) << 8 |
                         (img_.colorMap[2 * entries + i] >> 8);
    }
    init_TIFF_read();
    return 0;
  }

  // With row_num equal to rows the first scan sees a used-up strip and calls next_strip, which
  // raises strip_num from -1 to 0.
  void init_TIFF_read() {
    strip_num = -1;
    row_num = 0;
    rows = 0;
    tiff_abort = false;
  }

  // One row of pixels into `out` (width pixels); false once decoding has failed.
  bool gettiffscan(std::uint32_t* out) {
    next_TIFF_scan(out);
    return !tiff_abort;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool masked() const { return color_masked; }
  // A fourth colour sample, read into the mask byte.
  bool alphaSample() const { return color_masked && img_.photometricinterpretation == 2; }

 private:
  void white_row(std::uint32_t* out) const { std::fill(out, out + width_, 0x00FFFFFFu); }

  // The bytes of strip `s` of plane `p`, bounded by the file and the strip's byte count, read into
  // the plane's strip buffer (kept until the plane's next strip).
  std::pair<std::uint8_t const*, std::size_t> strip(int p, int s) {
    // With 4 strips per plane, strip 1 of plane 2 is entry 2 * 4 + 1 = 9.
    std::size_t const index = std::size_t(p) * std::size_t(nstrips) + std::size_t(s);
    std::uint64_t const offset = img_.stripOffsets[index];
    if (offset >= source_.size()) return {nullptr, 0};
    std::uint64_t length = source_.size() - offset;
    // A missing byte count lets the strip run to the file's end; a count that promises too much is
    // cut to what the file has.
    if (index < img_.stripByteCounts.size())
      length = std::min<std::uint64_t>(length, img_.stripByteCounts[index]);
    std::vector<std::uint8_t>& buffer = stripBuffer[p];
    try {
      // The buffer only grows, so bytes of a longer earlier strip may remain behind this one. Use
      // the returned length, not the buffer's size.
      if (buffer.size() < length) buffer.resize(std::size_t(length));
    } catch (std::bad_alloc const&) {
      return {nullptr, 0};
    }
    if (!source_.read(offset, std::size_t(length), buffer.data())) return {nullptr, 0};
    return {buffer.data(), std::size_t(length)};
  }

  // Moves every plane to its next strip. The row-by-row compressions are only started here and
  // decode in take_row; LZW is unpacked whole at once.
  bool next_strip() {
    ++strip_num;
    row_num = 0;
    // The last strip holds the rest: 100 rows in strips of 30 leave 99 % 30 + 1 = 10. Taking 1 off
    // first makes an exact fit, such as 90 rows, give 30 instead of 0.
    rows = strip_num == nstrips - 1 ? (height_ - 1) % rps_ + 1 : rps_;
    for (int p = 0; p <= maxcolor; ++p) {
      auto const [data, length] = strip(p, strip_num);
      if (!data) return false;
      stripData[p] = data;
      stripBytes[p] = length;
      if (img_.compression == kCompressionLzw) {
        // Cleared so that rows of the previous strip cannot show through wherever the decoder
        // writes nothing.
        std::fill(unpackscan[p].begin(), unpackscan[p].end(), 0);
        if (!LZW_uncompress(*lzw_, data, length, unpackscan[p].data(), long(unpacksize))) return false;
      } else if (img_.compression != kCompressionNone) {
        start_scan_unpack(reader_, data, length, long(length));
      }
    }
    return true;
  }

  bool take_row() {
    for (int p = 0; p <= maxcolor; ++p) {
      std::uint8_t* row = scanbuf[p].data();
      std::size_t const at = std::size_t(row_num) * rowBytes_;
      switch (img_.compression) {
        case kCompressionNone:
          // The first test must come first: without it the unsigned subtraction would wrap for a
          // strip that ends before this row, and the copy would run past its data.
          if (at > stripBytes[p] || stripBytes[p] - at < rowBytes_) return false;
          std::memcpy(row, stripData[p] + at, rowBytes_);
          break;
        case kCompressionLzw:
          std::memcpy(row, unpackscan[p].data() + at, rowBytes_);
          break;
        case kCompressionPackBits:
          if (!next_packbits_scan(reader_, row, rowBytes_)) return false;
          break;
        case kCompressionThunderScan:
          if (!next_tscan_scan(reader_, row, rowBytes_, width_)) return false;
          break;
        case kCompressionCcitt:
          if (!next_CCITT_scan(reader_, ccitt_run_readers(), row, rowBytes_, width_)) return false;
          break;
        default:
          return false;
      }
    }
    ++row_num;
    return true;
  }

  // Each byte was stored as its difference from the same sample of the pixel to the left. Going
  // left to right adds the value already restored: 10, 5, 3 become 10, 15, 18, with sums wrapping
  // at 256.
  void undo_differencing() {
    std::size_t step = 1;
    // Interleaved samples are compared with their own colour, so the step is a whole pixel; in
    // separate planes the neighbour is one byte away.
    if (!tiff_planar && img_.photometricinterpretation == 2) step = std::size_t(img_.samplesperpixel);
    for (int p = 0; p <= maxcolor; ++p) {
      std::uint8_t* row = scanbuf[p].data();
      for (std::size_t i = step; i < rowBytes_; ++i) row[i] = std::uint8_t(row[i] + row[i - step]);
    }
  }

  unsigned sample(std::uint8_t const* row, int index, int depth) const {
    // Packed samples may cross a byte border, so two bytes are joined before the shift. For 6
    // bits, index 1 starts at bit 6: the word is shifted right by 16 - 6 - 6 = 4 and masked with
    // 63, which takes two bits of the first byte and four of the second.
    std::size_t const bit = std::size_t(index) * std::size_t(depth);
    unsigned const word = unsigned(row[bit / 8]) << 8 | row[bit / 8 + 1];
    return (word >> (16 - depth - int(bit % 8))) & ((1u << depth) - 1);
  }

  void convert(std::uint32_t* out) const {
    std::uint8_t const* row = scanbuf[0].data();
    auto pixel = [&](unsigned mask, unsigned r, unsigned g, unsigned b) {
      return std::uint32_t(mask) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    };
    int const photometric = img_.photometricinterpretation;
    if (photometric == 2) {
      if (tiff_planar) {
        for (int h = 0; h < width_; ++h)
          out[h] = pixel(f_byte, scanbuf[0][std::size_t(h)], scanbuf[1][std::size_t(h)],
                         scanbuf[2][std::size_t(h)]);
      } else if (color_masked) {
        std::size_t const spp = std::size_t(img_.samplesperpixel);
        // The mask byte is 0 where the fourth channel is full. Files with ExtraSamples hold it as
        // opacity; earlier ones of this program wrote it inverted without the tag.
        unsigned const flip = img_.extraSamples >= 0 ? 255u : 0u;
        for (int h = 0; h < width_; ++h, row += spp) out[h] = pixel(flip ^ row[3], row[0], row[1], row[2]);
      } else {
        for (int h = 0; h < width_; ++h, row += 3) out[h] = pixel(f_byte, row[0], row[1], row[2]);
      }
      return;
    }
    int const depth = img_.bitspixel;
    if (tiff_palette) {
      for (int h = 0; h < width_; ++h) out[h] = palette_map[sample(row, h, depth)];
      return;
    }
    switch (depth) {
      case 1:
        for (int h = 0; h < width_; ++h) out[h] = sample(row, h, 1) ? pixel(f_byte, 255, 255, 255) : f_mask;
        break;
      case 8:
        for (int h = 0; h < width_; ++h) out[h] = pixel(f_byte, row[h], row[h], row[h]);
        break;
      default:
        for (int h = 0; h < width_; ++h) {
          unsigned const g = tiff_map[sample(row, h, depth)];
          out[h] = pixel(f_byte, g, g, g);
        }
        break;
    }
  }

  // The order matters: differences are undone on the stored bytes, then the inversion is applied,
  // and only then are samples unpacked into pixels.
  void next_TIFF_scan(std::uint32_t* out) {
    if (tiff_abort) {
      white_row(out);
      return;
    }
    if (row_num >= rows && !next_strip()) {
      tiff_abort = true;
      white_row(out);
      return;
    }
    if (!take_row()) {
      tiff_abort = true;
      white_row(out);
      return;
    }
    if (horiz_diff) undo_differencing();
    // Where 0 means white, flipping whole bytes flips every packed sample in them: a 4-bit 3
    // becomes 12. Such pictures have a single plane, so scanbuf[0] is all there is to flip.
    if (inverted)
      for (std::size_t i = 0; i < rowBytes_; ++i) scanbuf[0][i] = std::uint8_t(~scanbuf[0][i]);
    convert(out);
  }

  TiffSource const& source_;
  TiffImage const& img_;
  std::vector<std::uint8_t> stripBuffer[3];
  int width_ = 0, height_ = 0, rps_ = 1;
  std::size_t rowBytes_ = 0;
  std::unique_ptr<LzwTables> lzw_;
  TiffStripReader reader_;

 public:
  // The reading state.
  unsigned f_byte = 255;
  std::uint32_t f_mask = 0xFF000000u;
  bool color_tiff = false, color_masked = false, tiff_palette = false, tiff_planar = false;
  bool inverted = false, horiz_diff = false;
  int maxcolor = 0, nstrips = 0;
  // scanwidth counts the bytes of one sample per pixel across a row; rowBytes_ counts what a row
  // really takes in its plane, interleaved samples included.
  std::size_t scanwidth = 0, unpacksize = 0;
  int strip_num = -1, row_num = 0, rows = 0;
  bool tiff_abort = false;
  std::uint8_t tiff_map[256] = {};
  std::uint32_t palette_map[256] = {};
  std::vector<std::uint8_t> scanbuf[3];
  std::vector<std::uint8_t> unpackscan[3];
  // These point into stripBuffer and hold only until next_strip loads that plane again.
  std::uint8_t const* stripData[3] = {};
  std::size_t stripBytes[3] = {};
};

void show_cmyk_refusal() { show_message_box(kCmykNotSupportedKey, kMessageInformation); }

}  // namespace

namespace {

// The channel made from the mask bytes holds their complement; a fourth sample is kept as the
// amount of selection itself, as the writer takes it and as other channels hold it.
void channel_as_selection_amount(canvas* doc) {
  if (emptyqueue(&doc->user_masks)) return;
  auto* channel = static_cast<user_mask*>(doc->user_masks.next);
  std::vector<std::uint8_t> bytes(std::size_t(doc->width));
  for (short v = 0; v < doc->height; ++v) {
    RIP_pb_get_mask_packed(channel->database, v, 0, doc->width, bytes.data(), false);
    for (std::uint8_t& b : bytes) b = std::uint8_t(255 - b);
    RIP_pb_put_mask_packed(channel->database, v, 0, doc->width, bytes.data());
  }
  // create_TIFF reads this flag: at 0 it writes the channel's bytes as they are, otherwise their
  // complement.
  channel->viewMasked = 0;
}

}  // namespace

// Returns the new canvas, or null once a refusal, a decoding failure or a cancel has ended the
// read. The source, the found image and the reader all live here, in the order their references
// need.
canvas* open_TIFF(TKViostream* stream, TKVStringUTF8 const& name, bool revert, bool clearMask) {
  if (!stream) return nullptr;
  TiffSource const source(stream);
  if (!source.readable()) {
    host_stop_alert(kAlertImageNoMemory);
    return nullptr;
  }
  TiffDirectoryResult const found = find_image(source);
  if (!found.found) {
    host_stop_alert(found.alert);
    return nullptr;
  }
  TiffReader reader(source, found.image, clearMask);
  short alert = reader.check();
  if (alert == -1) {
    show_cmyk_refusal();
    return nullptr;
  }
  if (alert) {
    host_stop_alert(alert);
    return nullptr;
  }
  // Only a caution: reading goes on, and convert takes the first four samples of each pixel and
  // steps over the rest.
  if (reader.extraSamples()) host_stop_alert(kCautionExtraSamples);
  // A header promising more than a document can hold is refused before any buffer is made.
  if (!image_size_accepted(long(found.image.imagelength), long(found.image.imagewidth), name)) return nullptr;
  if ((alert = reader.prepare()) != 0) {
    host_stop_alert(alert);
    return nullptr;
  }
  int const width = reader.width(), height = reader.height();
  std::vector<std::uint32_t> row;
  try {
    row.assign(std::size_t(width), 0);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertImageNoMemory);
    return nullptr;
  }
  ImportTarget target;
  // Narrowing to short relies on the size test above, which has to stay ahead of this call.
  if (!target.Begin(short(height), short(width), name, revert, 0x00FFFFFF)) {
    host_stop_alert(kAlertPictureNotMade);
    return nullptr;
  }
  {
    FormatProgress const progress(1, kTiffReadingTitle);
    for (int v = 0; v < height; ++v) {
      if (!reader.gettiffscan(row.data())) {
        target.Abandon();
        host_stop_alert(kAlertDecodingFailed);
        return nullptr;
      }
      target.PutRow(short(v), row.data());
      // A cancel ends the read without a picture and without an alert.
      if (progress.Fraction(double(v) / height)) return nullptr;
    }
  }
  TiffImage const& img = found.image;
  canvas* doc = target.Finish(reader.masked());
  if (!doc) return nullptr;
  // Canvas resolution is kept per inch. A file giving 118 per centimetre gets 118 * 2.54 = 299.72;
  // resolution_unit only remembers that the file spoke in centimetres. A missing or zero
  // resolution becomes 72.
  double dpi = img.hasResolution ? double(img.xResolution) : 72.0;
  if (img.hasResolution && img.resolutionUnit == 3) dpi *= 2.54;
  doc->resolution = float(dpi > 0 ? dpi : 72.0);
  doc->resolution_unit = img.resolutionUnit == 3 ? 2 : 1;
  // Covers the whole picture, in the order top, left, bottom, right. Palette pictures count as
  // masked and get it too.
  if (reader.masked()) doc->selection_rect = Rect{0, 0, short(height), short(width)};
  if (reader.alphaSample()) channel_as_selection_amount(doc);
  return doc;
}

// Shows no alert: every failure, and any side above 32767 that would not fit a short, leaves both
// results at 0. No pixels are read.
void read_TIFF_size(TKViostream* stream, short* height, short* width) {
  if (!height || !width) return;
  *height = *width = 0;
  if (!stream) return;
  TiffSource const source(stream);
  if (!source.readable()) return;
  TiffDirectoryResult const found = find_image(source);
  if (!found.found || found.image.imagelength > 0x7FFF || found.image.imagewidth > 0x7FFF) return;
  *height = short(found.image.imagelength);
  *width = short(found.image.imagewidth);
}

namespace {

// The writer's layout: the entries, then the resolutions, the bits per sample and the strip tables.
struct TiffLayout {
  int samples, entries;
  long rowBytes, rowsPerStrip, strips, rationals, bits, tables, counts, data;
};

// 14 entries, and ExtraSamples with a fourth sample.
TiffLayout layout_for(int width, int height, bool withMask) {
  TiffLayout l{};
  l.samples = withMask ? 4 : 3;
  l.entries = withMask ? 15 : 14;
  l.rowBytes = long(width) * l.samples;
  // Strips aim at 32000 bytes but hold at least one row, however wide. A picture 800 by 600
  // without mask has rows of 2400 bytes, so 13 rows a strip and 47 strips, the last with 2 rows.
  l.rowsPerStrip = std::max(1L, 32000 / std::max(1L, l.rowBytes));
  l.strips = (height + l.rowsPerStrip - 1) / l.rowsPerStrip;
  // The 10 bytes are the 8-byte header and the entry count; the 4 are the offset of the next
  // directory. With 14 entries the resolutions start at 10 + 168 + 4 = 182.
  l.rationals = 10 + 12L * l.entries + 4;
  l.bits = l.rationals + 16;
  l.tables = l.bits + 2L * l.samples;
  l.counts = l.tables + 4 * l.strips;
  l.data = l.counts + 2 * l.strips;
  return l;
}

void le16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void le32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  le16(b, at, v & 0xFFFF);
  le16(b, at + 2, v >> 16);
}

}  // namespace

// Returns exactly l.data bytes, so that pixel rows written straight after it land on the strip
// offsets it records.
std::vector<std::uint8_t> tiff_file_head(int width, int height, double dpi, bool withMask) {
  TiffLayout const l = layout_for(width, height, withMask);
  std::vector<std::uint8_t> b(std::size_t(l.data), 0);
  b[0] = b[1] = 'I';
  le16(b, 2, 42);
  le32(b, 4, 8);
  le16(b, 8, std::uint32_t(l.entries));
  std::size_t at = 10;
  // Appends one entry and moves on by 12. The calls below must stay in rising tag order, as the
  // format asks, and must match the count in layout_for: one more entry without changing that
  // count would run into the resolutions.
  auto entry = [&](int tag, int type, std::uint32_t count, std::uint32_t value) {
    le16(b, at, std::uint32_t(tag));
    le16(b, at + 2, std::uint32_t(type));
    le32(b, at + 4, count);
    // A single SHORT belongs in the first two bytes of the value field; the other two keep the
    // zeros the buffer was made with.
    if (type == kTypeShort && count == 1) le16(b, at + 8, value);
    else le32(b, at + 8, value);
    at += 12;
  };
  auto strip_size = [&](long s) {
    // The last strip has only the rows left over: for 600 rows in strips of 13 that is 600 - 46 *
    // 13 = 2.
    long const rows = s == l.strips - 1 ? height - s * l.rowsPerStrip : l.rowsPerStrip;
    return std::uint32_t(rows * l.rowBytes);
  };
  entry(254, kTypeLong, 1, 0);
  entry(256, kTypeShort, 1, std::uint32_t(width));
  entry(257, kTypeShort, 1, std::uint32_t(height));
  entry(258, kTypeShort, std::uint32_t(l.samples), std::uint32_t(l.bits));
  entry(259, kTypeShort, 1, 1);
  entry(262, kTypeShort, 1, 2);
  // A single offset fits in the entry, so it is the position of the pixels itself; with more
  // strips the entry points to the table.
  entry(273, kTypeLong, std::uint32_t(l.strips),
        l.strips == 1 ? std::uint32_t(l.data) : std::uint32_t(l.tables));
  entry(277, kTypeShort, 1, std::uint32_t(l.samples));
  entry(278, kTypeLong, 1, std::uint32_t(l.rowsPerStrip));
  // One or two SHORT counts fit in the four-byte value field. `at` has already moved on, so at - 4
  // and at - 2 are the two halves of the entry just written.
  if (l.strips <= 2) {
    entry(279, kTypeShort, std::uint32_t(l.strips), 0);
    le16(b, at - 4, strip_size(0));
    if (l.strips == 2) le16(b, at - 2, strip_size(1));
  } else {
    entry(279, kTypeShort, std::uint32_t(l.strips), std::uint32_t(l.counts));
  }
  std::size_t const r = std::size_t(l.rationals);
  entry(282, kTypeRational, 1, std::uint32_t(r));
  entry(283, kTypeRational, 1, std::uint32_t(r + 8));
  entry(284, kTypeShort, 1, 1);
  entry(296, kTypeShort, 1, 2);
  // The fourth sample is unassociated alpha: the mask channel as opacity.
  if (l.samples == 4) entry(338, kTypeShort, 1, 2);
  // No further directory follows; find_image ends its walk on this 0.
  le32(b, r - 4, 0);
  // Stored as a fraction over 10000, which keeps four decimals: 72 becomes 720000 / 10000. Both
  // axes get the same value.
  std::uint32_t const resolution = std::uint32_t(std::lround(dpi * 10000.0));
  le32(b, r, resolution);
  le32(b, r + 4, 10000);
  le32(b, r + 8, resolution);
  le32(b, r + 12, 10000);
  for (int s = 0; s < l.samples; ++s) le16(b, std::size_t(l.bits) + 2 * std::size_t(s), 8);
  for (long s = 0; s < l.strips; ++s) {
    // Strips lie back to back: in the 800 by 600 example strip 2 starts 2 * 13 * 2400 = 62400
    // bytes after l.data.
    le32(b, std::size_t(l.tables + 4 * s), std::uint32_t(l.data + s * l.rowsPerStrip * l.rowBytes));
    le16(b, std::size_t(l.counts + 2 * s), strip_size(s));
  }
  return b;
}

// Returns 0 once the file is committed and 1 otherwise. The mask is written only if it is asked
// for and the document has a channel, and then it is the first one.
short create_TIFF(canvas* doc, bool saveMask, bool /*writeResources*/, bool /*flag*/) {
  if (!doc) return 1;
  user_mask* channel = emptyqueue(&doc->user_masks) ? nullptr : static_cast<user_mask*>(doc->user_masks.next);
  bool const withMask = saveMask && channel;
  host_set_cursor(4);
  int const width = doc->width, height = doc->height;
  if (width < 1 || height < 1) {
    host_stop_alert(kAlertEmptyDocument);
    return 1;
  }
  std::vector<std::uint8_t> head;
  std::vector<std::uint32_t> row;
  std::vector<std::uint8_t> mask, out;
  try {
    // The same withMask must size the head and the row buffer: the offsets in the head assume 4
    // bytes a pixel with a mask and 3 without.
    head = tiff_file_head(width, height, doc->resolution > 0 ? doc->resolution : 72.0, withMask);
    row.assign(std::size_t(width), 0);
    mask.assign(std::size_t(width), 0);
    out.assign(std::size_t(width) * (withMask ? 4 : 3), 0);
  } catch (std::bad_alloc const&) {
    host_stop_alert(kAlertImageNoMemory);
    return 1;
  }
  std::unique_ptr<SaveFileStream> file =
      hsave_open(doc, long(width) * height * 306 / 100 + 512, kTiffFileType, kAnyCreator);
  if (!file) return 1;
  file->write(reinterpret_cast<char const*>(head.data()), long(head.size()));
  {
    FormatProgress const progress(1, kTiffWritingTitle);
    composite_start();
    for (int v = 0; v < height; ++v) {
      // Rows are composited one at a time, so the flattened picture is never held whole. The top
      // byte of each pixel is not written; the fourth sample comes from the channel.
      pb_get_composited(doc, short(v), 0, short(width), row.data(), false);
      if (withMask) RIP_pb_get_mask_packed(channel->database, v, 0, width, mask.data(), false);
      std::uint8_t* o = out.data();
      for (int h = 0; h < width; ++h) {
        std::uint32_t const p = row[std::size_t(h)];
        *o++ = std::uint8_t(p >> 16);
        *o++ = std::uint8_t(p >> 8);
        *o++ = std::uint8_t(p);
        if (withMask) {
          // The amount of selection, as opacity (an inverted channel holds its complement).
          std::uint8_t const m = mask[std::size_t(h)];
          *o++ = channel->viewMasked ? std::uint8_t(255 - m) : m;
        }
      }
      file->write(reinterpret_cast<char const*>(out.data()), long(out.size()));
      progress.Fraction(double(v) / height);
    }
  }
  // The single writes are not tested one by one; this result decides whether the save succeeded.
  if (!file->Commit()) {
    host_stop_alert(kAlertImageDiskFull);
    return 1;
  }
  return 0;
}
