// Files the program exports read by other tools: the PNG decoded by a small reader of its own
// written with python3's zlib and struct (pixels and physical size), the TIFF's entries listed by
// tiffdump, the JPEG decoded by djpeg, the Photoshop document's layers and merged image read by
// ImageMagick. A tool that is not installed skips its part.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ScratchRoot.h"
#include "document_test_support.h"
#include "documents/saving/SafeSave.h"
#include "documents/psd/PhotoshopFiles.h"
#include "documents/saving/SaveOptions.h"
#include "picture/records/Frisket.h"
#include "selection/paths/FrisketQueues.h"

namespace fs = std::filesystem;

namespace {

using namespace doctest;

// Asks the shell's own `command -v` for the tool, so a program on the PATH gives status 0 and
// anything else reads as not installed. Nothing of the tool itself runs here.
bool Have(char const* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns its standard output. Errors show up only where the command
// itself redirects them with 2>&1, and the exit status is dropped, so callers judge by the text. A
// pipe that cannot be opened gives an empty string.
std::string Output(std::string const& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    // Each block is appended with its byte count, not as a C string: the raw samples from
    // `convert` contain zero bytes, which would otherwise cut the output short.
    char buffer[512];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// A bad signature or chunk checksum fails an assert, and a colour type other than 2 (three bytes a
// pixel) or 6 (four) fails the lookup. The IDAT bodies are joined before unpacking, because they
// form one zlib stream. Filters are undone row by row against the finished row above, which is
// zeros for the first. It prints width, height, horizontal pixels per unit, the unit, then the
// colours at (0, 0), (3, 5) and (11, 15).
constexpr char kPngReader[] = R"(import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat, chunks = 8, b'', {}
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    assert zlib.crc32(kind + body) == struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])[0]
    chunks[kind] = body
    if kind == b'IDAT': idat += body
    pos += 12 + n
w, h, depth, ctype = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
bpp = {2: 3, 6: 4}[ctype]
raw, rows, prev = zlib.decompress(idat), [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (w * bpp + 1)], bytearray(raw[y * (w * bpp + 1) + 1:(y + 1) * (w * bpp + 1)])
    for i in range(len(line)):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][f]
        line[i] = (line[i] + pred) & 255
    rows.append(line); prev = line
ppm = struct.unpack('>IIB', chunks[b'pHYs'])
print(w, h, ppm[0], ppm[2], ' '.join('%02x%02x%02x' % tuple(rows[y][x * bpp:x * bpp + 3]) for y, x in ((0, 0), (3, 5), (11, 15))))
)";

TEST(ExportedFiles, OtherToolsReadWhatTheProgramWrites) {
  fs::path const root = fs::canonical(ScratchRoot()) / ("jot-interop-" + std::to_string(::getpid()));
  fs::create_directories(root);
  // The factor grows to 11 * 16 + 15 = 191, and 191 * 0x010203 = 0xC0803D still fits in 24 bits,
  // so the sum never reaches the alpha byte.
  canvas* doc = MakeDocument(
      12, 16, [](short v, short h) { return 0xFF000000u | std::uint32_t(v * 16 + h) * 0x010203u; });
  doc->resolution = 72;
  TKVStringUTF8 folder;
  // The folder is set once, with its closing slash; the loop changes the file name and the save
  // type, so one document is written in three formats.
  folder.FromCPtr((root.string() + "/").c_str());
  doc->setPathPOSIX(folder);
  for (auto [type, name] :
       {std::pair{kSavePng, "out.png"}, std::pair{kSaveTiff, "out.tif"}, std::pair{kSaveJpeg, "out.jpg"}}) {
    TKVStringUTF8 n;
    n.FromCPtr(name);
    doc->setFileName(n);
    set_document_save_type(doc, type);
    ASSERT_EQ(write_out_file(doc, 0, false, false, true, false), 0) << name;
  }
  doc->Dispose();
  if (Have("python3")) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before python3 starts.
    std::ofstream(root / "read_png.py") << kPngReader;
    std::string const out =
        Output("python3 " + (root / "read_png.py").string() + " " + (root / "out.png").string() + " 2>&1");
    // 72 dpi is about 2835 pixels a metre; pixel (v, h) holds (v * 16 + h) * 0x010203.
    int width = 0, height = 0, perMetre = 0, unit = 0;
    // Six hex digits and the terminator take 7 bytes; the %7s below stops at seven characters, so
    // unexpected text cannot run past the 8.
    char pixels[3][8] = {};
    // A Python traceback lands in `out` too, through 2>&1; it then yields fewer than seven fields
    // and is printed with the failure.
    ASSERT_EQ(std::sscanf(out.c_str(), "%d %d %d %d %7s %7s %7s", &width, &height, &perMetre, &unit,
                          pixels[0], pixels[1], pixels[2]),
              7)
        << out;
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 12);
    EXPECT_EQ(unit, 1) << "pixels a metre";
    // 72 / 0.0254 is 2834.6, so a writer that rounds down (2834) and one that rounds to nearest
    // (2835) both pass.
    EXPECT_NEAR(perMetre, 72 / 0.0254, 1.0);
    // Pixel (3, 5) is 53 * 0x010203 = 356a9f. At (11, 15) the channels carry: blue 191 * 3 = 573
    // leaves 3d and passes 2 to green, 382 + 2 = 384 leaves 80 and passes 1 to red, which becomes
    // c0.
    EXPECT_EQ(std::string(pixels[0]) + pixels[1] + pixels[2], "000000356a9fc0803d");
  }
  if (Have("tiffdump")) {
    std::string const out = Output("tiffdump " + (root / "out.tif").string() + " 2>&1");
    for (char const* entry : {"ImageWidth (256)", "ImageLength (257)", "Compression (259)",
                              "Photometric (262)", "StripOffsets (273)", "XResolution (282)"})
      EXPECT_NE(out.find(entry), std::string::npos) << entry << "\n" << out;
    // The search for the value starts at the entry, so text before it cannot match. If the entry
    // is missing, the start is npos and the search finds nothing.
    std::size_t const width = out.find("ImageWidth (256)");
    EXPECT_NE(out.find("<16>", width), std::string::npos) << out;
  }
  if (Have("djpeg")) {
    // The header "P6\n16 12\n" is 9 bytes long, so the first 15 bytes are enough to check the
    // decoded size; the pixels are not compared, since JPEG is lossy.
    std::string const out = Output("djpeg -pnm " + (root / "out.jpg").string() + " | head -c 15");
    EXPECT_EQ(out.substr(0, 9), "P6\n16 12\n") << out;
  }
  fs::remove_all(root);
}

// A document with layers, a group and selection paths (one with a hole) exported as a Photoshop
// document: ImageMagick reads every image layer by name and the merged image within 1 per channel.
TEST(ExportedFiles, ImageMagickReadsTheLayersAndMergedImageOfAPhotoshopExport) {
  if (!Have("identify")) GTEST_SKIP() << "ImageMagick is not installed";
  fs::path const root = fs::canonical(ScratchRoot()) / ("jot-psd-interop-" + std::to_string(::getpid()));
  fs::create_directories(root);
  // v * 10 + h is at most 19 * 10 + 23 = 213, so the ramp stays in the blue byte and red and green
  // are 0.
  canvas* doc =
      MakeDocument(20, 24, [](short v, short h) { return 0xFF000000u | std::uint32_t(v * 10 + h); });
  layer* wash = AddLayer(doc, 2, 3, 6, 8, 0x00C08040);
  wash->name = TKVStringUTF8("Wash");
  cruiser_group* group = make_empty_cruiser_group();
  ASSERT_NE(group, nullptr);
  group->name = TKVStringUTF8("Figures");
  // Inserting after the last member puts the group above Wash. Ink then goes into the group's own
  // queue, so the export has to descend into it to find the layer.
  insqueue(doc->members.prev, group);
  layer* ink = AddLayer(group, 10, 12, 5, 6, 0x00203040);
  ink->name = TKVStringUTF8("Ink");
  // Builds a closed rectangle in 16.16 fixed point, x before y: 2 becomes 131072. `npoints` counts
  // the 4 corners, while the array holds 5 pairs of 4-byte values, the last repeating the first.
  auto square = [](double x0, double y0, double x1, double y1) {
    auto* f = new frisket;
    f->npoints = 4;
    f->points = static_cast<int32_t*>(std::malloc(8 * 5));
    double const xy[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int k = 0; k < 5; ++k) {
      f->points[2 * k] = int32_t(xy[k][0] * 65536);
      f->points[2 * k + 1] = int32_t(xy[k][1] * 65536);
    }
    return f;
  };
  // The hole hangs in the ring's own queue and lies wholly inside it; the ring alone joins the
  // document's friskets.
  frisket* ring = square(2, 2, 20, 16);
  insqueue(ring->holes.prev, square(6, 6, 12, 10));
  insqueue(doc->friskets.prev, ring);
  // Taken while the document still exists; its merged planes are the expected values at the end of
  // the test, after the document has been disposed of.
  psd::Document const model = psd_document_of(doc, false);
  TKVStringUTF8 folder;
  folder.FromCPtr((root.string() + "/").c_str());
  doc->setPathPOSIX(folder);
  doc->setFileName(TKVStringUTF8("out.psd"));
  set_document_save_type(doc, kSavePhotoshop);
  ASSERT_EQ(write_out_file(doc, 0, false, false, true, false), 0);
  // The queue's head is a member of the document, so the friskets have to go before Dispose.
  free_frisket_queue(&doc->friskets);
  doc->Dispose();
  std::string const file = (root / "out.psd").string();
  // One bar is printed after each image's label, so counting bars counts images, and a name
  // between two bars has to match a whole label.
  std::string const labels = Output("identify -format '%l|' '" + file + "' 2>/dev/null");
  // The merged image, the background record, then the layers (a group's folder records are not
  // images to it).
  EXPECT_EQ(std::count(labels.begin(), labels.end(), '|'), 4) << labels;
  for (char const* name : {"|Wash|", "|Ink|"}) EXPECT_NE(labels.find(name), std::string::npos) << labels;
  // [0] selects the merged image, written as raw 8-bit RGB without a header: 20 * 24 * 3 = 1440
  // bytes.
  std::string const merged = Output("convert '" + file + "[0]' -depth 8 rgb:- 2>/dev/null");
  ASSERT_EQ(merged.size(), std::size_t(20 * 24 * 3)) << "ImageMagick read no merged image";
  int worst = 0;
  // The tool's bytes are interleaved and the model's are in planes: pixel (1, 0) is at = 24, bytes
  // 72 to 74 here and index 24 in each plane. The cast to uint8_t matters where char is signed, as
  // 200 would otherwise read as -56.
  for (std::size_t at = 0; at < std::size_t(20 * 24); ++at)
    for (int c = 0; c < 3; ++c)
      worst = std::max(
          worst, std::abs(int(std::uint8_t(merged[at * 3 + std::size_t(c)])) - int(model.merged[c][at])));
  EXPECT_LE(worst, 1);
  fs::remove_all(root);
}

}  // namespace
