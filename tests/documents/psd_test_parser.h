// A small reading of Photoshop files for the tests, written from the file layout and sharing
// nothing with the program's reader: sections, resources, layer records with their channel data,
// the merged image; every length is checked as it is walked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace psdtest {

using Bytes = std::vector<std::uint8_t>;

// The id and length come from the layer record; the data stays empty until the records have been
// read, since it is stored behind the last of them. The length counts the compression word too.
struct Channel {
  short id = 0;
  std::uint32_t length = 0;
  Bytes data;  // the compression word and what follows
};

// Without a mask the rectangle, fill and flags stay zero, so hasMask has to be asked first. The
// blocks list keeps the keys in file order, repeats included, while blockData holds only the last
// value of a repeated key.
struct Record {
  std::int32_t top = 0, left = 0, bottom = 0, right = 0;
  std::vector<Channel> channels;
  std::string blend;
  std::uint8_t opacity = 0, flags = 0;
  bool hasMask = false;
  std::int32_t mask[4] = {0, 0, 0, 0};
  std::uint8_t maskFill = 0, maskFlags = 0;
  std::string name;
  std::vector<std::string> blocks;
  std::map<std::string, Bytes> blockData;  // value and data of each block
};

// The section lengths stay zero in a file without layers. As with blocks, resourceIds shows order
// and repeats, and the map keeps the last data for an id.
struct File {
  std::uint16_t channels = 0;
  std::int32_t height = 0, width = 0;
  std::vector<int> resourceIds;
  std::map<int, Bytes> resources;
  std::uint32_t sectionLength = 0, infoLength = 0;
  std::size_t sectionStart = 0;
  std::int16_t count = 0;
  std::vector<Record> records;
  std::uint16_t mergedCompression = 0;
  std::vector<Bytes> merged;  // one plane per channel
};

// A plain PackBits decoder; a damaged row is a test failure.
inline Bytes Unpack(Bytes const& src, std::size_t width) {
  Bytes out;
  std::size_t i = 0;
  while (i < src.size()) {
    // The header is read as a signed byte: 0x02 copies three bytes, 0xFE is -2 and repeats the
    // next byte 1 + 2 = 3 times, and -128 does nothing.
    int const h = static_cast<std::int8_t>(src[i++]);
    if (h >= 0) {
      for (int k = 0; k <= h; ++k) out.push_back(src.at(i++));
    } else if (h != -128) {
      std::uint8_t const b = src.at(i++);
      out.insert(out.end(), std::size_t(1 - h), b);
    }
  }
  EXPECT_EQ(out.size(), width) << "a row that does not decode to its width";
  // The failure above does not stop the test, so the row is brought to its width to keep later
  // rows of the plane in place.
  out.resize(width);
  return out;
}

// Reads big-endian values and moves on behind them. It refers to the caller's bytes without
// copying them, so they must outlive it. Numbers read past the end throw through at(), while
// bytes() reports a test failure.
class Walker {
 public:
  explicit Walker(Bytes const& b) : b_(b) {}
  std::uint8_t u8() { return b_.at(at_++); }
  std::uint16_t u16() {
    std::uint16_t const v = std::uint16_t(b_.at(at_) << 8 | b_.at(at_ + 1));
    at_ += 2;
    return v;
  }
  std::uint32_t u32() {
    // The high half is read in a statement of its own because C++ does not fix which side of | is
    // evaluated first.
    std::uint32_t const hi = u16();
    return hi << 16 | u16();
  }
  std::string str(std::size_t n) {
    std::string s(reinterpret_cast<char const*>(&b_.at(at_)), n);
    at_ += n;
    return s;
  }
  Bytes bytes(std::size_t n) {
    // Compared by subtraction because at_ + n could wrap round for a huge length; the first test
    // keeps the subtraction from going below zero.
    if (at_ > b_.size() || n > b_.size() - at_) {
      ADD_FAILURE() << n << " bytes at " << at_ << " run past the file's " << b_.size();
      // Moving to the end makes the next number read throw, so a wrong length cannot go on being
      // read as if the rest were sound.
      at_ = b_.size();
      return {};
    }
    Bytes out(b_.begin() + long(at_), b_.begin() + long(at_ + n));
    at_ += n;
    return out;
  }
  std::size_t& pos() { return at_; }

 private:
  Bytes const& b_;
  std::size_t at_ = 0;
};

// Rows × columns bytes of one channel's data: raw, or a row table and PackBits rows.
inline Bytes Decode(Bytes const& data, std::size_t rows, std::size_t columns) {
  Walker w(data);
  std::uint16_t const compression = w.u16();
  Bytes out;
  if (compression == 0) {
    out = w.bytes(rows * columns);
  } else {
    EXPECT_EQ(compression, 1);
    // The table lists the packed length of each row before the first row starts, so it is read
    // whole; three rows take six bytes.
    std::vector<std::uint16_t> lengths(rows);
    for (auto& n : lengths) n = w.u16();
    for (std::size_t r = 0; r < rows; ++r) {
      Bytes const row = Unpack(w.bytes(lengths[r]), columns);
      out.insert(out.end(), row.begin(), row.end());
    }
  }
  EXPECT_EQ(w.pos(), data.size()) << "channel data longer than its rows";
  return out;
}

// Walks the file once from front to back: header, resources, layer section, merged image. It
// expects the layout the program's writer makes, so a file from elsewhere may fail here and still
// be valid.
inline File Parse(Bytes const& b) {
  File f;
  Walker w(b);
  EXPECT_EQ(w.str(4), "8BPS");
  EXPECT_EQ(w.u16(), 1);
  w.bytes(6);
  f.channels = w.u16();
  f.height = std::int32_t(w.u32());
  f.width = std::int32_t(w.u32());
  EXPECT_EQ(w.u16(), 8);
  EXPECT_EQ(w.u16(), 3);
  EXPECT_EQ(w.u32(), 0u);  // colour mode data
  std::size_t const resourcesEnd = w.u32() + w.pos();
  while (w.pos() < resourcesEnd) {
    EXPECT_EQ(w.str(4), "8BIM");
    int const id = w.u16();
    std::size_t const nameLength = w.u8();
    w.bytes(nameLength);
    // The length byte and the name together take an even number of bytes: "Ring" takes 5 and one
    // pad, a name of three takes 4 and none.
    if (nameLength % 2 == 0) {
      EXPECT_EQ(w.u8(), 0) << "the pad of resource " << id << "'s name";
    }
    std::uint32_t const size = w.u32();
    f.resourceIds.push_back(id);
    f.resources[id] = w.bytes(size);
    // The resources begin at the even offset 34, so an odd file position here means that the data
    // had an odd size and a pad byte follows.
    if (w.pos() % 2) {
      EXPECT_EQ(w.u8(), 0);
    }
  }
  EXPECT_EQ(w.pos(), resourcesEnd) << "resources that do not add up to their length";
  f.sectionLength = w.u32();
  f.sectionStart = w.pos();
  if (f.sectionLength) {
    f.infoLength = w.u32();
    // The section also holds the information's own four-byte length and the four bytes of the
    // global mask's length, which makes the 8.
    EXPECT_EQ(f.infoLength, f.sectionLength - 8);
    std::size_t const infoStart = w.pos();
    f.count = std::int16_t(w.u16());
    for (int i = 0; i < f.count; ++i) {
      Record r;
      r.top = std::int32_t(w.u32());
      r.left = std::int32_t(w.u32());
      r.bottom = std::int32_t(w.u32());
      r.right = std::int32_t(w.u32());
      int const channels = w.u16();
      for (int k = 0; k < channels; ++k) {
        Channel c;
        c.id = short(w.u16());
        c.length = w.u32();
        r.channels.push_back(c);
      }
      EXPECT_EQ(w.str(4), "8BIM");
      r.blend = w.str(4);
      r.opacity = w.u8();
      EXPECT_EQ(w.u8(), 0);  // clipping
      r.flags = w.u8();
      EXPECT_EQ(w.u8(), 0);
      std::size_t const extraEnd = w.u32() + w.pos();
      std::uint32_t const maskLength = w.u32();
      // Twenty bytes are four coordinates of four bytes, the fill, the flags and two bytes of
      // padding.
      EXPECT_TRUE(maskLength == 0 || maskLength == 20);
      if (maskLength) {
        r.hasMask = true;
        for (auto& m : r.mask) m = std::int32_t(w.u32());
        r.maskFill = w.u8();
        r.maskFlags = w.u8();
        w.u16();
      }
      EXPECT_EQ(w.u32(), 40u);
      for (int k = 0; k < 10; ++k) EXPECT_EQ(w.u32(), 0x0000FFFFu);
      std::size_t const nameLength = w.u8();
      r.name = w.str(nameLength);
      // The length byte and name are filled up to a multiple of four: a name of 4 characters takes
      // 5 bytes and 3 of padding, one of 3 takes none.
      w.bytes((4 - (nameLength + 1) % 4) % 4);
      while (w.pos() < extraEnd) {
        EXPECT_EQ(w.str(4), "8BIM");
        std::string const key = w.str(4);
        std::uint32_t const length = w.u32();
        r.blocks.push_back(key);
        r.blockData[key] = w.bytes(length);
      }
      EXPECT_EQ(w.pos(), extraEnd) << "extra data that does not add up in record " << i;
      f.records.push_back(r);
    }
    // Channel data follows in the order of the records and of the channels in them, so the lengths
    // gathered above are the only way to find where each begins.
    for (Record& r : f.records)
      for (Channel& c : r.channels) c.data = w.bytes(c.length);
    if (w.pos() % 2) {
      EXPECT_EQ(w.u8(), 0);
    }
    EXPECT_EQ(w.u32(), 0u);  // global layer mask
    // The 4 is the global mask's length just read. The pad byte before it, if there is one, counts
    // as part of the layer information.
    EXPECT_EQ(w.pos(), infoStart + f.infoLength + 4) << "layer information that does not add up";
    EXPECT_EQ(w.pos(), f.sectionStart + f.sectionLength) << "a layer section that does not add up";
  }
  f.mergedCompression = w.u16();
  std::size_t const h = std::size_t(f.height), width = std::size_t(f.width);
  if (f.mergedCompression == 1) {
    // One table serves the whole image, with the first channel's rows ahead of the second's: in an
    // image 40 high, row 2 of channel 1 has its length at index 42.
    std::vector<std::uint16_t> lengths(f.channels * h);
    for (auto& n : lengths) n = w.u16();
    for (std::size_t k = 0; k < f.channels; ++k) {
      Bytes plane;
      for (std::size_t v = 0; v < h; ++v) {
        Bytes const row = Unpack(w.bytes(lengths[k * h + v]), width);
        plane.insert(plane.end(), row.begin(), row.end());
      }
      f.merged.push_back(plane);
    }
  } else {
    for (std::size_t k = 0; k < f.channels; ++k) f.merged.push_back(w.bytes(h * width));
  }
  EXPECT_EQ(w.pos(), b.size()) << "bytes after the merged image";
  return f;
}

// Reads a big-endian value at a fixed place, for tests that look into a resource's or block's data
// without walking it; at() throws if it does not fit.
inline std::uint32_t Be32(Bytes const& b, std::size_t at) {
  return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 |
         std::uint32_t(b.at(at + 2)) << 8 | b.at(at + 3);
}

}  // namespace psdtest
