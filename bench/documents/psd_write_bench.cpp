// Saving a 3000 x 2000 document with two painted image layers (one with a layer mask) as a
// compressed Photoshop document: create_PhotoShop (the model, then PackBits rows written once
// with their lengths patched in afterwards) against the same model followed by a plain writer
// that packs every channel a byte at a time into memory first, so that every length is known
// before it is written. Both sides write a file on a memory-backed file system from fresh output;
// the two files are compared equal after the timing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "TimedPass.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/psd/PsdModel.h"
#include "documents/psd/PsdWrite.h"
#include "documents/riff/RiffStream.h"
#include "picture/model/Canvas.h"
#include "picture/model/Compositor.h"
#include "picture/model/LayerMask.h"
#include "raster/RIP.h"

namespace {

// Saves one painted document in two ways and requires the files to match byte for byte. Fixture
// paints the document and gives it the folder and name under which create_PhotoShop saves. On the
// plain side psd_document_of supplies the model and plain_file turns it into bytes: pack_row packs
// a row, channel_data puts a channel's row lengths ahead of its rows, and the p8, p16 and p32
// family appends values high byte first. A change to the layout or packing on one side alone makes
// the benchmark report an error.
constexpr short kRows = 2000, kWidth = 3000;

// Takes /dev/shm if it is writable, then a TMPDIR that is set and not empty, then /tmp. The result
// must end in a slash, since file names are appended to it directly.
std::string Folder() {
  if (::access("/dev/shm", W_OK) == 0) return "/dev/shm/";
  char const* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

// Painted-looking rows: runs of one colour broken by noise, so that PackBits meets both.
void Paint(IPictureDatabase* plane, short rows, short width, std::uint32_t seed, std::uint32_t top) {
  // A fixed seed gives the same pixels on every run, so sizes and times can be compared between
  // runs.
  std::mt19937 random(seed);
  std::vector<std::uint32_t> row(std::size_t(width), 0);
  for (short v = 0; v < rows; ++v) {
    std::uint32_t colour = random() & 0xFFFFFF;
    for (short h = 0; h < width; ++h) {
      // About one pixel in 23 starts a new run colour. One in five is noise for that pixel only,
      // and the run colour carries on after it. Random values are cut to 24 bits, so the high byte
      // is exactly the one in top.
      if (random() % 23 == 0) colour = random() & 0xFFFFFF;
      row[std::size_t(h)] = top | (random() % 5 == 0 ? random() & 0xFFFFFF : colour);
    }
    RIP_pb_put(plane, v, 0, width, row.data());
  }
}

struct Fixture {
  canvas* doc = nullptr;
  std::string folder = Folder();
  std::string ours, plain;
  Fixture() {
    if (!RIP_init() || !composite_init() || !riff_init()) std::abort();
    doc = make_picture(kRows, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    if (!doc) std::abort();
    Paint(doc->plane(kColourPlane), kRows, kWidth, 5, 0xFF000000u);
    for (int k = 0; k < 2; ++k) {
      // The first layer covers rows 100 to 1600 and columns 200 to 2400, the second rows 400 to
      // 1900 and columns 600 to 2800. Both lie inside the 2000 by 3000 document and overlap each
      // other.
      short const top = short(100 + 300 * k), left = short(200 + 400 * k), rows = 1500, width = 2200;
      layer* l = make_picture_scrap(rows, width, 0);
      if (!l) std::abort();
      Paint(l->plane(kColourPlane), rows, width, std::uint32_t(11 + k), k == 0 ? 0x40000000u : 0);
      l->origin_v = top;
      l->origin_h = left;
      // In the order top, left, bottom, right; it has to agree with the origin and with the size
      // the layer was made with.
      l->bounds = {top, left, short(top + rows), short(left + width)};
      l->use_mask = 1;
      l->opacity = 65535;
      l->name = TKVStringUTF8(k == 0 ? "Wash" : "Ink");
      // Only the second layer gets a mask, so the comparison covers records and channel lists both
      // with and without one.
      if (k == 1 && !initialize_layer_mask(l, Rect{0, 0, kRows, kWidth}, Rect{500, 600, 1500, 2400}, 200))
        std::abort();
      insqueue(doc->members.prev, l);
    }
    // The process id keeps two runs at the same time from writing over each other's files.
    std::string const stem = folder + "jot-psd-bench-" + std::to_string(::getpid());
    ours = stem + ".psd";
    plain = stem + "-plain.psd";
    TKVStringUTF8 f, n;
    f.FromCPtr(folder.c_str());
    // The document takes its folder and file name separately, so the folder is cut from the stem
    // again. Together they must name the same file as ours, which is the path the benchmark
    // deletes and reads back.
    n.FromCPtr((stem.substr(folder.size()) + ".psd").c_str());
    doc->setPathPOSIX(f);
    doc->setFileName(n);
  }
  // Runs at program exit, as the fixture is a static in Document(). Removing a file that was never
  // written does nothing.
  ~Fixture() {
    std::remove(ours.c_str());
    std::remove(plain.c_str());
  }
};

Fixture& Document() {
  static Fixture fixture;
  return fixture;
}

// The plain writer.
using Bytes = std::vector<std::uint8_t>;
// Keeps only the low 8 bits, which lets p16 pass its value unmasked: 1005, or 0x03ED, is appended
// as 03 ED.
void p8(Bytes& b, unsigned v) { b.push_back(std::uint8_t(v)); }
void p16(Bytes& b, unsigned v) {
  p8(b, v >> 8);
  p8(b, v);
}
void p32(Bytes& b, std::uint32_t v) {
  p16(b, v >> 16);
  p16(b, v & 0xFFFF);
}
// Appends exactly four characters without a terminator, so the string must have at least four.
void pcode(Bytes& b, char const* c) { b.insert(b.end(), c, c + 4); }
// The same four characters as a number, such that p32(b, code(c)) appends what pcode(b, c) does.
// The casts to unsigned bytes keep a character above 0x7F from spreading its sign into the higher
// bits.
std::uint32_t code(char const* c) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint8_t(c[3]);
}
// Rounds n up to a multiple of to, which must not be zero: up(5, 4) is 8 and up(8, 4) stays 8.
std::size_t up(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// PackBits a byte at a time, with the writer's choices: a run becomes repeat packets of at most
// 128, two equal bytes start a literal packet, literals stop before the next run.
void pack_row(std::uint8_t const* src, long n, Bytes& out) {
  // The bytes A A A B C become FE A 01 B C: three copies of A, then a literal packet of two. A A B
  // becomes 02 A A B, a single literal packet.
  long i = 0;
  while (i < n) {
    std::uint8_t const b = src[i];
    long r = 0;
    while (i + r < n - 1 && src[i + r + 1] == b) ++r;
    // Here r is the run's length less one, and i moves to the run's last byte; the ++i further
    // down steps past it.
    i += r;
    // The place of the literal packet's length byte, kept as an index because push_back may move
    // the storage. The byte is written as 0 and set once the count is known.
    std::size_t header = 0;
    long count = 0;
    if (r == 0) {
      header = out.size();
      out.push_back(0);
    } else {
      // Each 0x81 packet stands for 128 copies. A run of 200 has r at 199, giving one such packet
      // and then r at 71, written as 0xB9 for the other 72. A run of 129 leaves r at 0, and the 0
      // written below is then the header of a literal packet holding one byte.
      for (; r > 127; r -= 128) {
        out.push_back(0x81);
        out.push_back(b);
      }
      if (r == 1) {
        header = out.size();
        out.push_back(0);
        out.push_back(b);
        out.push_back(b);
        count = 2;
      } else {
        out.push_back(std::uint8_t(-r));
        out.push_back(b);
        header = out.size();
        out.push_back(0);
      }
      ++i;
    }
    // Takes literals up to 128 and stops where two equal bytes begin; the last byte has no
    // successor and is always taken if there is room.
    while (i < n && count < 128 && !(i != n - 1 && src[i] == src[i + 1])) {
      out.push_back(src[i++]);
      ++count;
    }
    // The count can be zero only after a repeat packet, as a lone byte always enters the loop
    // above. The reserved length byte is then the last one in out, so popping it removes just
    // that.
    if (count == 0) out.pop_back();
    else out[header] = std::uint8_t(count - 1);
  }
}

// The length covers the value and what follows it, so it must be at least 4. Data is padded with
// zeros to the length; without data the value itself is repeated, so a length of 16 writes it four
// times.
void block(Bytes& b, char const* key, std::uint32_t length, std::uint32_t value,
           Bytes const* data = nullptr) {
  pcode(b, "8BIM");
  pcode(b, key);
  p32(b, length);
  p32(b, value);
  if (data) {
    for (std::size_t k = 0; k < length - 4; ++k) p8(b, k < data->size() ? (*data)[k] : 0);
  } else {
    for (std::uint32_t k = 4; k < length; k += 4) p32(b, value);
  }
}

// Points into the model's layer and owns nothing, so the layer must outlive it. Null bytes stand
// for a channel that is 255 throughout.
struct Channel {
  short id;
  psd::Plane const* bytes;
  std::size_t rows, columns;
};

std::vector<Channel> channels(psd::Layer const& l) {
  std::vector<Channel> out;
  auto const rows = std::size_t(l.rect.height()), columns = std::size_t(l.rect.width());
  for (short c = 0; c < 3; ++c) out.push_back({c, &l.colour[c], rows, columns});
  // A layer that is not background gets this channel even without alpha of its own, as a null
  // plane. The order of the list fixes the order of both the lengths in the record and the channel
  // data.
  if (!l.background) out.push_back({-1, l.hasAlpha ? &l.alpha : nullptr, rows, columns});
  if (l.mask && !l.background)
    out.push_back(
        {-2, &l.mask->bytes, std::size_t(l.mask->rect.height()), std::size_t(l.mask->rect.width())});
  return out;
}

// A channel's data: compression word, row lengths, rows.
Bytes channel_data(Channel const& c) {
  Bytes rows, out;
  std::vector<unsigned> lengths;
  // One row of 255 serves for every row of a channel that has no plane.
  psd::Plane const full(c.columns, 255);
  for (std::size_t r = 0; r < c.rows; ++r) {
    std::size_t const before = rows.size();
    pack_row(c.bytes ? c.bytes->data() + r * c.columns : full.data(), long(c.columns), rows);
    lengths.push_back(unsigned(rows.size() - before));
  }
  // The row lengths can only be written after all rows are packed, which is why the rows gather in
  // a buffer of their own. Each length must fit 16 bits: 3000 bytes without any runs pack to 3024,
  // with 24 length bytes.
  p16(out, 1);
  for (unsigned n : lengths) p16(out, n);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

Bytes plain_file(psd::Document const& doc) {
  Bytes b;
  pcode(b, "8BPS");
  p16(b, 1);
  for (int k = 0; k < 6; ++k) p8(b, 0);
  p16(b, 3);
  p32(b, std::uint32_t(doc.height));
  p32(b, std::uint32_t(doc.width));
  p16(b, 8);
  p16(b, 3);
  p32(b, 0);
  // The 28 bytes are the four-character code, two 16-bit words, a 32-bit length and 16 bytes of
  // data. Those 16 are two passes of the loop at 4 + 2 + 2 bytes.
  p32(b, 28);
  pcode(b, "8BIM");
  p16(b, 1005);
  p16(b, 0);
  p32(b, 16);
  for (int k = 0; k < 2; ++k) {
    p32(b, doc.resolutionFixed);
    p16(b, doc.resolutionUnit);
    p16(b, doc.resolutionUnit);
  }
  // Layer records, then their channels, every length known.
  Bytes records, data;
  // All records come before all channel data in the file, so the two grow in separate buffers, in
  // the same layer and channel order. The channels are packed first because the record states
  // their sizes.
  for (psd::Layer const& l : doc.layers) {
    std::vector<Channel> const cs = channels(l);
    std::vector<Bytes> packed;
    for (Channel const& c : cs) packed.push_back(channel_data(c));
    p32(records, std::uint32_t(l.rect.top));
    p32(records, std::uint32_t(l.rect.left));
    p32(records, std::uint32_t(l.rect.bottom));
    p32(records, std::uint32_t(l.rect.right));
    p16(records, unsigned(cs.size()));
    for (std::size_t k = 0; k < cs.size(); ++k) {
      // The cast writes the negative ids as 16-bit two's complement: -1 as FFFF and -2 as FFFE.
      p16(records, std::uint16_t(cs[k].id));
      p32(records, std::uint32_t(packed[k].size()));
      data.insert(data.end(), packed[k].begin(), packed[k].end());
    }
    Bytes extra;
    if (l.mask) {
      // Counts the four 32-bit edges, the two single bytes and the 16-bit zero that follow.
      p32(extra, 20);
      p32(extra, std::uint32_t(l.mask->rect.top));
      p32(extra, std::uint32_t(l.mask->rect.left));
      p32(extra, std::uint32_t(l.mask->rect.bottom));
      p32(extra, std::uint32_t(l.mask->rect.right));
      p8(extra, l.mask->fill);
      p8(extra, l.mask->flags);
      p16(extra, 0);
    } else {
      p32(extra, 0);
    }
    p32(extra, 40);
    for (int k = 0; k < 10; ++k) p32(extra, 0x0000FFFF);
    // The length byte and the name are padded together to a multiple of 4: "Wash" takes 5 bytes
    // and gets three zeros, "Ink" takes 4 and gets none.
    p8(extra, unsigned(l.name.size()));
    extra.insert(extra.end(), l.name.begin(), l.name.end());
    for (std::size_t k = l.name.size() + 1; k < up(l.name.size() + 1, 4); ++k) p8(extra, 0);
    std::u16string const units = l.unicodeName.empty() ? psd::name_units(l.name) : l.unicodeName;
    Bytes unitBytes;
    for (char16_t u : units) p16(unitBytes, u);
    // For "Ink" the value is 3 units and the data 6 bytes, rounded up to 8, so the length is 12
    // and block adds two zero bytes.
    block(extra, "luni", std::uint32_t(4 + up(2 * units.size(), 4)), std::uint32_t(units.size()), &unitBytes);
    block(extra, "lnsr", 4, l.background ? code("bgnd") : code("layr"));
    block(extra, "lyid", 4, l.id);
    block(extra, "clbl", 4, 0x01000000);
    block(extra, "infx", 4, 0);
    block(extra, "knko", 4, 0);
    block(extra, "lspf", 4, l.background ? 5 : l.locked ? 0x80000007 : 0);
    block(extra, "lclr", 8, 0);
    block(extra, "fxrp", 16, 0);
    pcode(records, "8BIM");
    p32(records, l.blend);
    p8(records, l.opacity);
    p8(records, 0);
    p8(records, l.flags);
    p8(records, 0);
    // The extra data is built before this point so that its size can go in front of it.
    p32(records, std::uint32_t(extra.size()));
    records.insert(records.end(), extra.begin(), extra.end());
  }
  // The section: its length, the layer information's length (count, records, data, the pad to
  // even), that information, and the global layer mask's length.
  std::size_t const padded = up(2 + records.size() + data.size(), 2);
  // The 8 covers the layer information's own length word and the global layer mask's length word.
  p32(b, std::uint32_t(padded + 8));
  p32(b, std::uint32_t(padded));
  p16(b, unsigned(doc.layers.size()));
  b.insert(b.end(), records.begin(), records.end());
  b.insert(b.end(), data.begin(), data.end());
  // Testing the whole buffer is enough because the 70 bytes ahead of the layer count are an even
  // number. The pad is therefore added exactly when padded was rounded up.
  if (b.size() % 2) p8(b, 0);
  p32(b, 0);
  // The merged image: every table, then every row.
  p16(b, 1);
  Bytes rows;
  std::vector<unsigned> lengths;
  auto const columns = std::size_t(doc.width);
  // The merged image has one compression word and one table for all its planes, where each layer
  // channel carries its own, so lengths and rows are collected across the planes first.
  for (psd::Plane const& p : doc.merged)
    for (std::size_t r = 0; r < std::size_t(doc.height); ++r) {
      std::size_t const before = rows.size();
      pack_row(p.data() + r * columns, long(columns), rows);
      lengths.push_back(unsigned(rows.size() - before));
    }
  for (unsigned n : lengths) p16(b, n);
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// Gives an empty result when the file cannot be opened, which the caller tests for; otherwise two
// missing files would compare equal.
Bytes ReadAll(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_CreatePhotoShop(benchmark::State& state) {
  Fixture& f = Document();
  double plain_s = 0;
  for (auto _ : state) {
    std::remove(f.ours.c_str());
    if (create_PhotoShop(f.doc, 0, false, false) != 0) state.SkipWithError("the save failed");
    state.PauseTiming();
    std::remove(f.plain.c_str());
    // The plain side runs while the benchmark's timer is paused and is timed on its own. Building
    // the model is inside, as create_PhotoShop has that work too. The stream is a temporary, so
    // its flush and close also fall within the measured time.
    plain_s += Seconds([&] {
      Bytes const bytes = plain_file(psd_document_of(f.doc, false));
      std::ofstream(f.plain, std::ios::binary)
          .write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    });
    state.ResumeTiming();
  }
  Bytes const ours = ReadAll(f.ours), plain = ReadAll(f.plain);
  if (ours.empty() || ours != plain) state.SkipWithError("the two files differ");
  state.counters["MB"] = double(ours.size()) / 1e6;
  state.counters["plain_ms"] = plain_s * 1e3 / double(state.iterations());
  // Becomes the measured time over the plain time: 0.12 s against 0.24 s gives 0.5, so below 1
  // create_PhotoShop is the faster.
  state.counters["ratio"] =
      benchmark::Counter(plain_s, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreatePhotoShop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
