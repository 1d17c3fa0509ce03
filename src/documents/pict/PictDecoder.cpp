/*
 * Reads a QuickDraw picture in two stages: PictParser walks the opcodes once and records each
 * image as a Blit, and draw_rows later paints the Blits into a band of pixels. Parsing checks
 * sizes, rectangles and stored rows before a Blit is kept, and drawing relies on those checks
 * instead of repeating them. Any problem throws Refused, which Picture::parse turns into an empty
 * result with a reason. Destinations and clips are kept relative to the frame's top left corner,
 * while sources stay in the coordinates of their own pixel map. A Blit holds offsets into the
 * Picture's own copy of the data.
 */
#include "documents/pict/PictDecoder.h"

#include <algorithm>

#include "documents/pict/PictOpcodes.h"
#include "documents/pict/PictRows.h"

namespace pict {

namespace {

// Thrown by refuse and caught in Picture::parse, so the nested read helpers need no error results.
struct Refused {
  Refusal why;
};

[[noreturn]] void refuse(Refusal why) { throw Refused{why}; }

Rect16 intersect(Rect16 const& a, Rect16 const& b) {
  Rect16 r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
           std::min(a.right, b.right)};
  // Rectangles that do not meet would give inverted edges; they become the zero rectangle instead.
  if (r.empty()) return Rect16{};
  return r;
}

Rect16 moved(Rect16 r, int dv, int dh) {
  return Rect16{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

bool inside(Rect16 const& inner, Rect16 const& outer) {
  return inner.top >= outer.top && inner.left >= outer.left && inner.bottom <= outer.bottom &&
         inner.right <= outer.right;
}

constexpr size_t kFileHeaderBytes = 512;
constexpr uint16_t kPixMapFlag = 0x8000;
constexpr uint16_t kDeviceColourTable = 0x8000;
constexpr int kModeCopy = 0;
constexpr int kModeOr = 1;
constexpr int kModeDitherCopy = 64;
constexpr uint16_t kExtendedHeaderOp = 0x0C00;
constexpr int kExtendedVersion = -2;

}  // namespace

// The sides are tested before the product, so height * width is only worked out for sides within
// kMaxSide.
Refusal check_frame_size(long height, long width) {
  if (height < 2 || width < 2) return Refusal::frame_too_small;
  if (height > kMaxSide || width > kMaxSide || height * width > kMaxPixels) return Refusal::frame_too_large;
  return Refusal::none;
}

// Walks the opcodes once, checking everything that drawing will later rely on.
class PictParser {
 public:
  explicit PictParser(Picture& p) : p_(p), d_(p.data_) {}

  void run() {
    skip(2);  // the size word: only the low 16 bits of the real size
    Rect16 frame = read_rect();
    p_.frame_ = frame;
    if (Refusal r = check_frame_size(frame.height(), frame.width()); r != Refusal::none) refuse(r);
    // Until a clip opcode arrives, the clip is the whole frame, moved so that its corner is 0,0.
    clip_ = Rect16{0, 0, frame.height(), frame.width()};
    // Version 1 is marked by two bytes, 11 01, and version 2 by four, 00 11 02 FF. The length is
    // tested first so that no byte past the end is looked at.
    if (remaining() >= 2 && d_[pos_] == 0x11 && d_[pos_ + 1] == 0x01) {
      p_.version_ = 1;
      pos_ += 2;
    } else if (remaining() >= 4 && d_[pos_] == 0x00 && d_[pos_ + 1] == 0x11 && d_[pos_ + 2] == 0x02 &&
               d_[pos_ + 3] == 0xFF) {
      p_.version_ = 2;
      pos_ += 4;
    } else if (remaining() < 4) {
      refuse(Refusal::truncated);
    } else {
      refuse(Refusal::unknown_version);
    }
    // Only the end opcode stops the loop quietly. Data that runs out before it is refused as
    // truncated by the next read.
    while (step()) {
    }
  }

 private:
  size_t remaining() const { return d_.size() - pos_; }
  // The comparison is made against the bytes left, not as pos_ + n, so a huge length read from the
  // file cannot wrap around.
  void need(size_t n) const {
    if (remaining() < n) refuse(Refusal::truncated);
  }
  void skip(size_t n) {
    need(n);
    pos_ += n;
  }
  unsigned u8() {
    need(1);
    return d_[pos_++];
  }
  unsigned u16() {
    need(2);
    unsigned v = (unsigned{d_[pos_]} << 8) | d_[pos_ + 1];
    pos_ += 2;
    return v;
  }
  int s16() { return static_cast<int16_t>(static_cast<uint16_t>(u16())); }
  uint32_t u32() {
    // The high word is read in its own statement, because the two reads must happen in this order
    // and one expression would not promise it.
    uint32_t hi = u16();
    return (hi << 16) | u16();
  }
  Rect16 read_rect() {
    Rect16 r;
    r.top = s16();
    r.left = s16();
    r.bottom = s16();
    r.right = s16();
    return r;
  }
  Rect16 to_frame(Rect16 r) const { return moved(r, -p_.frame_.top, -p_.frame_.left); }

  // A region that must be a plain rectangle: its size word is 10.
  Rect16 read_rect_region() {
    // The size counts its own 2 bytes and the 8 of the rectangle, hence 10. A larger size means a
    // shaped region, which is refused; a smaller one cannot hold the rectangle.
    unsigned size = u16();
    if (size < 10) refuse(Refusal::inconsistent);
    Rect16 r = read_rect();
    if (size != 10) refuse(Refusal::unsupported_pixels);
    return r;
  }

  // One opcode; false at the end of the picture.
  bool step() {
    uint16_t op;
    if (p_.version_ == 2) {
      // Version 2 opcodes start on even offsets, so after data of odd length one filler byte is
      // passed. The offset counts from the size word at the start of the picture.
      if (pos_ % 2) skip(1);
      op = static_cast<uint16_t>(u16());
    } else {
      op = static_cast<uint16_t>(u8());
    }
    if (op == kExtendedHeaderOp && p_.version_ == 2) {
      extended_header();
      return true;
    }
    OpRange const& r = op_range(op);
    switch (r.data) {
      case OpData::fixed:
        skip(r.bytes);
        break;
      case OpData::word_length:
        skip(u16());
        break;
      case OpData::long_length:
        skip(u32());
        break;
      case OpData::sized: {
        unsigned size = u16();
        // The size includes its own two bytes: 2 means no data follows, and anything less would
        // make the subtraction wrap.
        if (size < 2) refuse(Refusal::inconsistent);
        skip(size - 2);
        break;
      }
      case OpData::comment:
        skip(2);
        skip(u16());
        break;
      case OpData::high_words:
        // The high byte of the opcode counts words: 0x0300 is followed by 3 * 2 = 6 bytes.
        skip(static_cast<size_t>(op >> 8) * 2);
        break;
      case OpData::draws:
        // refuse does not return, so control cannot run on into the next case.
        refuse(Refusal::drawing_opcode);
      case OpData::clip:
        // The new clip replaces the earlier one rather than narrowing it, and is cut only to the
        // frame.
        clip_ = intersect(to_frame(read_rect_region()), Rect16{0, 0, p_.height(), p_.width()});
        break;
      case OpData::origin:
        // The parser keeps no moving origin, so only a shift of zero can be accepted.
        if (s16() != 0 || s16() != 0) refuse(Refusal::unsupported_pixels);
        break;
      case OpData::version:
        skip(p_.version_ == 2 ? 2 : 1);
        break;
      case OpData::pixel_pattern:
        pixel_pattern();
        break;
      case OpData::bits:
        // Bit 3 of the opcode means packed rows and bit 0 a region after the mode: 0x99 has both,
        // 0x90 neither.
        bits(false, (op & 0x08) != 0, (op & 0x01) != 0);
        break;
      case OpData::direct_bits:
        bits(true, true, (op & 0x01) != 0);
        break;
      case OpData::end:
        return false;
    }
    return true;
  }

  // The header of an extended version 2 picture: its own resolution and the rectangle of its pixels,
  // which become the picture's frame (the frame above is the same area at 72 dots per inch).
  void extended_header() {
    need(24);
    if (s16() != kExtendedVersion) {
      // Other headers have the same length, 2 + 22 = 24 bytes, and change nothing.
      skip(22);
      return;
    }
    skip(2);
    uint32_t const h_res = u32();
    skip(4);
    Rect16 const source = read_rect();
    skip(4);
    if (Refusal r = check_frame_size(source.height(), source.width()); r != Refusal::none) refuse(r);
    // The value is 16.16 fixed point, so anything below 1 dot per inch is ignored and the earlier
    // resolution stays.
    if (h_res >= 0x10000) p_.resolution_ = h_res;
    // From here to_frame measures from the new corner, so the clip has to be reset to match.
    p_.frame_ = source;
    clip_ = Rect16{0, 0, source.height(), source.width()};
  }

  // The pixel-map fields after the row bytes and bounds.
  void pixmap_fields(Picture::Blit& b, bool direct) {
    skip(2);  // version
    int pack_type = static_cast<int>(u16());
    skip(4 + 4 + 4);  // packed size, resolutions
    unsigned pixel_type = u16();
    b.pixel_size = static_cast<int>(u16());
    b.component_count = static_cast<int>(u16());
    unsigned component_size = u16();
    skip(4 + 4 + 4);  // plane bytes, table, reserved
    b.indexed = !direct;
    if (!direct) {
      bool known = pixel_type == 0 && b.component_count == 1 &&
                   static_cast<int>(component_size) == b.pixel_size &&
                   (b.pixel_size == 1 || b.pixel_size == 2 || b.pixel_size == 4 || b.pixel_size == 8);
      if (!known) refuse(Refusal::unsupported_pixels);
      // Rows under 8 bytes are stored raw (1); for the others, 0 makes rows() read a length before
      // each row.
      b.pack_type = b.row_bytes < 8 ? 1 : 0;
      return;
    }
    if (pixel_type != 16) refuse(Refusal::unsupported_pixels);
    if (b.pixel_size == 16 && b.component_count == 3 && component_size == 5) {
      // Type 0 leaves the packing to the reader: 3 for 16-bit pixels here, 4 for 32-bit ones
      // below.
      if (pack_type == 0 || pack_type == 3) pack_type = 3;
      else if (pack_type != 1) refuse(Refusal::unsupported_pixels);
    } else if (b.pixel_size == 32 && (b.component_count == 3 || b.component_count == 4) &&
               component_size == 8) {
      if (pack_type == 0 || pack_type == 4) pack_type = 4;
      else if (pack_type != 1 && pack_type != 2) refuse(Refusal::unsupported_pixels);
    } else {
      refuse(Refusal::unsupported_pixels);
    }
    // Short rows are raw whatever type was declared, except type 2, whose rows have a length of
    // their own. Three 16-bit pixels make a 6-byte row, so type 3 becomes 1.
    b.pack_type = b.row_bytes < 8 && pack_type != 2 ? 1 : pack_type;
  }

  void colour_table(Picture::Blit& b) {
    skip(4);  // seed
    bool device = (u16() & kDeviceColourTable) != 0;
    // The file stores the count less one: 0x00FF gives 256 entries, and 0xFFFF wraps to an empty
    // table.
    unsigned count = (u16() + 1) & 0xFFFF;
    if (count > 256) refuse(Refusal::inconsistent);
    size_t const entries = size_t{1} << b.pixel_size;
    // There is an entry for every value a pixel can hold, 16 for 4-bit pixels, so no pixel can
    // index past the palette. Values the file leaves out stay black.
    b.palette.assign(entries, kBlack);
    for (unsigned i = 0; i < count; ++i) {
      unsigned value = u16();
      unsigned red = u16() >> 8;
      unsigned green = u16() >> 8;
      unsigned blue = u16() >> 8;
      // In a device table the position is the index and the stored value is ignored; otherwise the
      // value says which entry is set, and one out of range is dropped.
      size_t index = device ? i : value;
      if (index < entries) b.palette[index] = (red << 16) | (green << 8) | blue;
    }
  }

  // The stored rows after the rectangles: their places are kept and each is unpacked once to check it.
  void rows(Picture::Blit& b) {
    int const height = b.bounds.height();
    // The height is only the file's claim, so the reservation is capped by the bytes left.
    // check_geometry must already have refused a negative height.
    b.row_offset.reserve(static_cast<size_t>(std::min<long>(height, static_cast<long>(remaining()))));
    std::vector<uint8_t> scratch;
    for (int y = 0; y < height; ++y) {
      size_t length;
      if (b.pack_type == 1) length = static_cast<size_t>(b.row_bytes);
      else if (b.pack_type == 2) length = static_cast<size_t>(b.bounds.width()) * 3;
      else length = b.row_bytes > 250 ? u16() : u8();
      need(length);
      std::span<const uint8_t> stored(d_.data() + pos_, length);
      if (!unpack_row(b, stored, scratch)) refuse(Refusal::inconsistent);
      // An offset, unlike a pointer, stays valid when the Picture is moved out of parse.
      b.row_offset.push_back(pos_);
      b.row_length.push_back(length);
      pos_ += length;
    }
  }

  // The source rectangle, row bytes and pixel size must fit each other.
  void check_geometry(Picture::Blit const& b) const {
    if (b.bounds.height() < 0 || b.bounds.width() < 0) refuse(Refusal::inconsistent);
    long const bits_needed = static_cast<long>(b.bounds.width()) * b.pixel_size;
    // For example, 100 pixels of 8 bits need 800 bits, so at least 100 row bytes.
    if (static_cast<long>(b.row_bytes) * 8 < bits_needed) refuse(Refusal::inconsistent);
    // A source outside the bounds would make draw_rows index rows or pixels that do not exist. An
    // empty source may pass, because drawing skips it.
    if (!b.source.empty() && !inside(b.source, b.bounds)) refuse(Refusal::inconsistent);
  }

  // Reads the pixel map (or bitmap) header, colours and rectangles shared by image opcodes and
  // pixel patterns.
  Picture::Blit pixmap_header(bool direct, bool* plain_bitmap = nullptr) {
    Picture::Blit b;
    unsigned row_bytes = u16();
    bool is_pixmap = (row_bytes & kPixMapFlag) != 0;
    // The top bit is the pixel map flag and the next is dropped too: 0x8064 is a pixel map with
    // 100 row bytes.
    b.row_bytes = static_cast<int>(row_bytes & 0x3FFF);
    b.bounds = read_rect();
    if (direct && !is_pixmap) refuse(Refusal::inconsistent);
    if (plain_bitmap) *plain_bitmap = !is_pixmap;
    if (is_pixmap) {
      pixmap_fields(b, direct);
      if (!direct) colour_table(b);
    } else {
      b.pixel_size = 1;
      b.indexed = true;
      b.pack_type = b.row_bytes < 8 ? 1 : 0;
      // A plain bitmap has no colour table: a 0 bit is white and a 1 bit black.
      b.palette = {kWhite, kBlack};
    }
    return b;
  }

  void bits(bool direct, bool packed, bool with_region) {
    if (direct) skip(4);  // base address
    bool plain_bitmap = false;
    Picture::Blit b = pixmap_header(direct, &plain_bitmap);
    // Unpacked opcodes store rows raw whatever their width.
    if (!packed) b.pack_type = 1;
    b.source = read_rect();
    b.dest = to_frame(read_rect());
    int mode = static_cast<int>(u16());
    b.clip = clip_;
    if (with_region) b.clip = intersect(b.clip, to_frame(read_rect_region()));
    // Or mode is taken only for a plain bitmap, where it means that black pixels alone are
    // painted. Dither copy is accepted and drawn as a plain copy.
    if (mode == kModeOr && plain_bitmap) b.or_mode = true;
    else if (mode != kModeCopy && mode != kModeDitherCopy) refuse(Refusal::unsupported_pixels);
    check_geometry(b);
    rows(b);
    p_.blits_.push_back(std::move(b));
  }

  void pixel_pattern() {
    unsigned type = u16();
    skip(8);  // the one-bit form
    if (type == 2) {
      skip(6);  // dither colour
    } else if (type == 1) {
      Picture::Blit b = pixmap_header(false);
      // The pattern is never painted. Its rows are read only to check them and to bring the
      // position to the next opcode.
      check_geometry(b);
      rows(b);
    } else if (type != 0) {
      refuse(Refusal::inconsistent);
    }
  }

  Picture& p_;
  std::vector<uint8_t> const& d_;
  size_t pos_ = 0;
  Rect16 clip_;
};

std::optional<Picture> Picture::parse(std::span<const uint8_t> data, Refusal* why) {
  Picture p;
  // The bytes are copied before the parser takes its reference to them, so the caller's span need
  // not outlive the call.
  p.data_.assign(data.begin(), data.end());
  try {
    PictParser(p).run();
  } catch (Refused const& r) {
    if (why) *why = r.why;
    return std::nullopt;
  }
  if (why) *why = Refusal::none;
  return p;
}

std::optional<Picture> Picture::parse_file(std::span<const uint8_t> data, Refusal* why) {
  if (data.size() < kFileHeaderBytes) {
    if (why) *why = Refusal::truncated;
    return std::nullopt;
  }
  // Exactly 512 bytes leave an empty picture, which parse refuses as truncated at the size word.
  return parse(data.subspan(kFileHeaderBytes), why);
}

void Picture::draw_rows(int first_row, int rows, uint32_t* out, bool keep_alpha) const {
  int const w = width();
  // out must hold rows * width() pixels. Whatever no image covers stays white, and later images
  // paint over earlier ones.
  std::fill(out, out + static_cast<size_t>(rows) * static_cast<size_t>(w), kWhite);
  Rect16 const band{first_row, 0, first_row + rows, w};
  std::vector<uint8_t> unpacked;
  std::vector<uint32_t> pixels;
  for (Blit const& b : blits_) {
    if (b.source.empty() || b.dest.empty()) continue;
    Rect16 const area = intersect(intersect(b.dest, b.clip), band);
    if (area.empty()) continue;
    long const sh = b.source.height(), sw = b.source.width();
    long const dh = b.dest.height(), dw = b.dest.width();
    pixels.resize(static_cast<size_t>(b.bounds.width()));
    int decoded_row = -1;
    for (int y = area.top; y < area.bottom; ++y) {
      // Nearest sample, counted from the whole destination and not the clipped area, so a picture
      // drawn in several bands joins without a shift. With 4 source rows on 8 destination rows,
      // the sixth takes row 5 * 4 / 8 = 2.
      int const sy = b.source.top - b.bounds.top + static_cast<int>((y - b.dest.top) * sh / dh);
      // An enlarged image uses a source row several times running, so the last one decoded is
      // kept.
      if (sy != decoded_row) {
        std::span<const uint8_t> stored(data_.data() + b.row_offset[static_cast<size_t>(sy)],
                                        b.row_length[static_cast<size_t>(sy)]);
        unpack_row(b, stored, unpacked);  // checked when the picture was read
        row_pixels(b, unpacked, pixels, keep_alpha);
        decoded_row = sy;
      }
      uint32_t* row = out + static_cast<size_t>(y - first_row) * static_cast<size_t>(w);
      for (int x = area.left; x < area.right; ++x) {
        int const sx = b.source.left - b.bounds.left + static_cast<int>((x - b.dest.left) * sw / dw);
        uint32_t const p = pixels[static_cast<size_t>(sx)];
        // White pixels of an or-mode bitmap leave what is already drawn beneath them.
        if (b.or_mode && p != kBlack) continue;
        row[x] = p;
      }
    }
  }
}

}  // namespace pict
