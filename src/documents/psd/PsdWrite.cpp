/*
 * Writes a Document to a stream as an RGB Photoshop file, raw or with PackBits rows.
 * write_document runs a Writer, which first checks the planes against their sizes and then puts
 * out header and resources, layer section and merged image in that order. Raw lengths are computed
 * beforehand by functions that must count exactly what the writing code emits. Packed lengths are
 * known only afterwards: those of the layers are gathered in store_ and completed by its Store
 * call at the end, those of the merged image are filled in by seeking back.
 */
#include "documents/psd/PsdWrite.h"

#include <algorithm>
#include <new>

#include "documents/psd/PsdBytes.h"
#include "documents/psd/PsdOffsets.h"
#include "documents/psd/PsdPackBits.h"
#include "kvcore/files/KVStream.h"

namespace psd {

namespace {

constexpr std::uint32_t kBlendPass = code("pass");
constexpr short kIdTransparency = -1;
constexpr short kIdLayerMask = -2;
// "lspf": transparency, composite and position locked, and the whole layer.
constexpr std::uint32_t kProtectAll = 0x80000007;

// Next multiple of `to`, or n itself if it is one: round_up(6, 4) is 8, round_up(8, 4) is 8.
std::size_t round_up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// A document of one layer or none gets only a zero length here and is carried by its merged image.
// The layer section, its computed length and the final Store call must agree on this test.
bool writes_layer_section(Document const& doc) { return doc.layers.size() >= 2; }

}  // namespace

// Turns a UTF-8 name into at most 32 UTF-16 units. A byte that does not start a complete sequence
// becomes one unit of its own value, so names in an 8-bit encoding still give something. C3 A9
// gives 3 << 6 | 29 hex = E9, while E9 followed by a plain letter gives E9 and then the letter.
std::u16string name_units(std::string const& name) {
  std::u16string out;
  std::size_t i = 0;
  while (i < name.size() && out.size() < 32) {
    auto const c = std::uint8_t(name[i]);
    std::uint32_t cp = c;
    std::size_t len = 1;
    if (c >= 0xC0 && c < 0xE0) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c < 0xF0) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c < 0xF8) len = 4, cp = c & 0x07;
    // Fails a lone byte of 0x80 or more, and a sequence that would run past the end of the name,
    // before its further bytes are touched.
    bool ok = len == 1 ? c < 0x80 : i + len <= name.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      auto const d = std::uint8_t(name[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = cp << 6 | (d & 0x3F);
    }
    if (!ok) {
      cp = c;
      // Only the first byte is used up, so the bytes after it are tried again as starts of their
      // own.
      len = 1;
    }
    if (cp >= 0x10000) {
      // A surrogate pair is never split: with 31 units written the name ends here. A pair comes
      // out as for 1F600 hex: less 10000 it is F600, giving D83D and DE00.
      if (out.size() + 2 > 32) break;
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += len;
  }
  return out;
}

namespace {

// "8BIM", key, length, value, then length − 4 bytes of data (the value repeated without data).
void block(Bytes& b, char const (&key)[5], std::uint32_t length, std::uint32_t value,
           Bytes const* data = nullptr) {
  put_code(b, "8BIM");
  put_code(b, key);
  put32(b, length);
  put32(b, value);
  if (data) {
    // length counts the four bytes of the value too and must be at least 4, or this would wrap
    // round. Data shorter than the rest is filled up with zeros, longer data is cut.
    std::size_t const further = length - 4;
    std::size_t const given = std::min(further, data->size());
    b.insert(b.end(), data->begin(), data->begin() + long(given));
    put_zeros(b, further - given);
  } else {
    for (std::uint32_t k = 4; k < length; k += 4) put32(b, value);
  }
}

// Mask data, blending ranges, name and blocks of a record.
Bytes extra_data(Layer const& l) {
  Bytes b;
  if (l.mask) {
    // Rectangle 16, fill 1, flags 1 and two pad bytes.
    put32(b, 20);
    put32(b, std::uint32_t(l.mask->rect.top));
    put32(b, std::uint32_t(l.mask->rect.left));
    put32(b, std::uint32_t(l.mask->rect.bottom));
    put32(b, std::uint32_t(l.mask->rect.right));
    put8(b, l.mask->fill);
    put8(b, l.mask->flags);
    put16(b, 0);
  } else {
    put32(b, 0);
  }
  // Five pairs of four-byte values follow, 5 × 8 = 40 bytes; the length and the loop must be
  // changed together.
  put32(b, 40);
  for (int k = 0; k < 5; ++k) {
    put32(b, 0x0000FFFF);
    put32(b, 0x0000FFFF);
  }
  // The length goes into one byte, so the name is cut to 255 bytes.
  std::string const name = l.name.substr(0, 255);
  put8(b, unsigned(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  // Length byte and name fill a multiple of four: a name of 5 takes 6 bytes and gets 2 zeros.
  // read_record skips by the same rule.
  put_zeros(b, round_up(name.size() + 1, 4) - (name.size() + 1));

  std::u16string const units = l.unicodeName.empty() ? name_units(name) : l.unicodeName;
  Bytes unitBytes;
  for (char16_t const u : units) put16(unitBytes, u);
  // The value is the true number of units, while the length includes padding: three units give 4 +
  // round_up(6, 4) = 12, and block adds the two missing zero bytes.
  block(b, "luni", std::uint32_t(4 + round_up(2 * units.size(), 4)), std::uint32_t(units.size()), &unitBytes);
  bool const group = l.section != Section::kLayer;
  block(b, "lnsr", 4, group ? code("lset") : l.background ? code("bgnd") : code("layr"));
  block(b, "lyid", 4, l.id);
  if (!group) {
    block(b, "clbl", 4, 0x01000000);  // bytes 01 00 00 00
    block(b, "infx", 4, 0);
    block(b, "knko", 4, 0);
  } else if (l.section == Section::kDivider) {
    block(b, "lsct", 4, 3);
  } else {
    // Twelve bytes: the section type as the value, then the signature and the blend key from
    // `pass`. A divider has the short form without a blend key.
    Bytes pass;
    put_code(pass, "8BIM");
    put32(pass, kBlendPass);
    block(b, "lsct", 12, std::uint32_t(l.section), &pass);
  }
  // Background is asked before locked, so a locked background also gets 5.
  block(b, "lspf", 4, l.background ? 5 : l.locked ? kProtectAll : 0);
  // Zero values followed by zero bytes: eight and sixteen zero bytes in all.
  block(b, "lclr", 8, 0);
  block(b, "fxrp", 16, 0);
  return b;
}

// One channel as it will be written. The plane is borrowed from the layer, so a plan may not
// outlive it.
struct ChannelPlan {
  short id;
  Plane const* bytes;  // null: 255 everywhere (a layer with no transparency of its own)
  std::int64_t rows;
  std::int64_t columns;
};

// Decides which channels a layer has and in what order. The size computation, the check in Run,
// the records and the channel data all ask here, and a record's list matches its data only because
// they get the same answer.
std::vector<ChannelPlan> channels_of(Layer const& l) {
  std::vector<ChannelPlan> out;
  if (l.section != Section::kLayer) {
    // Groups and dividers get four channels without rows, each of which is only a compression word
    // in the data.
    for (short id : {0, 1, 2, -1}) out.push_back({id, nullptr, 0, 0});
    return out;
  }
  for (short c = 0; c < 3; ++c) out.push_back({c, &l.colour[c], l.rect.height(), l.rect.width()});
  // A background gets no transparency channel, and it is by this absence in the first record that
  // the reader knows it.
  if (!l.background)
    out.push_back({kIdTransparency, l.hasAlpha ? &l.alpha : nullptr, l.rect.height(), l.rect.width()});
  if (l.mask && !l.background)
    out.push_back({kIdLayerMask, &l.mask->bytes, l.mask->rect.height(), l.mask->rect.width()});
  return out;
}

// Bytes of one record: rectangle 16, channel count 2, id and length 6 per channel, 12 from the
// blend signature to the filler, and the extra length 4. With four channels that is 58 plus the
// extra data. It must match what WriteRecord puts out.
std::size_t record_size(Layer const& l, std::size_t extra) {
  return 16 + 2 + 6 * channels_of(l).size() + 12 + 4 + extra;
}

// A plane that should hold rows × columns bytes and does not makes the document unwritable.
bool plane_fits(ChannelPlan const& c) {
  return !c.bytes || c.bytes->size() == std::size_t(c.rows * c.columns);
}

// Holds the state of a single save. The stream and document are references and must outlive it.
// Running out of memory in the offset storage is noted in result_, stream errors stay in the
// stream, and Run joins the two.
class Writer {
 public:
  Writer(TKViostream& out, Document const& doc, bool compressed, void (*progress)(float))
      : out_(out), doc_(doc), compressed_(compressed), progress_(progress) {}

  // The sides and every plane are checked before the first byte is written, so kBadDocument leaves
  // the stream untouched, while later failures may leave a partial file in it. An error already in
  // result_ is kept over a stream failure.
  WriteResult Run() {
    if (doc_.width < 1 || doc_.height < 1 || doc_.width > 30000 || doc_.height > 30000)
      return WriteResult::kBadDocument;
    std::size_t const area = std::size_t(doc_.width) * std::size_t(doc_.height);
    for (Plane const& p : doc_.merged)
      if (p.size() != area) return WriteResult::kBadDocument;
    for (ExtraChannel const& e : doc_.extras)
      if (e.bytes.size() != area) return WriteResult::kBadDocument;
    for (Layer const& l : doc_.layers)
      for (ChannelPlan const& c : channels_of(l))
        if (!plane_fits(c)) return WriteResult::kBadDocument;
    try {
      WriteHead();
      if (!out_.fail()) WriteLayerSection();
      if (result_ == WriteResult::kOk && !out_.fail()) WriteMerged();
    } catch (std::bad_alloc const&) {
      return WriteResult::kNoMemory;
    }
    if (result_ == WriteResult::kOk && out_.fail()) result_ = WriteResult::kStreamFailed;
    return result_;
  }

 private:
  // Collects header and resources in one buffer. Header, colour mode length and resource length
  // make 34 bytes, and each resource is padded to even, so the parity of the buffer's size tells
  // whether a pad byte is due.
  void WriteHead() {
    Bytes b;
    put_code(b, "8BPS");
    put16(b, 1);
    put_zeros(b, 6);
    put16(b, unsigned(3 + doc_.extras.size()));
    put32(b, std::uint32_t(doc_.height));
    put32(b, std::uint32_t(doc_.width));
    put16(b, 8);
    put16(b, kModeRGB);
    put32(b, 0);  // colour mode data
    // Stated before the resources are built, so resource_section_length has to be changed with
    // every change to what is written below.
    put32(b, resource_section_length(doc_));
    // 1005: resolution.
    put_code(b, "8BIM");
    put16(b, 1005);
    put16(b, 0);
    put32(b, 16);
    for (int k = 0; k < 2; ++k) {
      put32(b, doc_.resolutionFixed);
      put16(b, doc_.resolutionUnit);
      put16(b, doc_.resolutionUnit);
    }
    if (!doc_.extras.empty()) {
      Bytes names;
      for (ExtraChannel const& e : doc_.extras) {
        std::string const n = e.name.substr(0, 255);
        put8(names, unsigned(n.size()));
        names.insert(names.end(), n.begin(), n.end());
      }
      // The pad byte is counted in the resource's size, since the size is taken after it is added.
      if (names.size() % 2) put8(names, 0);
      put_code(b, "8BIM");
      put16(b, 1006);
      put16(b, 0);
      put32(b, std::uint32_t(names.size()));
      b.insert(b.end(), names.begin(), names.end());
      put_code(b, "8BIM");
      put16(b, 1007);
      put16(b, 0);
      put32(b, std::uint32_t(14 * doc_.extras.size()));
      for (ExtraChannel const& e : doc_.extras) {
        put16(b, 0);
        for (std::uint16_t const c : e.colour) put16(b, c);
        put16(b, 0);
        put16(b, e.opacity);
        put8(b, e.kind);
        put8(b, 0);
      }
    }
    if (doc_.hasGuides) {
      // Twelve bytes of resource header and sixteen fixed bytes come to 28, and each guide adds 5.
      // One guide gives 33, rounded to 34, and a size field of 34 - 12 = 22 that includes the pad.
      std::size_t const total = round_up(28 + 5 * doc_.guides.size(), 2);
      put_code(b, "8BIM");
      put16(b, 1032);
      put16(b, 0);
      put32(b, std::uint32_t(total - 12));
      put32(b, 1);
      put32(b, std::uint32_t(doc_.gridCycle[0]));
      put32(b, std::uint32_t(doc_.gridCycle[1]));
      put32(b, std::uint32_t(doc_.guides.size()));
      for (Guide const& g : doc_.guides) {
        put32(b, std::uint32_t(g.position));
        put8(b, g.direction);
      }
      if (b.size() % 2) put8(b, 0);
    }
    for (PathResource const& path : doc_.paths) put_path_resource(b, path);
    write_bytes(out_, b);
  }

  // Goes through the layers twice, since the records of all layers come before the pixels of the
  // first. store_ keeps the current layer, so it is reset before each pass and moved on before
  // every layer but the first.
  void WriteLayerSection() {
    if (!writes_layer_section(doc_)) {
      write_be32(out_, 0);
      return;
    }
    std::vector<Bytes> extras;
    for (Layer const& l : doc_.layers) extras.push_back(extra_data(l));
    long start = 0;
    if (compressed_) {
      if (!store_.Init(short(doc_.layers.size()), &out_)) {
        result_ = WriteResult::kNoMemory;
        return;
      }
      store_.AddToMiscEntry(0);
      start = out_.tell();
      store_.AddToRlsEntry(0);
    } else {
      std::uint32_t const length = uncompressed_layer_section_length(doc_);
      write_be32(out_, length);
      // The layer information leaves out its own length field and the global mask length at the
      // end, 4 bytes each.
      write_be32(out_, length - 8);
    }
    write_be16(out_, unsigned(doc_.layers.size()));
    store_.CurLayerReset();
    for (std::size_t i = 0; i < doc_.layers.size(); ++i) {
      if (i > 0) store_.NextLayer();
      WriteRecord(doc_.layers[i], extras[i]);
    }
    store_.CurLayerReset();
    for (std::size_t i = 0; i < doc_.layers.size() && result_ == WriteResult::kOk; ++i) {
      if (i > 0) store_.NextLayer();
      WriteChannelData(doc_.layers[i]);
    }
    if (result_ != WriteResult::kOk) return;
    // The layer information is padded to an even length. uncompressed_layer_section_length counts
    // the same byte with its round_up.
    if (out_.tell() % 2) {
      std::uint8_t const zero = 0;
      write_bytes(out_, &zero, 1);
    }
    write_be32(out_, 0);  // global layer mask
    if (compressed_) {
      long const length = out_.tell() - start;
      store_.AddToMiscEntry(length);
      store_.AddToRlsEntry(length - 8);
    }
  }

  void WriteRecord(Layer const& l, Bytes const& extra) {
    Bytes b;
    put32(b, std::uint32_t(l.rect.top));
    put32(b, std::uint32_t(l.rect.left));
    put32(b, std::uint32_t(l.rect.bottom));
    put32(b, std::uint32_t(l.rect.right));
    std::vector<ChannelPlan> const channels = channels_of(l);
    put16(b, unsigned(channels.size()));
    write_bytes(out_, b);
    store_.CurChannelReset();
    for (ChannelPlan const& c : channels) {
      // Negative ids go out as 16-bit two's complement: -1 as FFFF, -2 as FFFE.
      write_be16(out_, std::uint16_t(c.id));
      if (compressed_ && l.section == Section::kLayer) {
        store_.NextChannel();
        // The packed length is not known yet, so the entry starts with the 2 bytes of the
        // compression word and WriteChannel adds the rest. Groups have no rows to pack and state
        // their length of 2 directly.
        store_.AddToLayerEntry(short(store_.CurLayer()), short(store_.CurChannel()), 2);
      } else {
        write_be32(out_, std::uint32_t(2 + c.rows * c.columns));
      }
    }
    b.clear();
    put_code(b, "8BIM");
    // A group's record says "norm"; its pass-through blending stands in the "lsct" block of its
    // extra data.
    put32(b, l.section == Section::kLayer ? l.blend : code("norm"));
    put8(b, l.opacity);
    put8(b, 0);
    put8(b, l.flags);
    put8(b, 0);
    put32(b, std::uint32_t(extra.size()));
    write_bytes(out_, b);
    write_bytes(out_, extra);
  }

  void WriteChannelData(Layer const& l) {
    std::vector<ChannelPlan> const channels = channels_of(l);
    if (l.section != Section::kLayer) {
      for (std::size_t k = 0; k < channels.size(); ++k) write_be16(out_, 0);
      return;
    }
    if (compressed_ &&
        !store_.InitLayer(short(store_.CurLayer()), short(channels.size()), short(l.rect.height()))) {
      result_ = WriteResult::kNoMemory;
      return;
    }
    // store_ is addressed by slot, the position in the channel list, and not by channel id, which
    // can be negative.
    for (std::size_t slot = 0; slot < channels.size(); ++slot) WriteChannel(channels[slot], short(slot));
  }

  // One channel of a layer record: compression word, then the rows.
  void WriteChannel(ChannelPlan const& c, short slot) {
    write_be16(out_, compressed_ ? 1 : 0);
    std::size_t const columns = std::size_t(c.columns);
    Plane filled;
    // One row of 255 serves for every row of a layer without transparency of its own, so it has no
    // full plane to allocate.
    if (!c.bytes) filled.assign(columns, 255);
    if (!compressed_) {
      for (std::int64_t r = 0; r < c.rows; ++r)
        write_bytes(out_, c.bytes ? c.bytes->data() + std::size_t(r) * columns : filled.data(), columns);
      return;
    }
    short const rows = short(c.rows);
    short const layer = short(store_.CurLayer());
    if (!store_.InitChannel(layer, slot, &rows, true)) {
      result_ = WriteResult::kNoMemory;
      return;
    }
    // The row-length table belongs to the channel's data, two bytes per row: 100 rows add 200.
    store_.AddToLayerEntry(layer, slot, long(rows) * 2);
    // CompressRLE is given no limit for its output, so the buffer must hold the worst case for a
    // row before the loop starts.
    packed_.resize(packbits_bound(columns));
    for (std::int64_t r = 0; r < c.rows; ++r) {
      std::uint8_t const* src = c.bytes ? c.bytes->data() + std::size_t(r) * columns : filled.data();
      int n = 0;
      CompressRLE(src, packed_.data(), long(columns), &n);
      store_.SetLayerCacheValue(layer, slot, long(r), n);
      write_bytes(out_, packed_.data(), std::size_t(n));
    }
  }

  void WriteMerged() {
    write_be16(out_, compressed_ ? 1 : 0);
    std::vector<Plane const*> planes{&doc_.merged[0], &doc_.merged[1], &doc_.merged[2]};
    for (ExtraChannel const& e : doc_.extras) planes.push_back(&e.bytes);
    std::size_t const width = std::size_t(doc_.width), height = std::size_t(doc_.height);
    auto report = [&](std::size_t k) {
      if (progress_) progress_(float(k + 1) / float(planes.size()));
    };
    if (!compressed_) {
      for (std::size_t k = 0; k < planes.size(); ++k) {
        write_bytes(out_, *planes[k]);
        report(k);
      }
    } else {
      // The table stands before the rows but is known only after packing. Zeros hold its place,
      // and the real lengths are written over them at the end; the second seek puts the stream
      // back behind the last row.
      long const tables = out_.tell();
      std::vector<std::uint16_t> lengths(planes.size() * height, 0);
      write_bytes(out_, Bytes(lengths.size() * 2, 0));
      packed_.resize(packbits_bound(width));
      for (std::size_t k = 0; k < planes.size(); ++k) {
        for (std::size_t v = 0; v < height; ++v) {
          int n = 0;
          CompressRLE(planes[k]->data() + v * width, packed_.data(), long(width), &n);
          // Indexed by plane and then by row, the order in which the table is written and
          // read_document reads it.
          lengths[k * height + v] = std::uint16_t(n);
          write_bytes(out_, packed_.data(), std::size_t(n));
        }
        report(k);
      }
      long const end = out_.tell();
      Bytes table;
      table.reserve(lengths.size() * 2);
      for (std::uint16_t const n : lengths) put16(table, n);
      out_.seek(tables, TKViostream::beg);
      write_bytes(out_, table);
      out_.seek(end, TKViostream::beg);
    }
    // Comes last because the layer lengths are gathered during writing. The condition matches the
    // one under which store_ was initialised.
    if (compressed_ && writes_layer_section(doc_)) store_.Store();
    out_.FlushBuffer();
  }

  TKViostream& out_;
  Document const& doc_;
  bool compressed_;
  void (*progress_)(float);
  PSD_Offsets_Storage store_;
  Bytes packed_;
  WriteResult result_ = WriteResult::kOk;
};

}  // namespace

// Bytes of the resources as WriteHead writes them, padding included. The resolution takes 12 + 16
// = 28. Two extra channels named "a" and "bc" have 2 + 3 = 5 bytes of names, padded to 6, and add
// 12 + 6 + 12 + 28 = 58.
std::uint32_t resource_section_length(Document const& doc) {
  std::size_t n = 28;
  if (!doc.extras.empty()) {
    std::size_t names = 0;
    for (ExtraChannel const& e : doc.extras) names += 1 + std::min<std::size_t>(e.name.size(), 255);
    n += 12 + round_up(names, 2) + 12 + 14 * doc.extras.size();
  }
  if (doc.hasGuides) n += round_up(28 + 5 * doc.guides.size(), 2);
  for (PathResource const& path : doc.paths) n += path_resource_size(path);
  return std::uint32_t(n);
}

// Signature 4, id 2 and size 4 make the 10. With a name of 6 bytes and three records of 26 the
// whole is 10 + 8 + 78 = 96.
std::size_t path_resource_size(PathResource const& path) {
  std::size_t const name = std::min<std::size_t>(path.name.size(), 255);
  return round_up(10 + round_up(name + 1, 2) + kPathRecordSize * path.records.size(), 2);
}

// The buffer must have an even size on entry, as the closing pad goes by the size of the whole
// buffer.
void put_path_resource(Bytes& b, PathResource const& path) {
  std::string const name = path.name.substr(0, 255);
  put_code(b, "8BIM");
  put16(b, path.id);
  put8(b, unsigned(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  if ((name.size() + 1) % 2) put8(b, 0);
  put32(b, std::uint32_t(kPathRecordSize * path.records.size()));
  for (PathRecord const& r : path.records) {
    put16(b, r.selector);
    for (auto const& point : r.points) {
      put32(b, std::uint32_t(point[0]));
      put32(b, std::uint32_t(point[1]));
    }
  }
  // The resources start at an even position and every one before is even, so the stream's
  // parity is the buffer's.
  if (b.size() % 2) put8(b, 0);
}

// Length of the section when nothing is packed, without its own length field. If records and
// channel data come to 301 bytes, the layer count makes 303, padding 304, and the two inner length
// fields 312. extra_data is built here just to be measured.
std::uint32_t uncompressed_layer_section_length(Document const& doc) {
  if (!writes_layer_section(doc)) return 0;
  std::size_t n = 0;
  for (Layer const& l : doc.layers) {
    n += record_size(l, extra_data(l).size());
    for (ChannelPlan const& c : channels_of(l)) n += 2 + std::size_t(c.rows * c.columns);
  }
  // Layer-info length, layer count, the pad to even, the global layer mask length.
  return std::uint32_t(round_up(n + 2, 2) + 8);
}

// Runs one save. progress may be null; otherwise it is called after each plane of the merged image
// with the share done, ending at 1, but not during the layers.
WriteResult write_document(TKViostream& out, Document const& doc, bool compressed, void (*progress)(float)) {
  return Writer(out, doc, compressed, progress).Run();
}

}  // namespace psd
