/*
 * Parses a file front to back (header, colour mode data, image resources, layer section, merged
 * image) into one Document. read_document drives the helpers, which read through bounded cursors
 * and report trouble by throwing Failure; its handlers turn that into a ReadOutcome and empty the
 * document. Resources and layers may be left part-read, so a new cursor is placed at the computed
 * end of each. Layer records are read as a run before the channel data, which follows in the same
 * order. read_header_size works apart from this and looks only at the header.
 */
#include "documents/psd/PsdRead.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <new>

#include "documents/psd/PsdBytes.h"
#include "documents/psd/PsdPackBits.h"

namespace psd {

namespace {

constexpr std::uint16_t kResolutionResource = 1005;
constexpr std::uint16_t kChannelNamesResource = 1006;
constexpr std::uint16_t kDisplayInfoResource = 1007;
constexpr std::uint16_t kGuidesResource = 1032;
constexpr std::uint16_t kThumbnailResource = 1036;
constexpr std::size_t kDisplayInfoSize = 14;
constexpr std::size_t kGuideSize = 5;
// Bounds three counts taken from the file: the header's channels, the channels of one layer record
// and the names read from resource 1006.
constexpr std::size_t kMostRecordChannels = 56;
// PackBits makes at most 128 bytes of two.
constexpr std::int64_t kMostExpansion = 64;

// Thrown by fail and caught in read_document. It does not derive from std::exception, so it needs
// the handler of its own there.
struct Failure {
  ReadError error;
  std::string detail;
};

[[noreturn]] void fail(ReadError e, std::string detail) { throw Failure{e, std::move(detail)}; }
[[noreturn]] void damaged(std::string detail) { fail(ReadError::kDamaged, std::move(detail)); }

// Rounds up to an even count, as resource names and data are padded: 5 gives 6, 6 stays 6.
std::size_t even(std::size_t n) { return n + (n & 1); }

// Reads are not tested one by one: a group of them is made first and the cursor is asked once
// afterwards. Values from such a group must not steer anything before this call.
void check(Cursor const& c, char const* what) {
  if (c.failed()) damaged(std::string("the file ends inside ") + what);
}

struct Header {
  std::uint16_t channels = 0;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::uint16_t depth = 0;
  std::uint16_t mode = 0;
};

// Reads the whole fixed header before judging its fields, so a file that ends early is reported as
// damaged and not as a wrong version or depth. The limits set here are relied on later: at least
// three channels for RGB and one otherwise keep the count of extra channels from going below zero,
// and the side limits bound the plane sizes.
Header read_header(Cursor& c) {
  auto const sig = c.take(4);
  // failed() is asked first because std::equal goes by the length of sig: an empty span would
  // compare equal to the signature.
  if (c.failed() || !std::equal(sig.begin(), sig.end(), "8BPS"))
    fail(ReadError::kNotPhotoshop, "no Photoshop signature");
  std::uint16_t const version = c.u16();
  c.skip(6);
  Header h;
  h.channels = c.u16();
  h.height = c.s32();
  h.width = c.s32();
  h.depth = c.u16();
  h.mode = c.u16();
  check(c, "the header");
  if (version != 1) fail(ReadError::kVersion, "version " + std::to_string(version));
  if (h.depth != 8) fail(ReadError::kDepth, std::to_string(h.depth) + " bits per channel");
  if (h.mode != kModeGray && h.mode != kModeRGB && h.mode != kModeMultichannel)
    fail(ReadError::kColourMode, "colour mode " + std::to_string(h.mode));
  if (h.channels < 1 || h.channels > kMostRecordChannels) damaged(std::to_string(h.channels) + " channels");
  if (h.mode == kModeRGB && h.channels < 3) damaged("an RGB image of fewer than three channels");
  if (h.height < 1 || h.width < 1 || h.height > kLongestSide || h.width > kLongestSide)
    damaged("a size of " + std::to_string(h.width) + " by " + std::to_string(h.height) + " pixels");
  return h;
}

// Walks the resources up to `end`, taking the kinds it knows and stepping over the others. It
// stops after a thumbnail resource or at one that reaches past `end`; the caller moves on to `end`
// by itself, so stopping early does not disturb what follows.
void read_resources(Cursor& c, std::size_t end, Document& doc) {
  std::uint16_t last = 0;
  // Twelve bytes is the smallest resource: signature 4, id 2, an empty name with its pad 2, and
  // size 4.
  while (c.pos() + 12 <= end && last != kThumbnailResource) {
    auto const sig = c.take(4);
    std::uint16_t const id = c.u16();
    std::size_t const nameLength = c.u8();
    auto const nameBytes = c.take(nameLength);
    // The length byte and the name together take an even number of bytes. A name of 4 gives
    // even(5) - 1 - 4 = 1 pad byte, a name of 3 gives none.
    c.skip(even(nameLength + 1) - 1 - nameLength);
    std::size_t const size = even(c.u32());
    check(c, "the image resources");
    if (c.pos() > end || size > end - c.pos()) break;  // the rest of the resources is left unread
    // The resource gets a cursor over its own bytes, so c already stands at the next resource
    // however much of this one is used.
    Cursor r(c.take(size));
    last = id;
    bool const ours = std::equal(sig.begin(), sig.end(), "8BIM");
    if (!ours) continue;
    if (id == kResolutionResource && size >= 16) {
      doc.hasResolution = true;
      doc.resolutionFixed = r.u32();
      doc.resolutionUnit = r.u16();
    } else if (id == kChannelNamesResource) {
      doc.extras.clear();
      // Names are taken until the data ends, so a pad byte of zero at the end reads as one more,
      // empty name. read_document later cuts the list to the number of channels the image really
      // has.
      while (r.remaining() > 0 && doc.extras.size() < kMostRecordChannels) {
        std::string name = r.pascal();
        if (r.failed()) break;
        doc.extras.push_back(ExtraChannel{});
        doc.extras.back().name = std::move(name);
      }
    } else if (id == kDisplayInfoResource) {
      std::size_t const count = std::min(size / kDisplayInfoSize, kMostExtraChannels);
      // Display entries belong to channels by position. The list only grows here, so names already
      // read keep their place and further entries start without a name.
      if (doc.extras.size() < count) doc.extras.resize(count);
      for (std::size_t k = 0; k < count; ++k) {
        ExtraChannel& e = doc.extras[k];
        r.u16();  // colour space
        for (std::uint16_t& v : e.colour) v = r.u16();
        r.u16();
        e.opacity = r.u16();
        e.kind = r.u8();
        r.u8();
        e.hasDisplay = true;
      }
    } else if (id >= kFirstPathResource && id <= kLastPathResource) {
      PathResource path;
      path.id = id;
      path.name.assign(nameBytes.begin(), nameBytes.end());
      // Only whole records are taken; bytes after the last whole one are ignored.
      std::size_t const count = size / kPathRecordSize;
      path.records.resize(count);
      for (PathRecord& record : path.records) {
        record.selector = r.u16();
        for (auto& point : record.points) {
          point[0] = r.s32();
          point[1] = r.s32();
        }
      }
      doc.paths.push_back(std::move(path));
    } else if (id == kGuidesResource && size >= 16) {
      r.u32();  // version
      doc.gridCycle[0] = r.s32();
      doc.gridCycle[1] = r.s32();
      std::uint32_t const count = r.u32();
      // The count is taken only as far as the resource holds the guides.
      if (count > r.remaining() / kGuideSize)
        damaged("a guide resource shorter than its " + std::to_string(count) + " guides");
      doc.hasGuides = true;
      for (std::uint32_t k = 0; k < count; ++k) {
        Guide g;
        g.position = r.s32();
        g.direction = r.u8();
        doc.guides.push_back(g);
      }
    }
  }
}

struct ChannelInfo {
  std::int16_t id = 0;
  std::uint32_t length = 0;
};

struct Record {
  Layer layer;
  std::vector<ChannelInfo> channels;
};

Rect32 read_rect(Cursor& c) {
  Rect32 r;
  r.top = c.s32();
  r.left = c.s32();
  r.bottom = c.s32();
  r.right = c.s32();
  return r;
}

// The program keeps a layer's sides in 16 bits: a rectangle reaching past them is refused here,
// before any side is narrowed.
void check_rect(Rect32 const& r, char const* what) {
  // The empty case returns before the limits are looked at, so only a rectangle with pixels can be
  // refused here.
  if (r.empty()) return;
  constexpr std::int32_t kFarthest = std::numeric_limits<std::int16_t>::max();
  if (r.height() > kLongestSide || r.width() > kLongestSide || r.top < -kLongestSide ||
      r.left < -kLongestSide || r.bottom > kFarthest || r.right > kFarthest)
    damaged(std::string("a ") + what + " rectangle out of range");
}

// Reads one layer record without its pixels: the channel list keeps ids and lengths for
// read_layer_section, which decodes the data once the records are done. `end` is the end of the
// layer information, and the extra data may not reach past it.
Record read_record(Cursor& c, std::size_t end) {
  Record rec;
  Layer& l = rec.layer;
  l.rect = read_rect(c);
  std::uint16_t const count = c.u16();
  check(c, "a layer record");
  if (count > kMostRecordChannels) damaged("a layer of " + std::to_string(count) + " channels");
  check_rect(l.rect, "layer");
  // The braces fix the order of evaluation, so the id is read before the length. As arguments of
  // an ordinary call the two reads could happen either way round.
  for (std::uint16_t k = 0; k < count; ++k) rec.channels.push_back({c.s16(), c.u32()});
  auto const sig = c.take(4);
  check(c, "a layer record");
  if (!std::equal(sig.begin(), sig.end(), "8BIM")) damaged("a layer record without its blend signature");
  l.blend = c.u32();
  l.opacity = c.u8();
  c.u8();  // clipping
  l.flags = c.u8();
  c.u8();
  std::uint32_t const extraLength = c.u32();
  check(c, "a layer record");
  if (c.pos() > end || extraLength > end - c.pos()) damaged("a layer record longer than its section");
  // The extra data is parsed through its own cursor, so no length inside it can lead into the next
  // record, and c stands behind it at once.
  Cursor x(c.take(extraLength));
  std::uint32_t const maskLength = x.u32();
  if (maskLength > x.remaining()) damaged("layer mask data longer than its record");
  // Rectangle 16, fill 1 and flags 1 make the 18 bytes needed. Longer mask data is consumed with
  // them, and shorter data leaves the layer without a mask. The mask's pixels come later, from
  // channel -2.
  if (maskLength >= 18) {
    Cursor m(x.take(maskLength));
    LayerMaskData mask;
    mask.rect = read_rect(m);
    mask.fill = m.u8();
    mask.flags = m.u8();
    check_rect(mask.rect, "layer mask");
    l.mask = mask;
  } else {
    x.skip(maskLength);
  }
  std::uint32_t const rangesLength = x.u32();
  x.skip(rangesLength);
  std::size_t const nameStart = x.pos();
  l.name = x.pascal();
  // The name with its length byte is padded to a multiple of four: a name of 5 takes 6 bytes, so
  // (4 - 2) % 4 = 2 are skipped. The outer % 4 turns a full step of 4 into 0 when nothing is
  // needed.
  x.skip((4 - (x.pos() - nameStart) % 4) % 4);
  if (x.failed()) damaged("a layer record's extra data that does not add up");
  // Signature, key and length make 12 bytes. A tail of 1 to 11 bytes ends the loop and is refused
  // after it, since the blocks must fill the record exactly.
  while (x.remaining() >= 12) {
    auto const bsig = x.take(4);
    std::uint32_t const key = x.u32();
    std::uint32_t const length = x.u32();
    if (!std::equal(bsig.begin(), bsig.end(), "8BIM") && !std::equal(bsig.begin(), bsig.end(), "8B64"))
      damaged("a layer block without its signature");
    if (length > x.remaining()) damaged("a layer block longer than its record");
    Cursor b(x.take(length));
    // Zero stands for no block seen yet, so the key of the first block stays.
    if (l.firstBlock == 0) l.firstBlock = key;
    if (key == code("lsct") && length >= 4) {
      std::uint32_t const type = b.u32();
      if (type <= 3) l.section = Section(type);
    } else if (key == code("lyid") && length >= 4) {
      l.id = b.u32();
    } else if (key == code("luni") && length >= 4) {
      // The units as far as the block holds them.
      std::size_t const units = std::min<std::size_t>(b.u32(), (length - 4) / 2);
      l.unicodeName.clear();
      for (std::size_t k = 0; k < units; ++k) l.unicodeName.push_back(char16_t(b.u16()));
    } else if (key == code("lspf") && length >= 4) {
      // Only the top bit counts as locked. The writer's 0x80000007 reads back as locked, its 5 for
      // a background does not.
      l.locked = (b.u32() & 0x80000000u) != 0;
    }
  }
  if (x.remaining() != 0) damaged("a layer record's extra data that does not add up");
  return rec;
}

// Decodes one channel of rows × columns from its data (compression word first).
Plane read_channel(std::span<std::uint8_t const> data, std::int64_t rows, std::int64_t columns) {
  Cursor c(data);
  std::uint16_t const compression = c.u16();
  check(c, "a channel");
  std::int64_t const area = rows * columns;
  // A channel without pixels still has to hold its compression word, but the value of that word is
  // not judged.
  if (area == 0) return {};
  if (compression > 1) fail(ReadError::kCompression, "compression " + std::to_string(compression));
  if (compression == 0 && std::int64_t(c.remaining()) < area) damaged("a channel shorter than its pixels");
  // Asked before the plane is allocated, so a few bytes cannot claim a huge image: 100 remaining
  // bytes can stand for at most 6400 pixels.
  if (compression == 1 && area > kMostExpansion * std::int64_t(c.remaining()))
    damaged("a channel far shorter than its pixels");
  Plane out(std::size_t(area), 0);
  if (compression == 0) {
    auto const raw = c.take(std::size_t(area));
    std::copy(raw.begin(), raw.end(), out.begin());
    return out;
  }
  // The lengths of all rows come before the first row, two bytes each, so the table is read whole
  // and then followed row by row.
  std::vector<std::uint16_t> lengths(static_cast<std::size_t>(rows));
  for (std::uint16_t& n : lengths) n = c.u16();
  check(c, "a row-length table");
  for (std::int64_t r = 0; r < rows; ++r) {
    auto const row = c.take(lengths[std::size_t(r)]);
    check(c, "a channel's rows");
    UnpackResult const u =
        UnpackBits(row, std::span(out).subspan(std::size_t(r * columns), std::size_t(columns)));
    if (u != UnpackResult::kOk)
      damaged(std::string("row ") + std::to_string(r) + ": " + unpack_result_text(u));
  }
  return out;
}

void read_layer_section(std::span<std::uint8_t const> file, Cursor& c, std::size_t sectionEnd,
                        Header const& h, Document& doc) {
  std::uint32_t const infoLength = c.u32();
  check(c, "the layer section");
  if (infoLength == 0) return;
  if (infoLength > sectionEnd - c.pos()) damaged("layer information longer than its section");
  std::size_t const infoEnd = c.pos() + infoLength;
  std::int16_t count = c.s16();
  // A negative count carries a flag besides the number: -3 means three layers and a merged image
  // with transparency.
  if (count < 0) {
    doc.mergedTransparency = true;
    count = std::int16_t(-count);
  }
  std::vector<Record> records;
  for (int i = 0; i < count; ++i) {
    records.push_back(read_record(c, infoEnd));
    check(c, "the layer records");
  }
  // Also keeps `infoEnd - at` below from wrapping round, as both are unsigned.
  if (c.pos() > infoEnd) damaged("layer records longer than their section");
  std::size_t at = c.pos();
  bool const rgb = h.mode == kModeRGB;
  for (Record& rec : records) {
    Layer& l = rec.layer;
    bool transparency = false;
    for (ChannelInfo const& ch : rec.channels) {
      if (ch.length > infoEnd - at) damaged("channel data longer than the layer information");
      std::span<std::uint8_t const> const bytes = file.subspan(at, ch.length);
      // Moved on before the channel is looked at, so the channels skipped or left by `continue`
      // below still count towards the position of the next.
      at += ch.length;
      if (ch.id == -2) {
        if (!l.mask) damaged("a layer mask channel without its mask rectangle");
        l.mask->bytes = read_channel(bytes, l.mask->rect.height(), l.mask->rect.width());
        continue;
      }
      if (ch.id == -1) {
        transparency = true;
        l.alpha = read_channel(bytes, l.rect.height(), l.rect.width());
        l.hasAlpha = true;
        continue;
      }
      // Other channels are passed over without being decoded, so their compression does not
      // matter: ids below -2, above 2 in RGB, and above 0 in the other modes.
      if (ch.id < 0 || (rgb && ch.id > 2) || (!rgb && ch.id > 0)) continue;
      Plane plane = read_channel(bytes, l.rect.height(), l.rect.width());
      if (rgb) {
        l.colour[ch.id] = std::move(plane);
      } else {
        // Grey goes into all three colours. The two copies come before the move, which would leave
        // nothing to copy.
        l.colour[1] = plane;
        l.colour[2] = plane;
        l.colour[0] = std::move(plane);
      }
    }
    // The first record is the background exactly when it has no channel -1. This has to be set
    // before the layer is moved into the document.
    l.background = (&rec == &records.front()) && !transparency;
    doc.layers.push_back(std::move(l));
  }
}

}  // namespace

// Fills doc from scratch and returns the outcome; after an error doc is empty again, so a caller
// never sees half a document. The helpers report by exception, and none derived from
// std::exception leaves this function.
ReadOutcome read_document(std::span<std::uint8_t const> file, Document& doc) {
  doc = Document{};
  try {
    Cursor c(file);
    Header const h = read_header(c);
    doc.width = h.width;
    doc.height = h.height;
    doc.mode = h.mode;
    std::uint32_t const modeData = c.u32();
    c.skip(modeData);
    check(c, "the colour mode data");
    std::uint32_t const resources = c.u32();
    check(c, "the image resources");
    if (resources > c.remaining()) damaged("image resources longer than the file");
    std::size_t const resourcesEnd = c.pos() + resources;
    read_resources(c, resourcesEnd, doc);
    // read_resources may have stopped early, so the position is set from the length field and not
    // from where it got to.
    c = Cursor(file, resourcesEnd);
    std::uint32_t const section = c.u32();
    check(c, "the layer section");
    if (section > c.remaining()) damaged("a layer section longer than the file");
    std::size_t const sectionEnd = c.pos() + section;
    if (section >= 4) read_layer_section(file, c, sectionEnd, h, doc);
    c = Cursor(file, sectionEnd);

    // The merged image.
    std::uint16_t const compression = c.u16();
    check(c, "the merged image");
    if (compression > 1) fail(ReadError::kCompression, "compression " + std::to_string(compression));
    int const colour = h.mode == kModeRGB ? 3 : 1;
    std::size_t const channels = h.channels;
    // Channels beyond the colours become extras, 32 at most: an RGB file of 5 channels keeps 2,
    // one of 56 keeps 32 of its 53.
    std::size_t const kept = std::min<std::size_t>(channels - std::size_t(colour), kMostExtraChannels);
    std::size_t const width = std::size_t(h.width), height = std::size_t(h.height);
    std::vector<std::uint16_t> lengths;
    if (compression == 1) {
      // The table covers the channels that are not kept as well, because the first row starts only
      // after the lengths of every channel.
      lengths.resize(channels * height);
      for (std::uint16_t& n : lengths) n = c.u16();
      check(c, "the merged image's row lengths");
      std::uint64_t total = 0;
      for (std::uint16_t n : lengths) total += n;
      if (total > c.remaining()) damaged("merged rows longer than the file");
    } else if (std::uint64_t(channels) * width * height > c.remaining()) {
      damaged("the file ends inside the merged image");
    }
    // The names and display entries may be more or fewer than the channels present. The list is
    // brought to `kept` so that each kept channel has an entry to hold its plane.
    if (doc.extras.size() > kept) doc.extras.resize(kept);
    while (doc.extras.size() < kept) doc.extras.push_back(ExtraChannel{});
    doc.mergedColourChannels = colour;
    // Planes lie one after another with the kept ones first, so the loop can end before the
    // channels that are left out.
    for (std::size_t k = 0; k < std::size_t(colour) + kept; ++k) {
      Plane plane(width * height, 0);
      for (std::size_t v = 0; v < height; ++v) {
        auto out = std::span(plane).subspan(v * width, width);
        if (compression == 0) {
          auto const row = c.take(width);
          std::copy(row.begin(), row.end(), out.begin());
        } else {
          UnpackResult const u = UnpackBits(c.take(lengths[k * height + v]), out);
          if (u != UnpackResult::kOk)
            damaged("merged channel " + std::to_string(k) + ", row " + std::to_string(v) + ": " +
                    unpack_result_text(u));
        }
      }
      check(c, "the merged image");
      if (k < std::size_t(colour)) doc.merged[k] = std::move(plane);
      else doc.extras[k - std::size_t(colour)].bytes = std::move(plane);
    }
    if (colour == 1) {
      doc.merged[1] = doc.merged[0];
      doc.merged[2] = doc.merged[0];
    }
  } catch (Failure const& f) {
    doc = Document{};
    return {f.error, f.detail};
  } catch (std::bad_alloc const&) {
    // std::bad_alloc is itself a std::exception, so its handler has to stand before the general
    // one to be reached.
    doc = Document{};
    return {ReadError::kNoMemory, "not enough memory"};
  } catch (std::exception const& e) {
    // No fault of a file may end the program: whatever escaped the checks above refuses it.
    doc = Document{};
    return {ReadError::kDamaged, e.what()};
  }
  return {};
}

// Takes the size without parsing further. Signature, version and the presence of the fields are
// tested, but not the range of the sides, so the values come out as the file has them. The 8 bytes
// skipped are the 6 reserved ones and the channel count.
bool read_header_size(std::span<std::uint8_t const> file, std::int32_t& height, std::int32_t& width) {
  height = width = 0;
  Cursor c(file);
  auto const sig = c.take(4);
  std::uint16_t const version = c.u16();
  c.skip(8);
  std::int32_t const rows = c.s32(), columns = c.s32();
  if (c.failed() || !std::equal(sig.begin(), sig.end(), "8BPS") || version != 1) return false;
  height = rows;
  width = columns;
  return true;
}

}  // namespace psd
